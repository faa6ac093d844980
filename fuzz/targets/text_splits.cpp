// The text splits that read what the companion and the PDM side write: split and
// join, the left and right parts at a separator, zero-separated byte strings, the
// first line, and the key words of instance descriptions.
//
// Input: one byte giving the separator's length (0 to 3), the separator, the text.
#include "CATSequenceOctet.h"
#include "FuzzWorld.h"
#include "UTILString.h"

namespace {

std::string s(const CATUnicodeString& text) { return text.CastToCharPtr(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::Input in(data, size);
  const std::string sepBytes = rq3fuzz::cString(in.take(static_cast<size_t>(in.pick(4))));
  const std::string rest = in.rest();
  const std::string textBytes = rq3fuzz::cString(rest);
  const CATUnicodeString text(textBytes.c_str());
  const CATUnicodeString sep(sepBytes.c_str());

  CATListValCATUnicodeString pieces;
  UTILString::split(text, sep, pieces);
  RQ3_FUZZ_CHECK(pieces.Size() >= 1, textBytes);
  if (!sep.IsNull()) {
    // Cutting at every separator and joining with it gives the text back.
    CATUnicodeString joined;
    UTILString::concat(pieces, sep, joined);
    RQ3_FUZZ_CHECK(joined == text, textBytes + " | " + sepBytes + " | " + s(joined));
    for (int i = 1; i <= pieces.Size(); ++i) RQ3_FUZZ_CHECK(pieces[i].SearchSubString(sep) < 0, textBytes);
  }
  CATRawColldouble numbers;
  UTILString::split(text, sep, numbers);
  CATRawCollint integers;
  UTILString::split(text, sep, integers);
  RQ3_FUZZ_CHECK(numbers.Size() <= pieces.Size() && integers.Size() <= pieces.Size(), textBytes);

  CATUnicodeString left, right, alone;
  const int both = UTILString::getLeftAndRightStrings(text, sep, left, right);
  if (both == 0) {
    RQ3_FUZZ_CHECK(left + right == text, textBytes);
    RQ3_FUZZ_CHECK(UTILString::getLeftString(text, sep, alone) == 0 && alone == left, textBytes);
    RQ3_FUZZ_CHECK(UTILString::getRightString(text, sep, alone) == 0 && alone == right, textBytes);
  } else {
    UTILString::getLeftString(text, sep, alone);
    UTILString::getRightString(text, sep, alone);
  }

  // The bytes as a sequence cut at its zero bytes: as many strings as zero bytes, plus one for a tail.
  _SEQUENCE_octet octets;
  size_t zeros = 0;
  for (char c : rest) {
    octets.append(static_cast<unsigned char>(c));
    if (c == '\0') ++zeros;
  }
  CATListValCATUnicodeString strings;
  UTILString::getStrings(octets, strings);
  const size_t expected = zeros + (!rest.empty() && rest.back() != '\0' ? 1 : 0);
  RQ3_FUZZ_CHECK(static_cast<size_t>(strings.Size()) == expected, std::to_string(strings.Size()));

  const CATUnicodeString first = UTILString::getFirstLine(text);
  RQ3_FUZZ_CHECK(first.SearchSubString("\n") < 0, textBytes);
  CATUnicodeString uid;
  UTILString::extractOccUID(text, uid);
  UTILString::removeContextKeyWord(text);
  CATUnicodeString line = text;
  UTILString::cleanReadLine(line);
  RQ3_FUZZ_CHECK(line.SearchSubString("\n") < 0 && line.SearchSubString("\t") < 0, textBytes);
  CATUnicodeString oneLine = text;
  UTILString::replaceNewLineForMappings(oneLine);
  RQ3_FUZZ_CHECK(oneLine.SearchSubString("\n") < 0 && oneLine.SearchSubString("\t") < 0, textBytes);
  UTILString::getCleanedFullFilename(text);
  return 0;
}
