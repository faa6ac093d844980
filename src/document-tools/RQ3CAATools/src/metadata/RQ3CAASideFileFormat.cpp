#include "RQ3CAASideFileFormat.h"

#include <cstdint>
#include <cstring>

#include "RQ3CAAToolsOperation.h"

namespace rq3sidefile {

namespace {

// The tags of both layouts, opening and closing: a line holding one is no value.
bool isTag(const CATUnicodeString& line) {
  static const CATUnicodeString* const tags[] = {
      &kDatFileVersion, &kCatiaUUID,         &kItemId,         &kItemRevId,     &kItemRevName,
      &kItemRevUID,     &kDatasetUID,        &kDatasetVersion, &kDatasetType,   &kNamedRefUID,
      &kLoadType,       &kLocalLastModDate,  &kDbLastModDate,  &kConfiguration, &kLinkedDocs,
      &kDTFiles,        &kDTSheets,          &kDTCfgs,         &kDTCfgCksums,   &kDTMaps,
      &kDTMap,          &kStructLastModDate, &kCORSkippedOcc};
  if (line.GetLengthInChar() < 3 || line.GetChar(0) != u'<') return false;
  for (const CATUnicodeString* tag : tags)
    if (line == *tag || line == closingTag(*tag)) return true;
  return false;
}

// A control character (a tab aside) has no place in the text the PDM side writes.
// Every line of every side file read is checked, on its 8-bit form: one byte a
// character, the controls kept as they are and every other character none.
// Eight bytes are tested at once; only a word that may hold a control (a tab
// included) is looked at byte by byte.
bool isText(const CATUnicodeString& line) {
  const char* bytes = line.CastToCharPtr();
  const size_t length = static_cast<size_t>(line.GetLengthInChar());
  const uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    // Some byte below 0x20, or some byte equal to 0x7F.
    const uint64_t low = (word - 0x20 * ones) & ~word & highs;
    const uint64_t del = word ^ (0x7F * ones);
    if (!(low | ((del - ones) & ~del & highs))) continue;
    for (size_t j = i; j < i + 8; ++j) {
      const unsigned char c = static_cast<unsigned char>(bytes[j]);
      if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
    }
  }
  for (; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  return true;
}

// On the 8-bit form too: only a digit gives a digit there.
bool isCountOfSeconds(const CATUnicodeString& date) {
  const char* bytes = date.CastToCharPtr();
  for (int i = 0; i < date.GetLengthInChar(); ++i)
    if (bytes[i] < '0' || bytes[i] > '9') return false;
  return true;
}

Layout unreadable(CATUnicodeString* why, const char* reason) {
  if (why) *why = reason;
  return Layout::Unreadable;
}

}  // namespace

Layout layoutOf(const CATListValCATUnicodeString& lines, CATUnicodeString* why) {
  // The first line of each tag the check reads, found in the pass that checks
  // the text: a line equal to a tag is 8-bit text that starts as one does.
  static const CATUnicodeString* const asked[] = {&kDatFileVersion,  &kCatiaUUID,   &kItemRevUID,
                                                  &kDatasetUID,      &kNamedRefUID, &kLoadType,
                                                  &kLocalLastModDate};
  const int kinds = static_cast<int>(sizeof asked / sizeof asked[0]);
  int at[kinds] = {};
  const int size = lines.Size();
  for (int i = 1; i <= size; ++i) {
    const CATUnicodeString& line = lines[i];
    if (!isText(line)) return unreadable(why, "it holds bytes that are not text");
    if (line.GetLengthInChar() < 3 || line.CastToCharPtr()[0] != '<') continue;
    for (int k = 0; k < kinds; ++k)
      if (!at[k] && line == *asked[k]) at[k] = i;
  }
  // valueAfter of the k-th tag.
  const auto after = [&](int k) { return at[k] > 0 && at[k] < size ? lines[at[k] + 1] : CATUnicodeString(); };
  const CATUnicodeString layout = after(0);
  if (layout == kPositionalVersion) {
    const int end = at[0] == 0 ? size + 1 : at[0];
    bool anyValue = false;
    for (int i = 1; i < end; ++i) anyValue = anyValue || !lines[i].IsNull();
    if (!anyValue) return unreadable(why, "it holds no positional values");
    // Further lines may hold the list elements of the tagged layout, the item identifier never.
    if (isTag(lines[1])) return unreadable(why, "it is in the tagged form without a tagged version");
    if (!isCountOfSeconds(positionalValue(lines, 8)))
      return unreadable(why, "its delivery time is not a count of seconds");
    return Layout::Positional;
  }
  if (layout != "1" && layout != "2") return unreadable(why, "its layout version is not known");
  for (int k = 1; k < kinds; ++k)
    if (isTag(after(k))) return unreadable(why, "an element has a tag in place of its value");
  if (!isCountOfSeconds(after(kinds - 1)))
    return unreadable(why, "its delivery time is not a count of seconds");
  return Layout::Tagged;
}

bool readable(const CATListValCATUnicodeString& lines, const CATUnicodeString& document) {
  CATUnicodeString why;
  if (layoutOf(lines, &why) != Layout::Unreadable) return true;
  rq3tools::journal()->writeMsg("Unreadable side file for %s: %s (version [%s])", document.CastToCharPtr(),
                                why.CastToCharPtr(), version(lines).CastToCharPtr());
  return false;
}

}  // namespace rq3sidefile
