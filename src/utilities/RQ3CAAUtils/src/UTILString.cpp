#include "UTILString.h"

#include <array>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "CATLib.h"
#include "CATUuid.h"
#include "UTILTrace.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define UTIL_XML_SSE2 1
#endif

const CATUnicodeString UTILString::_CteSMARTEAM_PREFIX("SMARTEAM://_STFILE_");

namespace {

const int kEmptyInput = 201;
const int kNotFound = 202;
const int kEndlessExpansion = 203;

// A text whose expansion needs more replacements than this refers to itself.
const int kMaxExpansions = 100;

const char* const kOccurrenceKeyWord = "TAVO_ID_";
const char* const kContextKeyWord = "Context";

using utiltrace::trace;

int lastPosition(const CATUnicodeString& text, const CATUnicodeString& sep) {
  if (sep.IsNull()) return -1;
  return text.SearchSubString(sep, -1, CATUnicodeString::CATSearchModeBackward);
}

// Cuts the text at every occurrence of sep; without one (or with an empty sep)
// the text is the only piece.
template <typename Add>
void cut(const CATUnicodeString& text, const CATUnicodeString& sep, Add add) {
  if (sep.IsNull() || text.SearchSubString(sep) < 0) {
    add(text);
    return;
  }
  // Each search starts where the last piece ended: the text is read once.
  const int sepLength = sep.GetLengthInChar();
  const int length = text.GetLengthInChar();
  int start = 0;
  int pos;
  while ((pos = text.SearchSubString(sep, start)) >= 0) {
    add(text.SubString(start, pos - start));
    start = pos + sepLength;
  }
  add(text.SubString(start, length - start));
}

}  // namespace

bool UTILString::isEmpty(const CATUnicodeString& text) { return text.IsNull() != 0; }

bool UTILString::startsWith(const CATUnicodeString& text, const CATUnicodeString& prefix, bool ignoreCase) {
  CATUnicodeString head = text.SubString(0, prefix.GetLengthInChar());
  int cmp = head.Compare(prefix);
  return ignoreCase ? cmp != 0 : cmp == 2;
}

int UTILString::toLowerCase(char* text) {
  if (!text || !*text) {
    trace("UTILString::toLowerCase", "Empty string\n");
    return kEmptyInput;
  }
  for (char* c = text; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return 0;
}

int UTILString::toUpperCase(char* text) {
  if (!text || !*text) {
    trace("UTILString::toUpperCase", "Empty string\n");
    return kEmptyInput;
  }
  for (char* c = text; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return 0;
}

int UTILString::cleanReadLine(CATUnicodeString& text) {
  text.ReplaceAll("\t", "");
  text.ReplaceAll("\n", "");
  return 0;
}

CATUnicodeString UTILString::getFirstLine(const CATUnicodeString& text) {
  int lf = text.SearchSubString("\n");
  if (lf < 0) return text;
  if (lf > 0 && text.GetChar(lf - 1) == u'\r') --lf;
  return text.SubString(0, lf);
}

int UTILString::getLeftString(const CATUnicodeString& text, const CATUnicodeString& sep,
                              CATUnicodeString& out) {
  out = CATUnicodeString();
  if (text.IsNull()) {
    trace("UTILString::getLeftString", "Empty string\n");
    return kEmptyInput;
  }
  int pos = lastPosition(text, sep);
  if (pos < 0) {
    trace("UTILString::getLeftString", "Character not found\n");
    return kNotFound;
  }
  out = text.SubString(0, pos);
  return 0;
}

int UTILString::getRightString(const CATUnicodeString& text, const CATUnicodeString& sep,
                               CATUnicodeString& out) {
  out = CATUnicodeString();
  if (text.IsNull()) {
    trace("UTILString::getRightString", "Empty string\n");
    return kEmptyInput;
  }
  int pos = lastPosition(text, sep);
  if (pos < 0) {
    trace("UTILString::getRightString", "Character not found\n");
    return kNotFound;
  }
  out = text.SubString(pos, text.GetLengthInChar());
  return 0;
}

int UTILString::getLeftAndRightStrings(const CATUnicodeString& text, const CATUnicodeString& sep,
                                       CATUnicodeString& left, CATUnicodeString& right) {
  left = text;
  right = CATUnicodeString();
  if (text.IsNull()) {
    trace("UTILString::getLeftAndRightStrings", "Empty string\n");
    return kEmptyInput;
  }
  int pos = lastPosition(text, sep);
  if (pos < 0) {
    trace("UTILString::getLeftAndRightStrings", "Character not found\n");
    return kNotFound;
  }
  left = text.SubString(0, pos);
  right = text.SubString(pos, text.GetLengthInChar());
  return 0;
}

int UTILString::split(const CATUnicodeString& text, const CATUnicodeString& sep,
                      CATListValCATUnicodeString& list) {
  list.RemoveAll();
  cut(text, sep, [&list](const CATUnicodeString& piece) { list.Append(piece); });
  return 0;
}

int UTILString::split(const CATUnicodeString& text, const CATUnicodeString& sep, CATRawColldouble& list) {
  list.RemoveAll();
  cut(text, sep, [&list](const CATUnicodeString& piece) {
    double value = 0.0;
    if (piece.ConvertToNum(&value, "%le") == 1) list.Append(value);
  });
  return 0;
}

int UTILString::split(const CATUnicodeString& text, const CATUnicodeString& sep, CATRawCollint& list) {
  list.RemoveAll();
  cut(text, sep, [&list](const CATUnicodeString& piece) {
    int value = 0;
    if (piece.ConvertToNum(&value, "%d") == 1) list.Append(value);
  });
  return 0;
}

int UTILString::concat(const CATListValCATUnicodeString& list, const CATUnicodeString& sep,
                       CATUnicodeString& out) {
  out = CATUnicodeString();
  for (int i = 1; i <= list.Size(); ++i) {
    if (i > 1) out.Append(sep);
    out.Append(list[i]);
  }
  return 0;
}

namespace {

// Joins the formatted numbers; one that cannot be formatted is left out with its
// separator, and when the first one fails nothing is joined at all.
template <typename List>
void joinNumbers(const List& list, const CATUnicodeString& sep, const char* format, CATUnicodeString& out) {
  out = CATUnicodeString();
  for (int i = 1; i <= list.Size(); ++i) {
    CATUnicodeString number;
    if (!number.BuildFromNum(list[i], format)) {
      if (i == 1) return;
      continue;
    }
    if (i > 1) out.Append(sep);
    out.Append(number);
  }
}

}  // namespace

int UTILString::concat(const CATRawColldouble& list, const CATUnicodeString& sep, CATUnicodeString& out) {
  joinNumbers(list, sep, "%g", out);
  return 0;
}

int UTILString::concat(const CATRawCollint& list, const CATUnicodeString& sep, CATUnicodeString& out) {
  joinNumbers(list, sep, "%d", out);
  return 0;
}

int UTILString::getStrings(const _SEQUENCE_octet& bytes, CATListValCATUnicodeString& list) {
  list.RemoveAll();
  const char* data = reinterpret_cast<const char*>(bytes.data());
  unsigned long length = bytes.length();
  unsigned long begin = 0;
  for (unsigned long i = 0; i < length; ++i) {
    if (bytes[i] == 0) {
      list.Append(CATUnicodeString(data + begin, i - begin));
      begin = i + 1;
    }
  }
  if (begin < length) list.Append(CATUnicodeString(data + begin, length - begin));
  return 0;
}

int UTILString::replaceNewLineForMappings(CATUnicodeString& text) {
  // Kept texts: descriptions are mapped once per instance.
  static const CATUnicodeString kCRLF("\r\n"), kLF("\n"), kTab("\t"), kLineMark("@=@"), kTabMark("#=#");
  text.ReplaceAll(kCRLF, kLineMark);
  text.ReplaceAll(kLF, kLineMark);
  text.ReplaceAll(kTab, kTabMark);
  return 0;
}

int UTILString::replaceForbiddenChar(CATUnicodeString& text) {
  // Characters that Windows refuses in file names, those of the shared
  // forbidden-character list ([]<>|?"*&), and parentheses and blanks.
  static const char* const forbidden[] = {"[", "]", "/", "?", "\\", "<", ">", "\"",
                                          "|", ":", "*", "&", "(",  ")", " "};
  for (const char* c : forbidden) text.ReplaceAll(c, "_");
  return 0;
}

CATUnicodeString UTILString::numberText(double value, const char* format) {
  CATUnicodeString text;
  text.BuildFromNum(static_cast<long double>(value), format);
  text.ReplaceAll(",", ".");
  const std::lconv* numeric = std::localeconv();
  if (numeric && numeric->decimal_point && *numeric->decimal_point &&
      std::strcmp(numeric->decimal_point, ".") != 0)
    text.ReplaceAll(CATUnicodeString(numeric->decimal_point), ".");
  return text;
}

CATUnicodeString UTILString::decode(const char* text) {
  CATUnicodeString out(text);
  out.ReplaceAll("%3D", "=");
  out.ReplaceAll("%3A", ":");
  out.ReplaceAll("%2F", "/");
  out.ReplaceAll("%3F", "?");
  out.ReplaceAll("%26", "&");
  out.ReplaceAll("+", " ");
  return out;
}

CATUnicodeString UTILString::genUuid() {
  CATUuid uuid;
  unsigned char bytes[16];
  uuid.get_uuid(bytes);
  CATUnicodeString out;
  for (unsigned char b : bytes) {
    CATUnicodeString number;
    number.BuildFromNum(static_cast<unsigned int>(b), "%u");
    out.Append(number);
  }
  return out;
}

CATUnicodeString UTILString::getCleanedFullFilename(const CATUnicodeString& name) {
  if (!startsWith(name, _CteSMARTEAM_PREFIX, false)) return name;
  int percent = lastPosition(name, "%");
  int begin = _CteSMARTEAM_PREFIX.GetLengthInChar();
  if (percent < begin) return name;
  return name.SubString(begin, percent - begin);
}

int UTILString::extractOccUID(const CATUnicodeString& description, CATUnicodeString& out) {
  out = CATUnicodeString();
  CATUnicodeString keyWord(kOccurrenceKeyWord);
  int pos = description.SearchSubString(keyWord);
  if (pos < 0) {
    trace("UTILString::extractOccUID", "%s not found in instance description\n", kOccurrenceKeyWord);
    return 0;
  }
  CATUnicodeString head = description.SubString(0, pos + keyWord.GetLengthInChar());
  CATUnicodeString copy = description;
  copy.ReplaceAll(head, "");
  out = getFirstLine(copy);
  return 0;
}

CATUnicodeString UTILString::removeContextKeyWord(const CATUnicodeString& description) {
  CATUnicodeString firstLine = getFirstLine(description);
  CATUnicodeString contextWord(kContextKeyWord);
  if (firstLine == contextWord) {
    CATUnicodeString rest =
        description.SubString(contextWord.GetLengthInChar(), description.GetLengthInChar());
    if (!rest.IsNull()) {
      if (startsWith(rest, "\r\n", false))
        rest = rest.SubString(2, rest.GetLengthInChar());
      else if (startsWith(rest, "\n", false))
        rest = rest.SubString(1, rest.GetLengthInChar());
    }
    return rest;
  }
  CATUnicodeString keyLine = contextWord + " " + kOccurrenceKeyWord;
  if (firstLine.GetLengthInChar() >= keyLine.GetLengthInChar() && startsWith(firstLine, keyLine, true))
    return description.SubString(contextWord.GetLengthInChar() + 1, description.GetLengthInChar());
  return description;
}

namespace {

// One reference of the text: the opening tokens in their order, a name and the
// closing tokens. Each token is looked for after the one before it.
struct Reference {
  int begin = -1;  // first opening token
  int end = -1;    // just past the last closing token
  CATUnicodeString name;
};

bool findReference(const CATUnicodeString& text, const CATListValCATUnicodeString& openTokens,
                   const CATListValCATUnicodeString& closeTokens, Reference& ref) {
  int from = 0;
  int nameBegin = -1;
  for (int i = 1; i <= openTokens.Size(); ++i) {
    int pos = text.SearchSubString(openTokens[i], from);
    if (pos < 0) return false;
    if (i == 1) ref.begin = pos;
    from = pos + openTokens[i].GetLengthInChar();
    nameBegin = from;
  }
  int nameEnd = -1;
  for (int i = 1; i <= closeTokens.Size(); ++i) {
    int pos = text.SearchSubString(closeTokens[i], from);
    if (pos < 0) return false;
    if (i == 1) nameEnd = pos;
    from = pos + closeTokens[i].GetLengthInChar();
  }
  ref.end = from;
  ref.name = text.SubString(nameBegin, nameEnd - nameBegin);
  return true;
}

}  // namespace

int UTILString::replaceEnvironmentVarInString(CATUnicodeString* text,
                                              const CATListValCATUnicodeString& openTokens,
                                              const CATListValCATUnicodeString& closeTokens) {
  const char* context = "UTILString::replaceEnvironmentVarInString";
  if (!text || text->IsNull() || openTokens.Size() == 0 || closeTokens.Size() == 0) {
    trace(context, "Empty string\n");
    return (!text || text->IsNull()) ? kEmptyInput : kNotFound;
  }
  for (int i = 1; i <= openTokens.Size(); ++i)
    if (openTokens[i].IsNull()) {
      trace(context, "Empty string\n");
      return kNotFound;
    }
  for (int i = 1; i <= closeTokens.Size(); ++i)
    if (closeTokens[i].IsNull()) {
      trace(context, "Empty string\n");
      return kNotFound;
    }

  // Values are expanded in turn, so a variable that refers to itself (directly
  // or through others) would never end: past the bound the text is given back
  // unchanged and the variable named.
  CATUnicodeString expanded = *text;
  Reference ref;
  int expansions = 0;
  while (findReference(expanded, openTokens, closeTokens, ref)) {
    if (++expansions > kMaxExpansions) {
      trace(context, "Environment variable %s refers to itself, expansion stopped\n",
            ref.name.CastToCharPtr());
      return kEndlessExpansion;
    }
    CATUnicodeString value;
    if (!CATLibSucceeded(CATGetEnvValue(ref.name, value))) value = CATUnicodeString();
    expanded.ReplaceSubString(ref.begin, ref.end - ref.begin, value);
  }
  *text = expanded;
  return 0;
}

namespace {

// XML 1.0 forbids these even written as character references.
bool xmlForbiddenControl(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u < 0x20 && u != '\t' && u != '\n' && u != '\r';
}

// The characters that stop the scan for a plain run: the markup characters
// (quotes included, kept in a text), the forbidden controls and the line feed
// (kept, or written CR LF). Made by the compiler: ready for a journal written
// before main.
constexpr std::array<bool, 256> xmlStops() {
  std::array<bool, 256> at{};
  for (int c = 0; c < 0x20; ++c) at[static_cast<size_t>(c)] = c != '\t' && c != '\r';
  for (unsigned char c : {'&', '<', '>', '"', '\''}) at[c] = true;
  return at;
}
constexpr std::array<bool, 256> kXmlStops = xmlStops();

#ifdef UTIL_XML_SSE2
// The bits of the sixteen bytes at `p` that may stop the scan: a control, '"',
// '#', '&', '\'', '<' or '>' ('#', the tab and the carriage return are then let
// through by the table). Nearly every text escaped has none of them.
inline unsigned mayStop(__m128i v) {
  const __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);
  const __m128i quotes = _mm_cmpeq_epi8(_mm_andnot_si128(_mm_set1_epi8(0x05), v), _mm_set1_epi8(0x22));
  const __m128i angles = _mm_cmpeq_epi8(_mm_andnot_si128(_mm_set1_epi8(0x02), v), _mm_set1_epi8(0x3C));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(controls, _mm_or_si128(quotes, angles))));
}

inline unsigned mayStop16(const char* p) {
  return mayStop(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Whether none of the `size` bytes at `p` (4 to 15 of them) may stop the scan:
// a text that short, as most operation names are, is read as its first and
// last eight (or four) bytes, overlapping, without reading past its end.
inline bool shortRunIsPlain(const char* p, size_t size) {
  if (size >= 8) {
    long long first, last;
    std::memcpy(&first, p, 8);
    std::memcpy(&last, p + size - 8, 8);
    return mayStop(_mm_set_epi64x(last, first)) == 0;
  }
  int first, last;
  std::memcpy(&first, p, 4);
  std::memcpy(&last, p + size - 4, 4);
  return mayStop(_mm_set_epi32(last, first, last, first)) == 0;
}

// The first of the bytes from `at` on, one per bit, that stops the scan; `none`
// without one. Only a text with markup or a control comes here.
inline size_t firstStopOf(const char* text, size_t at, unsigned bits, size_t none) {
  // Set bits only: a line end at the end of a message is not reached byte by byte.
  for (; bits; bits &= bits - 1) {
    const size_t i = at + static_cast<size_t>(__builtin_ctz(bits));
    if (kXmlStops[static_cast<unsigned char>(text[i])]) return i;
  }
  return none;
}
#endif

// The first byte from `at` on that stops the scan, or `size`.
size_t nextXmlStop(const char* text, size_t at, size_t size) {
#ifdef UTIL_XML_SSE2
  for (; at + 16 <= size; at += 16) {
    const size_t stop = firstStopOf(text, at, mayStop16(text + at), size);
    if (stop != size) return stop;
  }
  // The rest, as the end of the sixteen bytes that end the text.
  if (at < size && size >= 16)
    return firstStopOf(text, at, mayStop16(text + size - 16) >> (at - (size - 16)), size);
  if (size - at >= 4 && shortRunIsPlain(text + at, size - at)) return size;
#endif
  for (; at < size; ++at)
    if (kXmlStops[static_cast<unsigned char>(text[at])]) return at;
  return size;
}

}  // namespace

std::string UTILString::replaceXmlForbiddenControls(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out)
    if (xmlForbiddenControl(c)) c = '?';
  return out;
}

std::string UTILString::escapeXml(const char* text, bool attribute) {
  std::string out;
  appendEscapedXml(out, text, attribute);
  return out;
}

size_t UTILString::xmlPlainPrefix(const char* text, size_t size) {
  return text ? nextXmlStop(text, 0, size) : 0;
}

void UTILString::appendEscapedXml(std::string& out, const char* text, bool attribute, bool crlf) {
  if (!text) return;
  const size_t size = std::strlen(text);
  size_t plain = 0;  // the start of the run not appended yet
  for (size_t at = nextXmlStop(text, 0, size); at < size; at = nextXmlStop(text, at, size)) {
    const char* entity = nullptr;
    size_t entitySize = 0;
    switch (text[at++]) {
      case '&':
        entity = "&amp;", entitySize = 5;
        break;
      case '<':
        entity = "&lt;", entitySize = 4;
        break;
      case '>':
        entity = "&gt;", entitySize = 4;
        break;
      case '"':
        if (attribute) entity = "&quot;", entitySize = 6;
        break;
      case '\'':
        if (attribute) entity = "&apos;", entitySize = 6;
        break;
      case '\n':
        if (crlf) entity = "\r\n", entitySize = 2;
        break;
      default:
        entity = "?", entitySize = 1;  // a forbidden control
    }
    if (!entity) continue;
    if (at - 1 > plain) out.append(text + plain, at - 1 - plain);
    out.append(entity, entitySize);
    plain = at;
  }
  if (size > plain) out.append(text + plain, size - plain);
}
