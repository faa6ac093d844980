#include "JNLManager.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "CATLib.h"
#include "JNLStackElement.h"
#include "ProcessThreadsApi.h"
#include "Psapi.h"
#include "RQ3CAACATxPDMTools.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "SysInfoApi.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPJNLStackElement.h"
#include "UTILEnvironment.h"
#include "UTILMath.h"
#include "UTILPlaceholders.h"
#include "UTILString.h"
#include "WinCRT.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

const CATUnicodeString JNLManager::_CteCLASS_NAME("JNLManager::");

const char* const JNLManager::_CteLEVEL_NO_TEXT = "NO";
const char* const JNLManager::_CteLEVEL_YES_TEXT = "YES";
const char* const JNLManager::_CteLEVEL_PERF_TEXT = "PERF";
const char* const JNLManager::_CteLEVEL_PERF_CSV_TEXT = "PERF_CSV";

const char* const JNLManager::_CteFILE_PREFIX = "klix_catia";
const char* const JNLManager::_CteEXT_XML = ".xml";
const char* const JNLManager::_CteEXT_SYSLOG = ".syslog";
const char* const JNLManager::_CteEXT_PJL = ".pjl";
const char* const JNLManager::_CteEXT_CSV = ".csv";
const char* const JNLManager::_separator = "\\";
const char* const JNLManager::_default_dest_dir_path = "\\temp\\";

const char* const JNLManager::_CteXML_DECLARATION = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>";
const char* const JNLManager::_CteROOT_FLAG_IN = "<%s>";
const char* const JNLManager::_CteROOT_FLAG_OUT = "</%s>";
const char* const JNLManager::_CteCONFIG_FLAG_IN = "<config>";
const char* const JNLManager::_CteCONFIG_FLAG_OUT = "</config>";
const char* const JNLManager::_CteFUNCTION_FLAG_IN = "<function id=\"%s\">";
const char* const JNLManager::_CteFUNCTION_FLAG_OUT = "</function>";
const char* const JNLManager::_CteINFO_FLAG_IN = "<info>";
const char* const JNLManager::_CteINFO_FLAG_OUT = "</info>";
const char* const JNLManager::_CteMSG_FLAG_IN = "<msg>";
const char* const JNLManager::_CteMSG_FLAG_OUT = "</msg>";
const char* const JNLManager::_CteERROR_FLAG_IN = "<error>";
const char* const JNLManager::_CteERROR_FLAG_OUT = "</error>";
const char* const JNLManager::_CteRETURN_FLAG_IN = "<return>";
const char* const JNLManager::_CteRETURN_FLAG_OUT = "</return>";
const char* const JNLManager::_CteSYSLOG_FLAG_IN = "<syslog>";
const char* const JNLManager::_CteSYSLOG_FLAG_OUT = "</syslog>";
const char* const JNLManager::_CteDBG_FLAG_IN = "<dbg>";
const char* const JNLManager::_CteDBG_FLAG_OUT = "</dbg>";
const char* const JNLManager::_CteTIME_FLAG_IN = "<time>";
const char* const JNLManager::_CteTIME_FLAG_OUT = "</time>";
const char* const JNLManager::_CteMEMORY_FLAG_IN = "<memory>";
const char* const JNLManager::_CteMEMORY_FLAG_OUT = "</memory>";
const char* const JNLManager::_CteFAILCODE = "failcode=";
const char* const JNLManager::_CteEXIT_FUNCTION = "exit function id=\"%s\"";
const char* const JNLManager::_CteSYSLOG_MARKER = "-------- %s --------";
const char* const JNLManager::_CteSYSLOG_ERROR = "Error: %s";

const char* const JNLManager::_CtePJL_HEADER = "HD";
const char* const JNLManager::_CtePJL_ENTER = "EN";
const char* const JNLManager::_CtePJL_INFO = "IS";
const char* const JNLManager::_CtePJL_EXIT = "EX";
const char* const JNLManager::_CtePJL_REQUEST = "RQ";
const char* const JNLManager::_CtePJL_RESPONSE = "RS";
const char* const JNLManager::_CtePJL_TRAILER = "TR";
const char* const JNLManager::_CtePJL_PROGRAM = "CATIA";
const char* const JNLManager::_CtePJL_MEMORY = "memory";
const char* const JNLManager::_CteCORVANE_TIME = "CORVANE_TIME";

const char* const JNLManager::_CteUSER_NAME = "User Name : ";
const char* const JNLManager::_CteMACHINE_NAME = "Machine Name : ";
const char* const JNLManager::_CteNB_PROCESSORS = "# Processors : ";
const char* const JNLManager::_CteMACHINE_TYPE = "Machine Type : ";
const char* const JNLManager::_CteOS = "OS : ";
const char* const JNLManager::_CteMEMORY_STRUCTURE = "Memory Structure (bytes long) : ";
const char* const JNLManager::_CteTOTAL_PHYSICAL = "Total Physical Memory : ";
const char* const JNLManager::_CteFREE_PHYSICAL = "Free Physical Memory : ";
const char* const JNLManager::_CteTOTAL_VIRTUAL = "Total Virtual Memory : ";
const char* const JNLManager::_CteFREE_VIRTUAL = "Free Virtual Memory : ";
const char* const JNLManager::_CteKLIX_VERSION = "Klix Version : ";
const char* const JNLManager::_CteCATIA_VERSION = "CATIA Version : ";
const char* const JNLManager::_CteCATIA_LANGUAGE = "CATIA Language : ";
const char* const JNLManager::_CteMB = "Mb";

// The tags of a kind of text record, measured where they are written down,
// and the record's bytes around its text ("<tag> " and " </tag>\r\n") in
// sixteen bytes each, so that a record copies each in one move.
struct JNLRecordTags {
  template <size_t I, size_t O>
  constexpr JNLRecordTags(const char (&in_)[I], const char (&out_)[O])
      : in(in_), out(out_), inSize(I - 1), outSize(O - 1), head(), tail() {
    static_assert(I + 1 <= sizeof head && O + 3 <= sizeof tail, "the tags fit their blocks");
    for (size_t i = 0; i + 1 < I; ++i) head[i] = in_[i];
    head[I - 1] = ' ';
    tail[0] = ' ';
    for (size_t i = 0; i + 1 < O; ++i) tail[1 + i] = out_[i];
    tail[O] = '\r';
    tail[O + 1] = '\n';
  }
  const char* in;
  const char* out;
  size_t inSize;
  size_t outSize;
  char head[16];
  char tail[16];
};

namespace {
// _CteMSG_FLAG_IN and _OUT, and the same for the error, return and syslog records.
constexpr JNLRecordTags kMsgTags("<msg>", "</msg>"), kErrorTags("<error>", "</error>"),
    kReturnTags("<return>", "</return>"), kSyslogTags("<syslog>", "</syslog>");
}  // namespace

JNLManager* JNLManager::_singleton = nullptr;
int JNLManager::_instance_level = -1;
int JNLManager::_nb_instance = 0;

namespace {

const int kTextSize = 1024;  // formatted texts keep at most 1023 characters

// Elapsed milliseconds of the process, in seconds, as the runtime clock counts them.
double clockSeconds() {
  static const auto start = std::chrono::steady_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  return static_cast<double>(ms.count()) / 1000.0;
}

// The working set in kilobytes; 0 when it cannot be read.
int workingSetKb() {
  PROCESS_MEMORY_COUNTERS counters;
  std::memset(&counters, 0, sizeof counters);
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<int>(counters.WorkingSetSize / 1024);
}

unsigned long long performanceCounter() {
  LARGE_INTEGER count;
  count.QuadPart = 0;
  QueryPerformanceCounter(&count);
  return static_cast<unsigned long long>(count.QuadPart);
}

// The root element carries the run's name; characters that no XML name may hold
// become "_" (the file names keep their own rule).
std::string xmlName(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    unsigned char u = static_cast<unsigned char>(c);
    bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
              u == '-' || u == '.' || (u >= 0xC0 && u != 0xD7 && u != 0xF7);
    if (!ok) c = '_';
  }
  if (out.empty() || (out[0] >= '0' && out[0] <= '9') || out[0] == '-' || out[0] == '.') out = "_" + out;
  return out;
}

// Writes the text of a format of the plain conversions the callers use ("%s",
// "%d", "%%") at `to`, cut at kTextSize - 1 characters as vsnprintf cuts it,
// and answers its length; kNotPlain, with nothing to keep, at the first other
// conversion.
constexpr size_t kNotPlain = ~size_t(0);
// Inline: a message's record takes it in place, without the call's steps.
[[gnu::always_inline]] inline size_t formatPlainInto(char* const to, const char* format, va_list args) {
  char* at = to;
  char* const last = to + kTextSize - 1;
  // The pieces are mostly a few bytes to a few tens: copied without a call.
  auto put = [&](const char* from, size_t size) {
    const size_t room = static_cast<size_t>(last - at);
    if (size > room) size = room;
    UTILString::copyShort(at, from, size);
    at += size;
  };
  for (const char* p = format; *p;) {
    // The literal run up to the next conversion or the end, measured once;
    // an empty one (a format that starts with "%s") takes no copy.
    const char* percent = strchrnul(p, '%');
    if (percent != p) put(p, static_cast<size_t>(percent - p));
    if (!*percent) break;
    switch (percent[1]) {
      case 's': {
        const char* arg = va_arg(args, const char*);
        if (!arg) arg = "(null)";
        put(arg, std::strlen(arg));
        break;
      }
      case 'd': {
        const int value = va_arg(args, int);
        if (last - at >= 11) {  // room for the longest int: written in place
          at = std::to_chars(at, last, value).ptr;
        } else {
          char digits[16];
          size_t size =
              static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
          size = std::min(size, static_cast<size_t>(last - at));
          std::memcpy(at, digits, size);
          at += size;
        }
        break;
      }
      case '%':
        if (at < last) *at++ = '%';
        break;
      default:
        return kNotPlain;
    }
    p = percent + 2;
  }
  return static_cast<size_t>(at - to);
}

// A text formatted on the stack, cut at kTextSize - 1 characters, as vsnprintf
// writes it. The plain conversions are written by formatPlainInto; any other
// format goes to vsnprintf whole.
struct Formatted {
  char text[kTextSize];
  Formatted(const char* format, va_list args) : _text(text) {
    text[0] = '\0';
    if (!format) return;
    va_list again;
    va_copy(again, args);
    if (!wholeArgument(format, args) && !formatPlain(format, args))
      std::vsnprintf(text, sizeof text, format, again);
    va_end(again);
  }
  bool empty() const { return _text[0] == '\0'; }
  const char* c_str() const { return _text; }
  // Known from the formatting, so that the record need not measure it again.
  size_t size() const { return _size != kUnknown ? _size : std::strlen(_text); }

 private:
  static constexpr size_t kUnknown = ~size_t(0);
  const char* _text;
  size_t _size = kUnknown;
  // "%s" of a text that is not cut is that text itself, not copied.
  bool wholeArgument(const char* format, va_list args) {
    if (format[0] != '%' || format[1] != 's' || format[2] != '\0') return false;
    va_list again;
    va_copy(again, args);
    const char* arg = va_arg(again, const char*);
    va_end(again);
    if (!arg) return false;
    const size_t size = strnlen(arg, sizeof text);
    if (size == sizeof text) return false;
    _text = arg;
    _size = size;
    return true;
  }
  bool formatPlain(const char* format, va_list args) {
    // A format without conversions that is not cut is its own text, not copied.
    if (!std::strchr(format, '%')) {
      const size_t size = std::strlen(format);
      if (size < sizeof text) {
        _text = format;
        _size = size;
        return true;
      }
    }
    const size_t size = formatPlainInto(text, format, args);
    if (size == kNotPlain) return false;
    text[size] = '\0';
    _size = size;
    return true;
  }
};

std::string formatOne(const char* fmt, const char* arg) {
  char buffer[kTextSize];
  std::snprintf(buffer, sizeof buffer, fmt, arg);
  return buffer;
}

// The statistics are a text-mode file; the journal's own files are binary and
// get the line ends text mode would give them from putText, so that a flushed
// record goes to the disk in one plain write of its bytes.
FILE* openForWriting(const CATUnicodeString& path) { return win_fopen(path.CastToCharPtr(), "w"); }
FILE* openJournalFile(const CATUnicodeString& path) { return win_fopen(path.CastToCharPtr(), "wb"); }

// Turns each "\n" of the text from `from` on into "\r\n", in place, as a
// text-mode file writes it. The records write their own line ends so; only
// the callers' texts are looked through.
void lineEndsFrom(std::string& text, size_t from) {
  size_t count = 0;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const char* p = begin + from; p < end; ++p) {
    p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!p) break;
    ++count;
  }
  if (count == 0) return;
  size_t from_end = text.size();
  text.resize(from_end + count);
  char* const out = &text[0];
  for (size_t to = text.size(); count > 0;) {
    const char c = out[--from_end];
    out[--to] = c;
    if (c == '\n') {
      out[--to] = '\r';
      --count;
    }
  }
}

// Writes the text with each "\n" as "\r\n", as a text-mode file writes it.
void putText(FILE* file, const char* text, size_t size) {
  std::string translated(text, size);
  lineEndsFrom(translated, 0);
  std::fwrite(translated.data(), 1, translated.size(), file);
}
void putText(FILE* file, const std::string& text) { putText(file, text.data(), text.size()); }

// printf with the journal files' line ends.
std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  char small[512];
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string text;
  if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
    text.assign(small, static_cast<size_t>(n));
  } else if (n >= 0) {
    text.assign(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, again);
    text.resize(static_cast<size_t>(n));
  }
  va_end(again);
  lineEndsFrom(text, 0);
  return text;
}

void putBytes(FILE* file, const std::string& text) { std::fwrite(text.data(), 1, text.size(), file); }

// The pieces of a record, appended as printf would write them.
void appendNumber(std::string& out, long long value) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void appendNumber(std::string& out, unsigned long long value) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// "%f": six decimals, rounded as printf rounds them.
void appendFixed(std::string& out, double value) {
  char digits[400];  // the longest double written whole
  const std::to_chars_result r =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
  if (r.ec == std::errc()) out.append(digits, r.ptr);
}

// Whether the escape copies the `size` bytes as they stand. Nearly every name
// and message has nothing to escape: their bytes are first read sixteen at a
// time, overlapping, for any that may need it (a control, '"', '#', '&', '\'',
// '<' or '>'), and only a text with one is looked through byte by byte.
[[gnu::always_inline]] inline bool plainText(const char* text, size_t size) {
#ifdef __SSE2__
  // '"', '#', '&' and '\'' are 0x22 without bits 0 and 2, '<' and '>' 0x3C
  // without bit 1; a control is below 0x20, which the lowest byte read tells
  // once for the whole text.
  const __m128i quotesOf = _mm_set1_epi8(static_cast<char>(~0x05)), anglesOf = _mm_set1_epi8(~0x02);
  auto marks = [&](__m128i v) {
    return _mm_or_si128(_mm_cmpeq_epi8(_mm_and_si128(v, quotesOf), _mm_set1_epi8(0x22)),
                        _mm_cmpeq_epi8(_mm_and_si128(v, anglesOf), _mm_set1_epi8(0x3C)));
  };
  auto load = [](const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  __m128i seen, lowest;
  if (size >= 16) {
    lowest = load(text + size - 16);
    seen = marks(lowest);
    for (size_t at = 0; at + 16 < size; at += 16) {
      const __m128i v = load(text + at);
      lowest = _mm_min_epu8(lowest, v);
      seen = _mm_or_si128(seen, marks(v));
    }
  } else if (size >= 8) {
    long long first, last;
    std::memcpy(&first, text, 8);
    std::memcpy(&last, text + size - 8, 8);
    lowest = _mm_set_epi64x(last, first);
    seen = marks(lowest);
  } else if (size >= 4) {
    int first, last;
    std::memcpy(&first, text, 4);
    std::memcpy(&last, text + size - 4, 4);
    lowest = _mm_set_epi32(last, first, last, first);
    seen = marks(lowest);
  } else {
    return UTILString::xmlPlainPrefix(text, size) == size;
  }
  const __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(lowest, _mm_set1_epi8(0x1F)), lowest);
  if (_mm_movemask_epi8(_mm_or_si128(seen, controls)) == 0) return true;
#endif
  return UTILString::xmlPlainPrefix(text, size) == size;
}

// Whether the `size` bytes at a and b are the same, read as copyShort reads
// them: a name of a call site is compared so, not scanned again.
[[gnu::always_inline]] inline bool sameShort(const char* a, const char* b, size_t size) {
  if (size >= 16) {
#ifdef __SSE2__
    auto load = [](const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    __m128i same = _mm_cmpeq_epi8(load(a + size - 16), load(b + size - 16));
    for (size_t at = 0; at + 16 < size; at += 16)
      same = _mm_and_si128(same, _mm_cmpeq_epi8(load(a + at), load(b + at)));
    return _mm_movemask_epi8(same) == 0xFFFF;
#else
    return std::memcmp(a, b, size) == 0;
#endif
  }
  if (size >= 8) {
    unsigned long long a0, a1, b0, b1;
    std::memcpy(&a0, a, 8);
    std::memcpy(&a1, a + size - 8, 8);
    std::memcpy(&b0, b, 8);
    std::memcpy(&b1, b + size - 8, 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  if (size >= 4) {
    unsigned int a0, a1, b0, b1;
    std::memcpy(&a0, a, 4);
    std::memcpy(&a1, a + size - 4, 4);
    std::memcpy(&b0, b, 4);
    std::memcpy(&b1, b + size - 4, 4);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  // The first, middle and last bytes are every byte of up to three.
  return size == 0 || (a[0] == b[0] && a[size / 2] == b[size / 2] && a[size - 1] == b[size - 1]);
}

// Copies the 64-byte blocks that hold `size` bytes (one at least), without a
// call: both sides have room for them, and the bytes past the record are room
// that the next record takes.
constexpr size_t kBlock = 64;
constexpr size_t blocksOf(size_t size) { return (size + kBlock - 1) / kBlock * kBlock; }
[[gnu::always_inline]] inline void copyBlocks(char* to, const char* from, size_t size) {
  for (size_t at = 0;;) {
#ifdef __SSE2__
    auto load = [](const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    auto store = [](char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    const __m128i a = load(from + at), b = load(from + at + 16), c = load(from + at + 32),
                  d = load(from + at + 48);
    store(to + at, a);
    store(to + at + 16, b);
    store(to + at + 32, c);
    store(to + at + 48, d);
#else
    std::memcpy(to + at, from + at, kBlock);
#endif
    at += kBlock;
    if (at >= size) break;
  }
}

// The name of a begin or end record in its two parts, measured and scanned once
// for the record: nearly every name has nothing to escape.
struct RecordName {
  RecordName(const char* prefix_, const char* operation_)
      : RecordName(prefix_, std::strlen(prefix_), operation_, std::strlen(operation_), -1) {}
  // `known`: 1 or 0 when the parts were looked through already, -1 otherwise.
  RecordName(const char* prefix_, size_t prefixSize_, const char* operation_, size_t operationSize_,
             signed char known)
      : prefix(prefix_),
        operation(operation_),
        prefixSize(prefixSize_),
        operationSize(operationSize_),
        plain(known >= 0 ? known != 0
                         : plainText(prefix_, prefixSize) && plainText(operation_, operationSize)) {}
  size_t size() const { return prefixSize + operationSize; }
  const char* prefix;
  const char* operation;
  size_t prefixSize;
  size_t operationSize;
  bool plain;
};

// A record put together after the first `length` bytes of `room`, the records
// not written yet; the room is kept from one record to the next. Nearly every
// operation writes two records of a few short pieces; each piece is one copy.
class Room {
 public:
  Room(std::string& room, size_t& length) : _room(room), _length(length) {}
  // Room for `size` more bytes of the record, which the caller fills.
  char* claim(size_t size) {
    if (_length + size > _room.size()) _room.resize(std::max(2 * _room.size(), _length + size + 256));
    char* at = &_room[_length];
    _length += size;
    return at;
  }
  void put(const char* bytes, size_t size) { std::memcpy(claim(size), bytes, size); }
  template <size_t N>
  void put(const char (&literal)[N]) {
    put(literal, N - 1);
  }
  void put(const std::string& text) { put(text.data(), text.size()); }
  void putText(const char* text) { put(text, std::strlen(text)); }
  // The callers' text, escaped, with the line ends of the journal's files.
  void putEscaped(const char* text, bool attribute) {
    const size_t size = std::strlen(text);
    const size_t plain = UTILString::xmlPlainPrefix(text, size);
    put(text, plain);
    if (plain == size) return;
    std::string rest;
    UTILString::appendEscapedXml(rest, text + plain, attribute, true);
    put(rest);
  }
  // The name in one copy when it has nothing to escape.
  void putName(const RecordName& name, bool attribute) {
    if (!name.plain) {
      putEscaped(name.prefix, attribute);
      putEscaped(name.operation, attribute);
      return;
    }
    char* at = claim(name.size());
    std::memcpy(at, name.prefix, name.prefixSize);
    std::memcpy(at + name.prefixSize, name.operation, name.operationSize);
  }
  size_t size() const { return _length; }
  void cut(size_t length) { _length = length; }

 private:
  std::string& _room;
  size_t& _length;
};

// "<info> exit function id="name"": the exit text is cut where a formatted
// text ends (kTextSize), before its line ends.
void putExitInfo(Room& record, const RecordName& name) {
  static const char kOpen[] = "<info> exit function id=\"";
  const size_t start = record.size() + 7;  // the exit text, after "<info> "
  record.put(kOpen);
  record.putName(name, false);
  record.put("\"");
  const size_t longest = kTextSize - 1;
  if (record.size() - start <= longest) return;
  std::string exit(kOpen + 7);
  UTILString::appendEscapedXml(exit, name.prefix, false);
  UTILString::appendEscapedXml(exit, name.operation, false);
  exit.push_back('"');
  if (exit.size() > longest) exit.resize(longest);
  lineEndsFrom(exit, 0);
  record.cut(start);
  record.put(exit);
}

void printOpenProblem(const char* message, const CATUnicodeString& path) {
  std::cout << "JNLManager::open"
            << " : " << message << " file = " << path.CastToCharPtr() << std::endl;
}

}  // namespace

// A call site's begin record "<function id=\"prefixname\">\r\n", for a name
// with nothing to escape. The prefix is known by the text its string gives:
// the site keeps a copy of the string, so that text can neither go nor change
// while the site holds it (a string shared by copies is copied before any
// change), and the same text is the same prefix. The name's pointer may be a
// buffer used again for other names: its bytes are compared. The site's end
// record, closing its element, is formed with it: with the return record of
// failcode 0 before it, the result of nearly every end that has one. Both are
// copied in whole blocks.
struct JNLManager::FrameSite {
  static constexpr size_t kRoom = 128;
  // "<return>failcode=0</return> \r\n", "<info> exit function id=\"",
  // "\" </info>\r\n</function>\r\n" around the name.
  static constexpr size_t kReturnZero = 30, kEndSize = kReturnZero + 25 + (kRoom - 18) + 24;
  static constexpr size_t kEndRoom = kReturnZero + blocksOf(kEndSize - kReturnZero);
  static_assert(blocksOf(kRoom) == kRoom && blocksOf(kEndSize) <= kEndRoom, "the blocks are read in place");
  const char* prefix = nullptr;
  const char* name = nullptr;
  size_t nameSize = 0;
  size_t size = 0;
  size_t endSize = 0;
  CATUnicodeString kept;
  char record[kRoom];
  char end[kEndRoom];
};

namespace {
// Room for several times the call sites a command runs, so that few of them
// share a place.
constexpr int kFrameSiteBits = 10;
constexpr size_t kFrameSites = size_t(1) << kFrameSiteBits;
constexpr size_t kFrameTail = 4;  // "\">\r\n"

// The site of a prefix and a name: the name's pointer mixed into the prefix's,
// the whole mixed again, its top bits taken.
inline size_t frameSiteIndex(const char* prefix, const char* name) {
  const unsigned long long key =
      (static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(name)) * 0x9E3779B97F4A7C15ull) ^
      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(prefix));
  return static_cast<size_t>((key * 0xC2B2AE3D27D4EB4Full) >> (64 - kFrameSiteBits));
}
}  // namespace

// ---------------------------------------------------------------------------
// Life cycle

JNLManager::JNLManager()
    : _journal_level(_CteLEVEL_NO),
      _p_stack(new TYPVectorPJNLStackElement()),
      _p_stat_list(new TYPMapCATUnicodeStringPVoid("MAP_STAT_LIST")),
      _p_xml_file(nullptr),
      _xml_fd(-1),
      _p_syslog_file(nullptr),
      _p_csv_file(nullptr),
      _p_pjl_file(nullptr),
      _xml_open_functions(0),
      _xml_length(0),
      _frame_sites(nullptr) {
  CATUnicodeString temp;
  if (CATGetEnvValue(_CteENV_TEMP, temp) == CATLibSuccess && !temp.IsNull())
    _temp_dir = temp + _separator;
  else
    _temp_dir = _default_dest_dir_path;
}

JNLManager::~JNLManager() {
  // A journal removed without close keeps what it wrote.
  writeXmlPending();
  delete[] _frame_sites;
  _frame_sites = nullptr;
  for (FILE** f : {&_p_xml_file, &_p_syslog_file, &_p_csv_file, &_p_pjl_file}) {
    if (*f) std::fclose(*f);
    *f = nullptr;
  }
  if (_p_stack) {
    for (int i = 0; i < _p_stack->size(); ++i) delete (*_p_stack)[i];
    delete _p_stack;
    _p_stack = nullptr;
  }
  if (_p_stat_list) {
    for (TYPMapCATUnicodeStringPVoidIterator it = _p_stat_list->beginIterator(); !it.end(); it.next())
      delete static_cast<JNLStackElement*>(it.getObject());
    delete _p_stat_list;
    _p_stat_list = nullptr;
  }
  if (_singleton == this) {
    _singleton = nullptr;
    _instance_level = -1;
  }
}

JNLManager* JNLManager::create() {
  _singleton = new JNLManager();
  _instance_level = _singleton->_journal_level;
  return _singleton;
}

void JNLManager::removeInstance() {
  JNLManager* journal = _singleton;
  _singleton = nullptr;
  _instance_level = -1;
  delete journal;
}

int JNLManager::get_nb_instance() { return _nb_instance; }

void JNLManager::set_journal_level(int level) {
  _journal_level = level;
  if (_singleton == this) _instance_level = level;
}

// ---------------------------------------------------------------------------
// Opening

int JNLManager::setFileName(int command) {
  int rc = 0;
  CATUnicodeString keyword;
  if (command >= 0 && command < _CteNB_COMMAND_IDENTIFIERS) keyword = _CteCOMMAND_KEYWORDS[command];

  CATUnicodeString login;
  UTILEnvironment::getOSLoginName(login);
  _login_name = login;
  CATUnicodeString name(_CteFILE_PREFIX);
  if (login.IsNull()) {
    rc = _CteERR_NO_LOGIN;
  } else {
    CATUnicodeString number;
    UTILMath::generateRandomNumber(number);
    name += "_" + login + "_" + number;
  }
  name += "_" + keyword;

  static const char forbidden[] = "[]/?\\<>\"|:*&() ";
  std::u16string text = name.GetText16();
  for (char16_t& c : text)
    if (c < 0x80 && std::strchr(forbidden, static_cast<char>(c)) && c != 0) c = u'_';
  name.SetText16(text);
  name.ToLower();
  _file_name = name;
  return rc;
}

int JNLManager::getMachineName(CATUnicodeString& name) {
  name = CATUnicodeString();
  char buffer[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = sizeof buffer;
  if (!GetComputerNameA(buffer, &size)) return _CteERR_NO_MACHINE_NAME;
  buffer[MAX_COMPUTERNAME_LENGTH] = '\0';
  name = buffer;
  return 0;
}

void JNLManager::getHardwareConfig(CATUnicodeString& text) {
  SYSTEM_INFO info;
  std::memset(&info, 0, sizeof info);
  GetSystemInfo(&info);
  const char* type = "(unknown)";
  switch (info.dwProcessorType) {
    case PROCESSOR_INTEL_386:
      type = "Intel 80386";
      break;
    case PROCESSOR_INTEL_486:
      type = "Intel 80486";
      break;
    case PROCESSOR_INTEL_PENTIUM:
      type = "Intel Pentium";
      break;
    case PROCESSOR_INTEL_IA64:
      type = "PROCESSOR_INTEL_IA64";
      break;
    case PROCESSOR_MIPS_R4000:
      type = "MIPS R4000";
      break;
    case PROCESSOR_AMD_X8664:
      type = "PROCESSOR_AMD_X8664";
      break;
    case PROCESSOR_ALPHA_21064:
      type = "DEC Alpha 21064";
      break;
    default:
      break;
  }
  CATUnicodeString count;
  count.BuildFromNum(static_cast<unsigned long>(info.dwNumberOfProcessors));
  text = CATUnicodeString(_CteNB_PROCESSORS) + count + "\n" + _CteMACHINE_TYPE + type + "\n";
}

void JNLManager::getMemoryConfig(CATUnicodeString& text) {
  MEMORYSTATUS status;
  std::memset(&status, 0, sizeof status);
  status.dwLength = sizeof status;
  GlobalMemoryStatus(&status);
  auto mb = [](SIZE_T bytes) {
    CATUnicodeString t;
    t.BuildFromNum(static_cast<unsigned long>(bytes >> 20));
    return t + _CteMB;
  };
  CATUnicodeString length;
  length.BuildFromNum(static_cast<unsigned long>(sizeof(MEMORYSTATUS)));
  text = CATUnicodeString(_CteMEMORY_STRUCTURE) + length + "\n";
  text += CATUnicodeString(_CteTOTAL_PHYSICAL) + mb(status.dwTotalPhys) + "\n";
  text += CATUnicodeString(_CteFREE_PHYSICAL) + mb(status.dwAvailPhys) + "\n";
  text += CATUnicodeString(_CteTOTAL_VIRTUAL) + mb(status.dwTotalVirtual) + "\n";
  text += CATUnicodeString(_CteFREE_VIRTUAL) + mb(status.dwAvailVirtual) + "\n";
}

int JNLManager::getHeader(const CATUnicodeString& os, const CATUnicodeString& version,
                          const CATUnicodeString& catia_version, bool debug, CATUnicodeString& header) {
  int rc = 0;
  header = CATUnicodeString();
  if (!_login_name.IsNull()) header += CATUnicodeString(_CteUSER_NAME) + _login_name + "\n";

  CATUnicodeString machine;
  if (getMachineName(machine) != 0) {
    rc = _CteERR_NO_MACHINE_NAME;
    writeMsgStdCout("Warning - Can not get machine name", 0);
  }
  header += CATUnicodeString(_CteMACHINE_NAME) + machine + "\n";

  CATUnicodeString hardware;
  getHardwareConfig(hardware);
  header += hardware;

  header += _CteOS;
  if (os == "intel_a" || os == "win_b64") header += "Windows (" + os + ")";
  header += "\n";

  CATUnicodeString memory;
  getMemoryConfig(memory);
  header += memory;

  header += CATUnicodeString(_CteKLIX_VERSION) + version + "\n";
  header += CATUnicodeString(_CteCATIA_VERSION) + catia_version + "\n";

  CATUnicodeString language;
  RQ3CAAIHMMessageDialog::getCurrentLocalization(language);
  header += CATUnicodeString(_CteCATIA_LANGUAGE) + language;

  CATUnicodeString xpdm;
  RQ3CAACATxPDMTools::getCurrentImplementationInfo(xpdm);
  if (!xpdm.IsNull()) header += "\n" + xpdm;

  if (debug) {
    header += "\n";
    header += "Debug mode : activated.\n";
    header += "    - \"SocketV5.out\" file must be created.\n";
    header += "    - debug file exist : \n";
    header += "        + \"export_tmp\" directory would not be deleted.\n";
    header += "        + Vek output files must be created : RQ3CAAVekSession_printAll_end_phase_{1,2,3}.xml";
  }
  return rc;
}

int JNLManager::writeXmlHeader(const CATUnicodeString& header) {
  if (!_p_xml_file) return _CteERR_FILE_NOT_OPEN;
  holdXml(printed("%s\n", _CteXML_DECLARATION));
  holdXml(printed(_CteROOT_FLAG_IN, xmlName(_file_name.CastToCharPtr()).c_str()));
  holdXml("\r\n");
  if (!header.IsNull()) {
    holdXml(printed("%s\n%s\n%s\n", _CteCONFIG_FLAG_IN,
                    UTILString::escapeXml(header.CastToCharPtr(), false).c_str(), _CteCONFIG_FLAG_OUT));
  }
  commitXml(true);
  return 0;
}

int JNLManager::writeSyslogHeader(const CATUnicodeString& header) {
  if (!_p_syslog_file) return _CteERR_FILE_NOT_OPEN;
  std::string marker = formatOne(_CteSYSLOG_MARKER, _file_name.CastToCharPtr());
  putText(_p_syslog_file, marker);
  if (!header.IsNull()) putBytes(_p_syslog_file, printed("\n%s", header.CastToCharPtr()));
  putBytes(_p_syslog_file, printed("\n%s\n", marker.c_str()));
  std::fflush(_p_syslog_file);
  return 0;
}

int JNLManager::writePJLHeader(const CATUnicodeString& os, const CATUnicodeString& version,
                               const CATUnicodeString& catia_version) {
  if (!_p_pjl_file) return _CteERR_FILE_NOT_OPEN;
  LARGE_INTEGER frequency;
  frequency.QuadPart = 0;
  QueryPerformanceFrequency(&frequency);
  std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  putBytes(_p_pjl_file,
           printed("%llu|%s|%llu|%s|%s|%s|%s|%s\n", performanceCounter(), _CtePJL_HEADER,
                   static_cast<unsigned long long>(frequency.QuadPart), _CtePJL_PROGRAM,
                   version.CastToCharPtr(), os.CastToCharPtr(), catia_version.CastToCharPtr(), stamp));
  std::fflush(_p_pjl_file);
  return 0;
}

int JNLManager::open(int command, CATUnicodeString level, CATUnicodeString os, CATUnicodeString version,
                     CATUnicodeString catia_version, bool debug) {
  // 1. The level (an unknown text gives level 0; its code does not reach the result).
  CATUnicodeString upper = level;
  upper.ToUpper();
  if (upper == _CteLEVEL_YES_TEXT)
    set_journal_level(_CteLEVEL_YES);
  else if (upper == _CteLEVEL_PERF_TEXT)
    set_journal_level(_CteLEVEL_PERF);
  else if (upper == _CteLEVEL_PERF_CSV_TEXT)
    set_journal_level(_CteLEVEL_PERF_CSV);
  else
    set_journal_level(_CteLEVEL_NO);

  // 2. The run's name. A journal already open keeps it: its files end with the
  // root element and the statistics name they began with.
  const bool running = _p_xml_file || _p_syslog_file || _p_pjl_file;
  if (!running && setFileName(command) == _CteERR_NO_LOGIN)
    writeMsgStdCout("Error - Can not get user name", 0);

  // 3. The header.
  CATUnicodeString header;
  getHeader(os, version, catia_version, debug, header);

  // 4. The paths; a file already open keeps its name.
  CATUnicodeString base = _temp_dir + _file_name;
  if (!_p_xml_file) _xml_file_path = base + _CteEXT_XML;
  if (!_p_syslog_file) _syslog_file_path = base + _CteEXT_SYSLOG;
  if (!_p_pjl_file) _pjl_file_path = base + _CteEXT_PJL;
  if (!_p_csv_file) _csv_file_path = base + _CteEXT_CSV;

  // 5. The level's file.
  int rc = 0;
  if (_journal_level == _CteLEVEL_YES || _journal_level == _CteLEVEL_PERF_CSV) {
    if (_p_xml_file) {
      rc = _CteERR_FILE_ALREADY_OPEN;
      printOpenProblem("Warning - File already opened data will be overwritten", _xml_file_path);
    } else if (!(_p_xml_file = openJournalFile(_xml_file_path))) {
      rc = _CteERR_OPEN_FILE;
      printOpenProblem("Error - Error opening file", _xml_file_path);
    } else {
      // The journal holds its records itself, each batch one write of the
      // file; those still held when the process ends normally reach it too.
      std::setvbuf(_p_xml_file, nullptr, _IONBF, 0);
      _xml_fd = _fileno(_p_xml_file);
      if (!_frame_sites) _frame_sites = new FrameSite[kFrameSites];
      static const bool held = std::atexit([] {
                                 if (_singleton) _singleton->writeWaitingRecords();
                               }) == 0;
      (void)held;
      writeXmlHeader(header);
    }
  } else if (_journal_level == _CteLEVEL_PERF) {
    if (_p_pjl_file) {
      rc = _CteERR_FILE_ALREADY_OPEN;
      printOpenProblem("Warning - File already opened data will be overwritten", _pjl_file_path);
    } else if (!(_p_pjl_file = openJournalFile(_pjl_file_path))) {
      rc = _CteERR_OPEN_FILE;
      printOpenProblem("Error - Error opening file", _pjl_file_path);
    } else {
      writePJLHeader(os, version, catia_version);
    }
  }

  // 6. The system log, at every level.
  int levelRc = rc;
  if (_p_syslog_file) {
    rc = _CteERR_FILE_ALREADY_OPEN;
    ++_nb_instance;
  } else if (!(_p_syslog_file = openJournalFile(_syslog_file_path))) {
    rc = _CteERR_OPEN_SYSLOG;
  } else {
    writeSyslogHeader(header);
    if (levelRc == 0 || levelRc == _CteERR_FILE_ALREADY_OPEN) ++_nb_instance;
  }
  if (levelRc != 0 && levelRc != _CteERR_FILE_ALREADY_OPEN) rc = _CteERR_OPEN_SYSLOG;
  return rc;
}

// ---------------------------------------------------------------------------
// Records

void JNLManager::writeRecord(FILE* file, bool flush) {
  writeRecord(file, _record.data(), _record.size(), flush);
}

void JNLManager::writeRecord(FILE* file, const char* bytes, size_t size, bool flush) {
  std::fwrite(bytes, 1, size, file);
  if (flush) std::fflush(file);
}

void JNLManager::holdXml(const std::string& text) { Room(_xml_room, _xml_length).put(text); }

void JNLManager::writeXmlPending() {
  if (!_p_xml_file || _xml_length == 0) return;
  // The stream is unbuffered and holds nothing: its descriptor takes the
  // batch in one write, without the stream's steps.
  const int fd = _xml_fd;
  if (fd < 0 || _xml_length > std::numeric_limits<unsigned int>::max())
    std::fwrite(_xml_room.data(), 1, _xml_length, _p_xml_file);
  else
    _write(fd, _xml_room.data(), static_cast<unsigned int>(_xml_length));
  _xml_length = 0;
}

void JNLManager::writeWaitingRecords() { writeXmlPending(); }

int JNLManager::writeHeld() {
  writeXmlPending();
  return 0;
}

int JNLManager::writeSyslogLine(const CATUnicodeString& line) {
  return writeSyslogLine(line.CastToCharPtr());
}

int JNLManager::writeSyslogLine(const char* line) {
  if (!_p_syslog_file) return _CteERR_FILE_NOT_OPEN;
  _record.assign(line ? line : "");
  lineEndsFrom(_record, 0);
  _record.append("\r\n");
  writeRecord(_p_syslog_file, true);
  return 0;
}

int JNLManager::writeXmlText(const JNLRecordTags& tags, const char* text, size_t textSize, bool flush) {
  if (!_p_xml_file) return _CteERR_FILE_NOT_OPEN;
  const char *const in = tags.in, *const out = tags.out;
  const size_t inSize = tags.inSize, outSize = tags.outSize;
  const size_t tail = 1 + outSize + 2;  // " ", the closing tag, CR LF
  Room record(_xml_room, _xml_length);
  // The record in one claim; the text is looked through where it was copied to.
  char* at = record.claim(inSize + 1 + textSize + tail);
  UTILString::copyShort(at, in, inSize);
  at[inSize] = ' ';
  at += inSize + 1;
  std::memcpy(at, text, textSize);
  if (plainText(at, textSize)) {
    at += textSize;
  } else {
    const size_t plain = UTILString::xmlPlainPrefix(at, textSize);
    record.cut(record.size() - (textSize - plain) - tail);
    std::string rest;
    UTILString::appendEscapedXml(rest, text + plain, false, true);
    record.put(rest);
    at = record.claim(tail);
  }
  at[0] = ' ';
  UTILString::copyShort(at + 1, out, outSize);
  at[1 + outSize] = '\r';
  at[2 + outSize] = '\n';
  commitXml(flush);
  return 0;
}

const char* JNLManager::wholeName(const char* prefix, const char* name) {
  if (!*prefix) return name;
  _name.assign(prefix).append(name);
  return _name.c_str();
}

int JNLManager::pushElement(const char* name, const char* info, bool corvane) {
  int count = _p_stack->size();
  JNLStackElement* top = count > 0 ? (*_p_stack)[count - 1] : nullptr;
  if (top && top->get_name() == name) {
    top->set_recursive_in();
    if (corvane) top->set_as_corvane_time();
    return 0;
  }
  JNLStackElement* element = new JNLStackElement(name, info ? info : "");
  if (corvane) element->set_as_corvane_time();
  // The working set is read once, and only where a record or the statistics take it.
  if (_journal_level == _CteLEVEL_PERF_CSV) element->enter(clockSeconds(), workingSetKb());
  _p_stack->push_back(element);
  if (_journal_level == _CteLEVEL_PERF && _p_pjl_file) writePJLEnterFunction(name, workingSetKb());
  return 0;
}

int JNLManager::writeFunctionBegin(const char* name, const char* info) {
  return writeOperationBegin("", name, info);
}

int JNLManager::writeOperationBegin(const char* prefix, const char* name, const char* info) {
  if (!prefix) prefix = "";
  if (!name) name = "";
  signed char plain = -1;
  return writeOperationBegin(prefix, std::strlen(prefix), name, std::strlen(name), info, plain);
}

// The bodies of writeBareBegin and writePlainEnd, which the frames' records
// take in place, one call deep.
struct JNLManager::InPlace {
  [[gnu::always_inline]] static inline int bareBegin(JNLManager& j, const char* prefix, size_t prefixSize,
                                                     const char* name, size_t nameSize, signed char& plain) {
    static const char kIn[] = "<function id=\"", kOut[] = "\">\r\n";
    const size_t nameBytes = prefixSize + nameSize;
    Room record(j._xml_room, j._xml_length);
    char* at = record.claim(sizeof kIn - 1 + nameBytes + sizeof kOut - 1);
    std::memcpy(at, kIn, sizeof kIn - 1);
    at += sizeof kIn - 1;
    UTILString::copyShort(at, prefix, prefixSize);
    UTILString::copyShort(at + prefixSize, name, nameSize);
    if (plain < 0) {
      plain = plainText(at, nameBytes) ? 1 : 0;
      if (!plain) {
        record.cut(record.size() - (sizeof kIn - 1 + nameBytes + sizeof kOut - 1));
        return j.writeOtherBegin(prefix, prefixSize, name, nameSize, "", plain);
      }
    }
    std::memcpy(at + nameBytes, kOut, sizeof kOut - 1);
    j.commitXml(false);
    ++j._xml_open_functions;
    return 0;
  }

  [[gnu::always_inline]] static inline int plainEnd(JNLManager& j, const char* prefix, size_t prefixSize,
                                                    const char* operation, size_t operationSize,
                                                    int failcode) {
    static_assert(kPlainEndName == kTextSize - 1 - 19, "the exit text's other characters");
    static const char kReturnIn[] = "<return>failcode=", kReturnOut[] = "</return> \r\n",
                      kOpen[] = "<info> exit function id=\"", kInfoOut[] = "\" </info>\r\n",
                      kInfoAndFunctionOut[] = "\" </info>\r\n</function>\r\n";
    char digits[16];
    size_t digitCount = 0;
    size_t size = 0;
    if (failcode != -1) {
      // Nearly every result is one digit: written without a call.
      if (static_cast<unsigned>(failcode) < 10) {
        digits[0] = static_cast<char>('0' + failcode);
        digitCount = 1;
      } else {
        digitCount =
            static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, failcode).ptr - digits);
      }
      size += sizeof kReturnIn - 1 + digitCount + sizeof kReturnOut - 1;
    }
    // An end without its begin must not close an element that is not open.
    const bool closes = j._xml_open_functions > 0;
    const size_t outSize = closes ? sizeof kInfoAndFunctionOut - 1 : sizeof kInfoOut - 1;
    size += sizeof kOpen - 1 + prefixSize + operationSize + outSize;
    char* at = Room(j._xml_room, j._xml_length).claim(size);
    if (failcode != -1) {
      std::memcpy(at, kReturnIn, sizeof kReturnIn - 1);
      at += sizeof kReturnIn - 1;
      // Nearly every result is one digit: a call of memcpy costs more than the copy.
      if (digitCount == 1)
        at[0] = digits[0];
      else
        std::memcpy(at, digits, digitCount);
      at += digitCount;
      std::memcpy(at, kReturnOut, sizeof kReturnOut - 1);
      at += sizeof kReturnOut - 1;
    }
    std::memcpy(at, kOpen, sizeof kOpen - 1);
    at += sizeof kOpen - 1;
    UTILString::copyShort(at, prefix, prefixSize);
    at += prefixSize;
    UTILString::copyShort(at, operation, operationSize);
    at += operationSize;
    if (closes) {
      std::memcpy(at, kInfoAndFunctionOut, sizeof kInfoAndFunctionOut - 1);
      --j._xml_open_functions;
    } else {
      std::memcpy(at, kInfoOut, sizeof kInfoOut - 1);
    }
    j.commitXml(false);
    return 0;
  }
};

// The begin record of a name that may have nothing to escape, without info, at
// level "YES": one claim, looked through where it was copied to.
int JNLManager::writeBareBegin(const char* prefix, size_t prefixSize, const char* name, size_t nameSize,
                               signed char& plain) {
  return InPlace::bareBegin(*this, prefix, prefixSize, name, nameSize, plain);
}

int JNLManager::writeOtherBegin(const char* prefix, size_t prefixSize, const char* name, size_t nameSize,
                                const char* info, signed char& plain) {
  switch (_journal_level) {
    case _CteLEVEL_YES:
    case _CteLEVEL_PERF_CSV: {
      if (!_p_xml_file) return _CteERR_FILE_NOT_OPEN;
      // _CteFUNCTION_FLAG_IN, then the info line when there is one; not flushed.
      static const char kIn[] = "<function id=\"", kOut[] = "\">\r\n", kWithInfo[] = "\">\r\n<info> ",
                        kInfoOut[] = " </info>\r\n";
      Room record(_xml_room, _xml_length);
      const size_t start = record.size();
      const bool bare = !info || !*info;
      bool named = false, closed = false;
      if (plain != 0) {
        // Both parts copied, then looked through once where they lie: nearly
        // every name has nothing to escape. A record without info is then
        // whole in the one claim.
        const size_t nameBytes = prefixSize + nameSize;
        char* at = record.claim(sizeof kIn - 1 + nameBytes + (bare ? sizeof kOut - 1 : 0));
        std::memcpy(at, kIn, sizeof kIn - 1);
        at += sizeof kIn - 1;
        UTILString::copyShort(at, prefix, prefixSize);
        UTILString::copyShort(at + prefixSize, name, nameSize);
        if (plain < 0) plain = plainText(at, nameBytes) ? 1 : 0;
        named = plain == 1;
        if (!named) {
          record.cut(start);
        } else if (bare) {
          std::memcpy(at + nameBytes, kOut, sizeof kOut - 1);
          closed = true;
        }
      }
      if (!named) {
        record.put(kIn);
        record.putName(RecordName(prefix, prefixSize, name, nameSize, plain), true);
      }
      if (!bare) {
        record.put(kWithInfo);
        record.putEscaped(info, false);
        record.put(kInfoOut);
      } else if (!closed) {
        record.put(kOut);
      }
      commitXml(false);
      ++_xml_open_functions;
      if (_journal_level == _CteLEVEL_PERF_CSV) pushElement(wholeName(prefix, name), info, false);
      return 0;
    }
    case _CteLEVEL_PERF:
      return pushElement(wholeName(prefix, name), info, false);
    default:
      return 0;
  }
}

int JNLManager::writeFunctionEnd(const char* name, int failcode) {
  return writeOperationEnd("", name, failcode);
}

int JNLManager::writeOperationEnd(const char* prefix, const char* operation, int failcode) {
  if (!prefix) prefix = "";
  if (!operation) operation = "";
  signed char plain = -1;
  return writeOperationEnd(prefix, std::strlen(prefix), operation, std::strlen(operation), failcode, plain);
}

int JNLManager::beginFrame(const CATUnicodeString& prefix, const char* operation, size_t operationSize,
                           const char* info, signed char& plain) {
  // The record of a known site is one copy; any other, and the write of a full
  // batch, is a jump to the step that takes it.
  JNLManager* const journal = _singleton;
  if (journal && plain != 0 && journal->_journal_level == _CteLEVEL_YES && journal->_p_xml_file &&
      (!info || !*info)) {
    const char* const prefixText = prefix.CastToCharPtr();
    const FrameSite& site = journal->_frame_sites[frameSiteIndex(prefixText, operation)];
    const size_t size = site.size, held = journal->_xml_length;
    if (site.prefix == prefixText && site.name == operation && site.nameSize == operationSize &&
        held + FrameSite::kRoom <= journal->_xml_room.size() &&
        sameShort(operation, site.record + size - kFrameTail - operationSize, operationSize)) {
      copyBlocks(&journal->_xml_room[held], site.record, size);
      journal->_xml_length = held + size;
      plain = kAtSite;
      ++journal->_xml_open_functions;
      if (held + size >= kXmlPending) return journal->writeHeld();
      return 0;
    }
  }
  return beginSite(prefix, operation, operationSize, info, plain);
}

// A frame's begin record whose site has no record formed: written as any
// other, and kept at its site when its name has nothing to escape.
int JNLManager::beginSite(const CATUnicodeString& prefix, const char* operation, size_t operationSize,
                          const char* info, signed char& plain) {
  JNLManager* const journal = getInstance();
  // The prefix's length is the string's own: a zero inside it, the one place
  // where a C text would end sooner, is a character to escape, so its records
  // then take the prefix as a C text.
  const char* const prefixText = prefix.CastToCharPtr();
  const size_t prefixSize = static_cast<size_t>(prefix.GetLengthInByte());
  if (!info) info = "";
  if (plain == 0 || journal->_journal_level != _CteLEVEL_YES || !journal->_p_xml_file || *info)
    return journal->writeOtherBegin(prefixText, prefixSize, operation, operationSize, info, plain);
  const int rc = InPlace::bareBegin(*journal, prefixText, prefixSize, operation, operationSize, plain);
  FrameSite& site = journal->_frame_sites[frameSiteIndex(prefixText, operation)];
  static const char kIn[] = "<function id=\"", kOut[] = "\">\r\n";
  static_assert(sizeof kOut - 1 == kFrameTail, "the record's end");
  const size_t size = sizeof kIn - 1 + prefixSize + operationSize + kFrameTail;
  if (plain != 1 || size > FrameSite::kRoom) return rc;
  site.kept = prefix;
  if (site.kept.CastToCharPtr() != prefixText) {
    site.prefix = nullptr;
    return rc;
  }
  char* at = site.record;
  std::memcpy(at, kIn, sizeof kIn - 1);
  at += sizeof kIn - 1;
  std::memcpy(at, prefixText, prefixSize);
  std::memcpy(at + prefixSize, operation, operationSize);
  std::memcpy(at + prefixSize + operationSize, kOut, kFrameTail);
  // The end record as writePlainEnd writes it for failcode 0 and an open element.
  static const char kReturnZero[] = "<return>failcode=0</return> \r\n",
                    kOpen[] = "<info> exit function id=\"", kClose[] = "\" </info>\r\n</function>\r\n";
  static_assert(sizeof kReturnZero - 1 == FrameSite::kReturnZero, "the return record's size");
  static_assert(FrameSite::kEndSize == sizeof kReturnZero - 1 + sizeof kOpen - 1 +
                                           (FrameSite::kRoom - sizeof kIn + 1 - kFrameTail) + sizeof kClose -
                                           1,
                "the end record of the longest name fits");
  at = site.end;
  std::memcpy(at, kReturnZero, sizeof kReturnZero - 1);
  at += sizeof kReturnZero - 1;
  std::memcpy(at, kOpen, sizeof kOpen - 1);
  at += sizeof kOpen - 1;
  std::memcpy(at, prefixText, prefixSize);
  std::memcpy(at + prefixSize, operation, operationSize);
  at += prefixSize + operationSize;
  std::memcpy(at, kClose, sizeof kClose - 1);
  site.endSize = static_cast<size_t>(at + sizeof kClose - 1 - site.end);
  site.prefix = prefixText;
  site.name = operation;
  site.nameSize = operationSize;
  site.size = size;
  plain = kAtSite;
  return rc;
}

int JNLManager::endFrame(const CATUnicodeString& prefix, const char* operation, size_t operationSize,
                         int failcode, signed char& plain) {
  // The end of a frame begun at its site, without result or with 0, closing
  // its element, is one copy; any other is a jump to the step that takes it.
  // The site holds the frame's name while it has the frame's pointers: the
  // name cannot change while the frame runs (a literal, or the frame's own
  // copy), and another frame that runs meanwhile, whose copy has another
  // place, can put only the same literal there.
  JNLManager* const journal = _singleton;
  if (journal && plain == kAtSite && (failcode == 0 || failcode == -1) &&
      journal->_journal_level == _CteLEVEL_YES && journal->_p_xml_file && journal->_xml_open_functions > 0) {
    const char* const prefixText = prefix.CastToCharPtr();
    const FrameSite& site = journal->_frame_sites[frameSiteIndex(prefixText, operation)];
    const size_t skip = failcode == 0 ? 0 : FrameSite::kReturnZero;
    const size_t held = journal->_xml_length;
    if (site.prefix == prefixText && site.name == operation && site.nameSize == operationSize &&
        held + FrameSite::kEndRoom <= journal->_xml_room.size()) {
      const size_t size = site.endSize - skip;
      copyBlocks(&journal->_xml_room[held], site.end + skip, size);
      journal->_xml_length = held + size;
      --journal->_xml_open_functions;
      if (held + size >= kXmlPending) return journal->writeHeld();
      return 0;
    }
  }
  return endSite(prefix, operation, operationSize, failcode, plain);
}

int JNLManager::endSite(const CATUnicodeString& prefix, const char* operation, size_t operationSize,
                        int failcode, signed char& plain) {
  JNLManager* const journal = getInstance();
  const char* const prefixText = prefix.CastToCharPtr();
  const size_t prefixSize = static_cast<size_t>(prefix.GetLengthInByte());
  if (plain >= 1 && journal->_journal_level == _CteLEVEL_YES && journal->_p_xml_file &&
      prefixSize + operationSize <= kPlainEndName)
    return InPlace::plainEnd(*journal, prefixText, prefixSize, operation, operationSize, failcode);
  return journal->writeOtherEnd(prefixText, prefixSize, operation, operationSize, failcode, plain);
}

int JNLManager::writeOtherEnd(const char* prefix, size_t prefixSize, const char* operation,
                              size_t operationSize, int failcode, signed char& plain) {
  if (_journal_level != _CteLEVEL_YES && _journal_level != _CteLEVEL_PERF &&
      _journal_level != _CteLEVEL_PERF_CSV)
    return 0;

  int rc = 0;
  _record.clear();
  if (_journal_level != _CteLEVEL_YES) {
    // Never destroyed: an exit handler may write the journal after the statics are gone.
    static const CATUnicodeString& context = *new CATUnicodeString(_CteCLASS_NAME + "writeFunctionEnd");
    const char* name = wholeName(prefix, operation);
    int count = _p_stack->size();
    if (count == 0) {
      writeSyslogLine(context + " : " + "Warning - Empty stack");
      return _CteERR_EMPTY_STACK;
    }
    JNLStackElement* top = (*_p_stack)[count - 1];
    if (top->get_name() != name) {
      writeSyslogLine(context + " : " + "Error - Bad end trace : no matching element " + " : " + name +
                      " vs. " + top->get_name());
      return _CteERR_BAD_END;
    }
    if (top->get_recursive() > 0) {
      top->set_recursive_out();
    } else if (_journal_level == _CteLEVEL_PERF) {
      _p_stack->erase(count - 1);
      delete top;
      if (_p_pjl_file) writePJLExitFunction();
    } else {
      top->exit(clockSeconds(), workingSetKb());
      _p_stack->erase(count - 1);
      if (count > 1) (*_p_stack)[count - 2]->updateFromChild(*top);
      int duration_memory = top->get_memory();
      double duration = top->get_duration();
      JNLStackElement* row =
          static_cast<JNLStackElement*>(_p_stat_list->find(top->get_name(), CATUnicodeString()));
      if (row) {
        row->update(*top);
        delete top;
      } else if (!_p_stat_list->insert(top->get_name(), top, _CteTYPE_JNLStackElement)) {
        writeSyslogLine(context + " : " + "Error - Error inserting element" + " " + top->get_name());
        delete top;
        rc = _CteERR_INSERT_STAT;
      }
      if (_p_xml_file) {
        _record.clear();  // a system log line may have used it
        _record.append(_CteMEMORY_FLAG_IN).append(" ");
        appendNumber(_record, static_cast<long long>(duration_memory));
        _record.append(" ").append(_CteMEMORY_FLAG_OUT).append("\r\n");
        _record.append(_CteTIME_FLAG_IN).append(" ");
        appendFixed(_record, duration);
        _record.append(" ").append(_CteTIME_FLAG_OUT).append("\r\n");
      }
    }
    if (_journal_level == _CteLEVEL_PERF) return rc;
  }

  // 4. The closing records of the XML journal, after the statistics lines, in one
  // write; they reach the disk with the next message's flush.
  if (!_p_xml_file) return _CteERR_FILE_NOT_OPEN;
  // _CteRETURN_FLAG_IN _CteFAILCODE, _CteINFO_FLAG_IN, _CteINFO_FLAG_OUT, _CteFUNCTION_FLAG_OUT.
  static const char kReturnIn[] = "<return>failcode=", kReturnOut[] = "</return> \r\n";
  static const char kInfoOut[] = " </info>\r\n", kInfoAndFunctionOut[] = " </info>\r\n</function>\r\n";
  Room record(_xml_room, _xml_length);
  if (_journal_level != _CteLEVEL_YES) record.put(_record);  // the memory and time lines
  if (failcode != -1) {
    char digits[16];
    record.put(kReturnIn);
    record.put(digits,
               static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, failcode).ptr - digits));
    record.put(kReturnOut);
  }
  const RecordName measured(prefix, prefixSize, operation, operationSize, plain);
  plain = measured.plain ? 1 : 0;
  putExitInfo(record, measured);
  // An end without its begin must not close an element that is not open.
  if (_xml_open_functions > 0) {
    record.put(kInfoAndFunctionOut);
    --_xml_open_functions;
  } else {
    record.put(kInfoOut);
  }
  commitXml(false);
  return rc;
}

// The end record of a name known to hold nothing to escape and short enough
// that its exit text is not cut: its length is known, so it takes one claim.
int JNLManager::writePlainEnd(const char* prefix, size_t prefixSize, const char* operation,
                              size_t operationSize, int failcode) {
  return InPlace::plainEnd(*this, prefix, prefixSize, operation, operationSize, failcode);
}

// The text records of formats of plain conversions, formatted in place.
// Inline: each message takes it so, without the call's steps. A format of
// other conversions answers kFormatAgain, with nothing kept: the caller starts
// its arguments again for writeXmlPrinted.
struct JNLManager::Formatting {
  [[gnu::always_inline]] static inline int write(JNLManager& j, const JNLRecordTags& tags, bool skipEmpty,
                                                 bool flush, const char* format, va_list args) {
    // Nothing is formatted where nothing is written.
    if (!j._p_xml_file) return _CteERR_FILE_NOT_OPEN;
    if (j._journal_level != _CteLEVEL_YES) return 0;
    if (!format) return skipEmpty ? 0 : j.writeXmlText(tags, "", 0, flush);
    // The plain formats are written straight after the opening tag, in room for
    // the longest text, and looked through there.
    const size_t start = j._xml_length;
    const size_t tail = 1 + tags.outSize + 2;  // " ", the closing tag, CR LF
    Room record(j._xml_room, j._xml_length);
    // Room for the whole tail block after the longest text.
    char* const at = record.claim(tags.inSize + 1 + (kTextSize - 1) + sizeof tags.tail);
    std::memcpy(at, tags.head, sizeof tags.head);
    char* const text = at + tags.inSize + 1;
    const size_t size = formatPlainInto(text, format, args);
    if (size == kNotPlain) {
      record.cut(start);
      return kFormatAgain;
    }
    if (skipEmpty && size == 0) {
      record.cut(start);
      return 0;
    }
    const size_t textStart = start + tags.inSize + 1;
    char* end = text + size;
    if (!plainText(text, size)) {
      const size_t plain = UTILString::xmlPlainPrefix(text, size);
      const std::string rest(text + plain, size - plain);
      record.cut(textStart + plain);
      std::string escaped;
      UTILString::appendEscapedXml(escaped, rest.c_str(), false, true);
      record.put(escaped);
      end = record.claim(sizeof tags.tail);
      record.cut(record.size() - sizeof tags.tail + tail);
    } else {
      record.cut(textStart + size + tail);
    }
    std::memcpy(end, tags.tail, sizeof tags.tail);
    j.commitXml(flush);
    return 0;
  }
};

int JNLManager::writeXmlPrinted(const JNLRecordTags& tags, bool skipEmpty, bool flush, const char* format,
                                va_list args) {
  const Formatted other(format, args);
  if (skipEmpty && other.empty()) return 0;
  return writeXmlText(tags, other.c_str(), other.size(), flush);
}

int JNLManager::writeMsg(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int rc = Formatting::write(*this, kMsgTags, true, true, format, args);
  va_end(args);
  if (rc == kFormatAgain) {
    va_start(args, format);
    rc = writeXmlPrinted(kMsgTags, true, true, format, args);
    va_end(args);
  }
  return rc;
}

int JNLManager::writeError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const Formatted text(format, args);
  va_end(args);
  int rc = 0;
  if (_journal_level == _CteLEVEL_YES) {
    if (!_p_xml_file)
      rc = _CteERR_FILE_NOT_OPEN;
    else if (!text.empty())
      writeXmlText(kErrorTags, text.c_str(), text.size(), false);
  }
  if (!_p_syslog_file) return _CteERR_FILE_NOT_OPEN;
  if (!text.empty()) {
    // _CteSYSLOG_ERROR, cut where a formatted text ends.
    std::string line("Error: ");
    line.append(text.c_str());
    if (line.size() > kTextSize - 1) line.resize(kTextSize - 1);
    writeSyslogLine(line.c_str());
  }
  return rc;
}

int JNLManager::writeReturn(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int rc = Formatting::write(*this, kReturnTags, false, false, format, args);
  va_end(args);
  if (rc == kFormatAgain) {
    va_start(args, format);
    rc = writeXmlPrinted(kReturnTags, false, false, format, args);
    va_end(args);
  }
  return rc;
}

int JNLManager::writeMsgSyslog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const Formatted text(format, args);
  va_end(args);
  if (!_p_syslog_file) return _CteERR_FILE_NOT_OPEN;
  writeSyslogLine(text.c_str());
  if (_journal_level == _CteLEVEL_YES && _p_xml_file)
    writeXmlText(kSyslogTags, text.c_str(), text.size(), true);
  return 0;
}

int JNLManager::writeMsgSyslogAnyTime(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const Formatted text(format, args);
  va_end(args);
  if (!_p_syslog_file)
    open(0, CATUnicodeString(), CATUnicodeString(), CATUnicodeString(), CATUnicodeString(), false);
  return writeMsgSyslog("%s", text.c_str());
}

int JNLManager::writeMsgDbg(CATUnicodeString body, CATUnicodeString title) {
  if (!_p_xml_file) return _CteERR_FILE_NOT_OPEN;
  holdXml(printed("%s\n", _CteDBG_FLAG_IN));
  if (!title.IsNull())
    holdXml(printed("%s%s%s\n", _CteINFO_FLAG_IN, UTILString::escapeXml(title.CastToCharPtr(), false).c_str(),
                    _CteINFO_FLAG_OUT));
  // The body is markup of the caller's (dumps of tagged values).
  holdXml(printed("%s\n", UTILString::replaceXmlForbiddenControls(body.CastToCharPtr()).c_str()));
  holdXml(printed("%s\n", _CteDBG_FLAG_OUT));
  commitXml(true);
  return 0;
}

int JNLManager::vwriteMsgDev(bool flag, const char* format, va_list args) {
  if (_journal_level != _CteLEVEL_PERF && _journal_level != _CteLEVEL_PERF_CSV) return 0;
  if (!_p_syslog_file) return _CteERR_FILE_NOT_OPEN;
  if (!flag) return 0;
  return writeSyslogLine(Formatted(format, args).c_str());
}

int JNLManager::writeMsgDev(bool flag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int rc = vwriteMsgDev(flag, format, args);
  va_end(args);
  return rc;
}

int JNLManager::writeMsgDev(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int rc = vwriteMsgDev(true, format, args);
  va_end(args);
  return rc;
}

int JNLManager::writeCorvaneTimeBegin(const CATUnicodeString& text) {
  if (_journal_level == _CteLEVEL_PERF_CSV) {
    int rc = writeFunctionBegin(_CteCORVANE_TIME, "");
    int count = _p_stack->size();
    if (rc == 0 && count > 0 && (*_p_stack)[count - 1]->get_name() == _CteCORVANE_TIME)
      (*_p_stack)[count - 1]->set_as_corvane_time();
    return rc;
  }
  if (_journal_level == _CteLEVEL_PERF && _p_pjl_file) return writePJLRequest(text);
  return 0;
}

int JNLManager::writeCorvaneTimeEnd() {
  if (_journal_level == _CteLEVEL_PERF_CSV) return writeFunctionEnd(_CteCORVANE_TIME, -1);
  if (_journal_level == _CteLEVEL_PERF && _p_pjl_file) return writePJLResponse();
  return 0;
}

int JNLManager::writeMsgStdCout(CATUnicodeString text, int count, ...) {
  int rc = 0;
  std::vector<CATUnicodeString> args;
  va_list list;
  va_start(list, count);
  for (int i = 0; i < count; ++i) {
    const char* a = va_arg(list, const char*);
    args.push_back(a ? a : "");
  }
  va_end(list);

  // Never destroyed: an exit handler may write after the statics are gone.
  static const CATUnicodeString& context = *new CATUnicodeString(_CteCLASS_NAME + "writeMsgStdCout");
  if (count > 0 && text.IsNull()) {
    std::cout << context.CastToCharPtr() << " : "
              << "Warning - Empty string" << std::endl;
    rc = _CteERR_EMPTY_STRING;
  } else if (count > 0) {
    std::vector<bool> used;
    text = UTILPlaceholders::fill(text, args, &used);
    for (int i = 1; i <= count; ++i) {
      if (used[static_cast<size_t>(i - 1)]) continue;
      std::cout << context.CastToCharPtr() << " : "
                << "Warning - Character not found"
                << "char='%" << i << "'" << std::endl;
      rc = _CteERR_CHARACTER_NOT_FOUND;
    }
  }
  std::cout << text.CastToCharPtr() << std::endl;
  return rc;
}

// ---------------------------------------------------------------------------
// Timing trace

int JNLManager::writePJLEnterFunction(const char* name, int memory) {
  if (!_p_pjl_file) return _CteERR_FILE_NOT_OPEN;
  const unsigned long long counter = performanceCounter();
  _record.clear();
  appendNumber(_record, counter);
  _record.append("|").append(_CtePJL_ENTER).append("|");
  const size_t named = _record.size();
  _record.append(name);
  lineEndsFrom(_record, named);
  _record.append("\r\n");
  appendNumber(_record, counter);
  _record.append("|").append(_CtePJL_INFO).append("|").append(_CtePJL_MEMORY).append("|");
  appendNumber(_record, static_cast<long long>(memory));
  _record.append("\r\n");
  writeRecord(_p_pjl_file, false);
  return 0;
}

int JNLManager::writePJLExitFunction() {
  if (!_p_pjl_file) return _CteERR_FILE_NOT_OPEN;
  _record.clear();
  appendNumber(_record, performanceCounter());
  _record.append("|").append(_CtePJL_EXIT).append("\r\n");
  writeRecord(_p_pjl_file, false);
  return 0;
}

int JNLManager::writePJLRequest(const CATUnicodeString& text) {
  if (!_p_pjl_file) return _CteERR_FILE_NOT_OPEN;
  putBytes(_p_pjl_file, printed("%llu|%s|%s|%s\n", performanceCounter(), _CtePJL_REQUEST, _CteCORVANE_TIME,
                                text.CastToCharPtr()));
  return 0;
}

int JNLManager::writePJLResponse() {
  if (!_p_pjl_file) return _CteERR_FILE_NOT_OPEN;
  putBytes(_p_pjl_file, printed("%llu|%s\n", performanceCounter(), _CtePJL_RESPONSE));
  return 0;
}

int JNLManager::writePJLTrailerLine() {
  if (!_p_pjl_file) return _CteERR_FILE_NOT_OPEN;
  putBytes(_p_pjl_file, printed("%llu|%s\n", performanceCounter(), _CtePJL_TRAILER));
  return 0;
}

// ---------------------------------------------------------------------------
// Closing

int JNLManager::writeStat() {
  if (_p_csv_file) return _CteERR_FILE_ALREADY_OPEN;
  if (!(_p_csv_file = openForWriting(_csv_file_path))) return _CteERR_WRITE_STAT;
  JNLStackElement::printHeader(_p_csv_file);
  for (TYPMapCATUnicodeStringPVoidIterator it = _p_stat_list->beginIterator(); !it.end(); it.next()) {
    JNLStackElement* row = static_cast<JNLStackElement*>(it.getObject());
    if (row && !row->is_corvane_time()) row->print(_p_csv_file);
  }
  int rc = std::fclose(_p_csv_file) == 0 ? 0 : _CteERR_WRITE_STAT;
  _p_csv_file = nullptr;
  return rc;
}

int JNLManager::close() {
  int rc = 0;
  // Every file open is ended, whatever the level: a second open at another level
  // leaves the first level's file open.
  const bool xmlLevel = _journal_level == _CteLEVEL_YES || _journal_level == _CteLEVEL_PERF_CSV;
  if (_p_xml_file) {
    // Calls still open at the end (a command stopped on a failure) are closed so
    // that the journal stays well-formed.
    for (; _xml_open_functions > 0; --_xml_open_functions) holdXml(printed("%s\n", _CteFUNCTION_FLAG_OUT));
    holdXml(printed(_CteROOT_FLAG_OUT, xmlName(_file_name.CastToCharPtr()).c_str()));
    holdXml("\r\n");
    writeXmlPending();
    std::fclose(_p_xml_file);
    _p_xml_file = nullptr;
    _xml_fd = -1;
  } else if (xmlLevel) {
    rc = _CteERR_FILE_NOT_OPEN;
  }
  if (_journal_level == _CteLEVEL_PERF_CSV && writeStat() != 0) rc = _CteERR_WRITE_STAT;
  if (_p_pjl_file) {
    writePJLTrailerLine();
    std::fclose(_p_pjl_file);
    _p_pjl_file = nullptr;
  } else if (_journal_level == _CteLEVEL_PERF) {
    rc = _CteERR_FILE_NOT_OPEN;
  }

  for (int i = 0; i < _p_stack->size(); ++i)
    writeSyslogLine((*_p_stack)[i]->get_name() + " : " + "Information - </function> not found");

  if (_p_syslog_file) {
    std::fclose(_p_syslog_file);
    _p_syslog_file = nullptr;
    if (rc != 0 && rc != _CteERR_FILE_ALREADY_OPEN) rc = _CteERR_CLOSE;
  } else {
    rc = _CteERR_CLOSE;
  }

  if (_singleton == this) {
    _singleton = nullptr;
    _instance_level = -1;
  }
  delete this;
  return rc;
}
