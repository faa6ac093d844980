/*
 * Gives the link scanner bounded reads and searches over a file held in memory, and helpers that
 * avoid repeated work. Bytes takes 64-bit positions, turns them into the 32-bit arguments of the
 * underlying searches and maps each failure to kNone, so a chain of searches can be checked once
 * at its end. NextOccurrence and PatternIndex build on Bytes and reuse earlier answers for scans
 * that ask many times. They and Bytes hold references, so the data must outlive them. The
 * remaining functions convert between string types, compare link lists and guard the reading of
 * linked files.
 */
#include "RQ3CAAToolsLinksScan.h"

#include "RQ3CAAToolsCommon.h"

namespace rq3links {

namespace {

// The highest 32-bit value is taken as "none", so the last usable position is one below it.
const Pos kLastPosition = 0xFFFFFFFEll;

// A search argument: positions that a 32-bit search cannot take become its "none".
unsigned int arg(Pos p) { return p < 0 || p > kLastPosition ? 0xFFFFFFFFu : static_cast<unsigned int>(p); }

Pos result(int p) { return p < 0 ? kNone : p; }

}  // namespace

const Patterns& patterns() {
  static const Patterns built;
  return built;
}

// A single byte is returned as 0 to 255, whatever the byte order. For two bytes 01 02 the result
// is 513 in little-endian order and 258 otherwise.
int32_t Bytes::getInt(Pos at, unsigned int byteCount, bool littleEndian, unsigned int stride) const {
  if (byteCount == 1) return static_cast<int32_t>(byte(at));
  if (byteCount < 2 || byteCount > 4) return 0;
  // Without this, a start of -1 would read a zero first and then real bytes from position 0,
  // giving a mixed number.
  if (at < 0) at = size();  // a position before the data reads as zeros, as past its end
  const Pos step = static_cast<Pos>(stride) + 1;
  uint32_t value = 0;
  for (unsigned int k = 0; k < byteCount; ++k) {
    const uint32_t b = byte(at + static_cast<Pos>(k) * step);
    if (littleEndian)
      value |= b << (8 * k);
    else
      value = (value << 8) | b;
  }
  return static_cast<int32_t>(value);
}

// Guesses the order by taking the smaller positive reading as the likelier count. 05 00 00 00
// reads as 5 or 83886080 and is little-endian; 00 00 00 05 is not. Equal readings, such as four
// zeros, count as big-endian.
bool Bytes::isLittleEndian(Pos at) const {
  const int32_t little = getInt(at, 4, true);
  const int32_t big = getInt(at, 4, false);
  return big < 0 || (little > 0 && little < big);
}

int Bytes::leadingNumber(const RQ3CAAToolsString& text) {
  const unsigned int n = text.size();
  unsigned int i = 0;
  auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  };
  while (i < n && blank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // The limit is one above the largest int so that the smallest int, -2147483648, can still be
    // reached. Capping at each digit also keeps the next multiplication well inside 64 bits.
    if (value > 2147483648ll) value = 2147483648ll;  // saturates instead of wrapping
  }
  if (negative) value = -value;
  if (value > 2147483647ll) value = 2147483647ll;
  return static_cast<int>(value);
}

Pos Bytes::find(const Pattern& pattern, Pos from, Pos to, unsigned int stride) const {
  // A start beyond the 32-bit range must be refused here, because arg would turn it into "none".
  // For the range end that same conversion is wanted, as it means the end of the data.
  if (from < 0 || from > kLastPosition) return kNone;
  return result(pattern.find(_data, arg(from), arg(to), stride));
}

Pos Bytes::findLast(const Pattern& pattern, Pos end, Pos lowest, unsigned int stride) const {
  if (end < 0) return kNone;
  if (lowest < 0) lowest = 0;
  if (lowest > kLastPosition) return kNone;
  return result(pattern.findLast(_data, arg(end), static_cast<unsigned int>(lowest), stride));
}

Pos Bytes::findPlain(const RQ3CAAToolsString& pattern, Pos from, Pos to, unsigned int stride) const {
  if (from < 0 || from > kLastPosition) return kNone;
  return result(_data.indexOf(pattern, arg(from), arg(to), stride));
}

Pos Bytes::findLastPlain(const RQ3CAAToolsString& pattern, Pos end) const {
  if (end < 0) return kNone;
  // An end behind the data is moved to the last byte. Empty data makes it -1, which the next test
  // turns into no match.
  if (end >= size()) end = size() - 1;
  if (end < 0) return kNone;
  return result(_data.lastIndexOf(pattern, arg(end)));
}

bool Bytes::standsAt(const Pattern& pattern, Pos at, unsigned int stride) const {
  return standsAt(pattern.text(), at, stride);
}

bool Bytes::standsAt(const RQ3CAAToolsString& pattern, Pos at, unsigned int stride) const {
  const Pos m = pattern.size();
  const Pos step = static_cast<Pos>(stride) + 1;
  // The whole step of the last character has to lie inside the data: a word of 4 letters with
  // stride 2 needs 12 bytes, including the two behind its last letter. An empty pattern stands
  // nowhere.
  if (at < 0 || m == 0 || at + m * step - 1 >= size()) return false;
  for (Pos j = 0; j < m; ++j)
    if (byte(at + j * step) != static_cast<unsigned char>(pattern[static_cast<unsigned int>(j)]))
      return false;
  return true;
}

RQ3CAAToolsString Bytes::cut(Pos from, Pos to, unsigned int stride) const {
  // Unlike in the searches, an end of kNone does not mean the end of the data here: it lies before
  // the start and gives an empty result.
  if (from < 0 || from >= size() || to < from) return RQ3CAAToolsString();
  RQ3CAAToolsString* piece = _data.subString(arg(from), arg(to), stride);
  RQ3CAAToolsString out(*piece);
  delete piece;
  return out;
}

bool Bytes::zero4(Pos at) const {
  return byte(at) == 0 && byte(at + 1) == 0 && byte(at + 2) == 0 && byte(at + 3) == 0;
}

RQ3CAAToolsString toBytes(const CATUnicodeString& text) {
  return RQ3CAAToolsString(text.CastToCharPtr(), text.GetLengthInByte());
}

CATUnicodeString toText(const RQ3CAAToolsString& bytes) {
  char* raw = bytes.get_string();
  CATUnicodeString text(raw, bytes.size());
  delete[] raw;
  return text;
}

RQ3CAAToolsString fromUTF8(const RQ3CAAToolsString& bytes) {
  RQ3CAAToolsString* converted = bytes.fromUTF8toUCS2();
  RQ3CAAToolsString out(*converted);
  delete converted;
  return out;
}

RQ3CAAToolsString bytesOf(const std::string& text) {
  return RQ3CAAToolsString(text.data(), static_cast<int>(text.size()));
}

std::string keyOf(const RQ3CAAToolsString& bytes) {
  char* raw = bytes.get_string();
  // The length is passed explicitly, so bytes behind a zero byte still count and such values get
  // different keys.
  std::string key(raw, bytes.size());
  delete[] raw;
  return key;
}

// Values already in the list are taken over, and duplicates among them stay in it. Later additions
// must go through add, as values put into the list directly are not known here.
OnceList::OnceList(RQ3CAAToolsStringVector& list) : _list(list) {
  for (int i = 0; i < list.size(); ++i) _held.insert(keyOf(list[i]));
}

bool OnceList::add(const RQ3CAAToolsString& value) {
  if (!_held.insert(keyOf(value)).second) return false;
  _list.add(value);
  return true;
}

NextOccurrence::NextOccurrence(const Bytes& bytes, const RQ3CAAToolsString& word, Pos to, unsigned int stride)
    : _bytes(bytes),
      _word(word),
      _to(to),
      _stride(stride),
      _start(static_cast<size_t>(stride) + 1, kNone),
      _found(static_cast<size_t>(stride) + 1, kNone) {}

Pos NextOccurrence::from(Pos at) {
  if (at < 0) return kNone;
  // With stride 2 there are three grids of positions, and an answer found on one says nothing
  // about the others. With stride 0, a search from 40 that finds 100 also answers a start at 70,
  // while a start at 101 searches again.
  const size_t k = static_cast<size_t>(at % (static_cast<Pos>(_stride) + 1));
  // No match on this grid between the last start and its answer: the answer holds from here too.
  if (_start[k] != kNone && at >= _start[k] && (_found[k] == kNone || at <= _found[k])) return _found[k];
  _start[k] = at;
  _found[k] = _bytes.findPlain(_word, at, _to, _stride);
  return _found[k];
}

namespace {

// Fewer patterns than this are searched one by one: the pass over the range would cost more.
const size_t kIndexedPatterns = 8;
// Eight bytes are what fits into the 64-bit key of the position table.
const unsigned int kLongestIndexed = 8;

}  // namespace

PatternIndex::PatternIndex(const Bytes& bytes, Pos from, Pos to,
                           const std::vector<RQ3CAAToolsString>& patterns)
    : _bytes(bytes), _from(from), _to(to) {
  // Leaving here keeps _length at 0, which sends every later question to the plain search.
  if (patterns.size() < kIndexedPatterns || from < 0 || from > kLastPosition) return;
  // The length most patterns have; the others are searched plainly.
  std::unordered_map<unsigned int, size_t> lengths;
  for (const RQ3CAAToolsString& p : patterns) ++lengths[p.size()];
  size_t most = 0;
  for (const auto& [length, n] : lengths)
    if (length >= 1 && length <= kLongestIndexed && n > most) {
      // When two lengths are equally frequent, whichever the map yields first is taken. The choice
      // affects speed, not the answers for the patterns given.
      most = n;
      _length = length;
    }
  if (_length == 0) return;
  for (const RQ3CAAToolsString& p : patterns)
    if (p.size() == _length) _positions.emplace(packed(p), std::vector<Pos>());
  // The windows lying wholly inside from..last, as the plain search takes them.
  const Pos last = to < 0 || to >= bytes.size() || to > kLastPosition ? bytes.size() - 1 : to;
  // Shifting a 64-bit value by 64 is undefined, so length 8 needs its own case. For length 5 the
  // mask keeps the low 40 bits.
  const uint64_t mask = _length == 8 ? ~0ull : (1ull << (8 * _length)) - 1;
  uint64_t window = 0;
  for (Pos q = from; q <= last; ++q) {
    window = ((window << 8) | bytes.byte(q)) & mask;
    // The window is not full yet. With length 5 and a start of 10, the first complete window ends
    // at 14 and is recorded as position 10.
    if (q - from + 1 < static_cast<Pos>(_length)) continue;
    auto wanted = _positions.find(window);
    if (wanted != _positions.end()) wanted->second.push_back(q - _length + 1);
  }
}

bool PatternIndex::packs(const RQ3CAAToolsString& pattern, unsigned int length) {
  return length != 0 && pattern.size() == length;
}

// The first byte ends up highest, the same order in which the rolling window is built, so equal
// bytes give equal keys. The cast stops bytes from 80 hex up from being sign-extended over the
// earlier ones.
uint64_t PatternIndex::packed(const RQ3CAAToolsString& pattern) {
  uint64_t value = 0;
  for (unsigned int i = 0; i < pattern.size(); ++i)
    value = (value << 8) | static_cast<unsigned char>(pattern[i]);
  return value;
}

// A pattern of the indexed length must be one of those given to the constructor, since other
// windows of that length were not recorded.
bool PatternIndex::occurs(const RQ3CAAToolsString& pattern) const {
  if (!packs(pattern, _length)) return _bytes.findPlain(pattern, _from, _to) != kNone;
  auto found = _positions.find(packed(pattern));
  return found != _positions.end() && !found->second.empty();
}

int PatternIndex::count(const RQ3CAAToolsString& pattern) const {
  int n = 0;
  // An empty pattern would not move the plain search forward, so it has to be answered before the
  // loop.
  if (pattern.size() == 0) return 0;
  if (!packs(pattern, _length)) {
    for (Pos at = _bytes.findPlain(pattern, _from, _to); at != kNone;
         at = _bytes.findPlain(pattern, at + pattern.size(), _to))
      ++n;
    return n;
  }
  auto found = _positions.find(packed(pattern));
  if (found == _positions.end()) return 0;
  // The table also holds overlapping positions. For AA in AAAA it has 0, 1 and 2; after 0 the next
  // free position is 2, so 1 is skipped and the count is 2, as in the plain search.
  Pos free = _from;
  for (Pos at : found->second)
    if (at >= free) {
      ++n;
      free = at + _length;
    }
  return n;
}

bool containsLink(const RQ3CAAToolsLinkVector& links, const RQ3CAAToolsLink& link) {
  for (int i = 0; i < links.size(); ++i)
    if (links[i] == link) return true;
  return false;
}

// The two lists must be different objects, because the size of the source is read again on each
// pass.
void append(RQ3CAAToolsLinkVector& to, const RQ3CAAToolsLinkVector& from) {
  for (int i = 0; i < from.size(); ++i) to.add(from[i]);
}

bool isNetworkOrDevicePath(const RQ3CAAToolsString& path) {
  auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (path.size() >= 2 && separator(path[0]) && separator(path[1])) return true;
  return path.size() >= 4 && separator(path[0]) && path[1] == '?' && path[2] == '?' && separator(path[3]);
}

// Null is returned for a network or device path without touching the file, so callers have to
// expect it.
RQ3CAAToolsString* readLinkedFile(const RQ3CAAToolsString& path) {
  if (isNetworkOrDevicePath(path)) return nullptr;
  RQ3CAAToolsCommon tools;
  return tools.readBinaryFile(toText(path));
}

bool cleanedPropertyBlock(const Bytes& bytes, RQ3CAAToolsString& block) {
  const RQ3CAAToolsString property = bytesOf("CATDocumentProperty");
  const Pos a = bytes.findPlain(property, 0);
  const Pos b = bytes.findPlain(bytesOf("FINJPL"), a);
  if (a == kNone || b == kNone || a >= b) return false;
  // When the two words adjoin, the cut is empty and the result is still true. On false the
  // caller's block is left as it was.
  block = bytes.cut(a + property.size(), b - 1);
  block.replaceAll(bytesOf(std::string("\x3B\x01", 2)), RQ3CAAToolsString());
  return true;
}

int releaseOf(const RQ3CAAToolsString& data) {
  int version = 0, release = 0, servicePack = 0;
  // The cast is needed because getVersion takes a pointer to non-const data. The zeros set above
  // remain the answer when it stores nothing.
  RQ3CAAToolsLinks::getVersion(const_cast<RQ3CAAToolsString*>(&data), version, release, servicePack);
  return release;
}

}  // namespace rq3links
