/*
 * Holds a counted run of bytes with a zero byte kept behind it, and copies, compares, cuts,
 * replaces and searches it. The size decides everything, so zero bytes inside the content are
 * ordinary data. Constructors, assignment and the editing methods end with one owned heap buffer
 * and its size, which the destructor frees. Searches take inclusive byte positions and a stride,
 * the number of bytes skipped after each compared one, and answer with a byte position or -1.
 * Methods that return a pointer hand a new object or array to the caller.
 */
#include "RQ3CAAToolsString.h"

#include <cstring>

#include "CATUnicodeString.h"

namespace {

// The value an int of -1 takes when passed as unsigned. As a start it means no match in indexOf
// but the last byte in lastIndexOf; as an end it is clamped to the last byte.
const uint32_t kNone = 0xFFFFFFFFu;

// The low 32 bits of a table entry, as a signed shift.
int64_t entry(const uint64_t* table, uint64_t index) {
  // Going through int32_t keeps the sign: an entry of 0x00000001FFFFFFFE reads as -2, not as a
  // huge step. The searches raise any shift below 1 to 1.
  return static_cast<int32_t>(static_cast<uint32_t>(table[index] & 0xFFFFFFFFu));
}

}  // namespace

RQ3CAAToolsString::RQ3CAAToolsString() : _size(0), _buffer(nullptr) { copyFrom(nullptr, 0); }

// Copies the bytes, which stay the caller's. A null pointer or a length of zero or less gives an
// empty string.
RQ3CAAToolsString::RQ3CAAToolsString(const char* bytes, int length) : _size(0), _buffer(nullptr) {
  copyFrom(bytes, bytes && length > 0 ? static_cast<uint32_t>(length) : 0);
}

RQ3CAAToolsString::RQ3CAAToolsString(char* bytes, int length)
    : RQ3CAAToolsString(static_cast<const char*>(bytes), length) {}

// With the length first, the buffer is adopted instead of copied: it must come from new[], since
// the destructor uses delete[], and the caller must not free it. No terminator is written here, so
// the caller supplies it.
RQ3CAAToolsString::RQ3CAAToolsString(int length, char* buffer)
    : _size(buffer && length > 0 ? static_cast<uint32_t>(length) : 0), _buffer(buffer) {
  if (!_buffer) copyFrom(nullptr, 0);
}

RQ3CAAToolsString::RQ3CAAToolsString(const RQ3CAAToolsString& other)
    : CATBaseUnknown(), _size(0), _buffer(nullptr) {
  copyFrom(other._buffer, other._size);
}

RQ3CAAToolsString::~RQ3CAAToolsString() { delete[] _buffer; }

// Allocates and fills the new buffer before freeing the old one, so a failed allocation leaves the
// string as it was and the source bytes may even lie in the old buffer.
void RQ3CAAToolsString::copyFrom(const char* bytes, uint32_t length) {
  char* buffer = new char[static_cast<size_t>(length) + 1];
  if (length > 0) std::memcpy(buffer, bytes, length);
  buffer[length] = 0;
  delete[] _buffer;
  _buffer = buffer;
  _size = length;
}

RQ3CAAToolsString& RQ3CAAToolsString::operator=(const RQ3CAAToolsString& other) {
  if (this != &other) copyFrom(other._buffer, other._size);
  return *this;
}

unsigned char RQ3CAAToolsString::operator==(const RQ3CAAToolsString& other) const {
  return _size == other._size && (_size == 0 || std::memcmp(_buffer, other._buffer, _size) == 0) ? 1 : 0;
}

// Gives 1 for equal and 0 for different, not the negative, zero or positive order of strcmp.
int RQ3CAAToolsString::compare(const RQ3CAAToolsString& other) const { return *this == other; }

char RQ3CAAToolsString::operator[](unsigned int i) const { return static_cast<char>(at(i)); }

unsigned int RQ3CAAToolsString::size() const { return _size; }

// The caller owns the copy and frees it with delete[].
char* RQ3CAAToolsString::get_string() const {
  char* out = new char[static_cast<size_t>(_size) + 1];
  if (_size > 0) std::memcpy(out, _buffer, _size);
  out[_size] = 0;
  return out;
}

// Cuts from..to, both inclusive, and keeps the first byte of each whole group of stride + 1 bytes.
// From 0 to 5 with stride 1 gives end 6, step 2 and count 3: bytes 0, 2 and 4. An incomplete last
// group gives nothing. The caller deletes the result.
RQ3CAAToolsString* RQ3CAAToolsString::subString(unsigned int from, unsigned int to,
                                                unsigned int stride) const {
  auto* out = new RQ3CAAToolsString();
  // A range that holds nothing gives an empty string, not null.
  if (from >= _size || from > to) return out;
  const uint64_t end = to < _size ? static_cast<uint64_t>(to) + 1 : _size;
  const uint64_t step = static_cast<uint64_t>(stride) + 1;
  const uint64_t count = (end - from) / step;
  char* bytes = new char[count + 1];
  if (step == 1)
    std::memcpy(bytes, _buffer + from, count);
  else
    for (uint64_t i = 0; i < count; ++i) bytes[i] = _buffer[from + i * step];
  bytes[count] = 0;
  // The default constructor already gave the result a one-byte buffer, which would leak if it were
  // only overwritten.
  delete[] out->_buffer;
  out->_buffer = bytes;
  out->_size = static_cast<uint32_t>(count);
  return out;
}

void RQ3CAAToolsString::replaceAll(const RQ3CAAToolsString& pattern, const RQ3CAAToolsString& replacement) {
  const uint32_t m = pattern._size;
  if (m == 0 || m > _size) return;
  // First the matches, left to right and never overlapping, then one buffer of the final length.
  uint64_t matches = 0;
  // Each search resumes behind the whole match, so "aa" is found once in "aaa", at 0. The second
  // pass repeats the same walk and therefore meets exactly the matches counted here.
  for (int p = indexOf(pattern, 0, kNone, 0); p >= 0;) {
    ++matches;
    const uint64_t next = static_cast<uint64_t>(p) + m;
    p = next < _size ? indexOf(pattern, static_cast<unsigned int>(next), kNone, 0) : -1;
  }
  if (matches == 0) return;
  // Matches do not overlap, so matches * m never exceeds the size and the subtraction cannot wrap.
  // Replacing "aa" by "b" in "aaa" gives 3 - 2 + 1 = 2, for "ba".
  const uint64_t length = _size - matches * m + matches * replacement._size;
  char* out = new char[length + 1];
  uint64_t written = 0;
  uint64_t kept = 0;  // start of the run not copied yet
  for (int p = indexOf(pattern, 0, kNone, 0); p >= 0;) {
    const uint64_t at = static_cast<uint64_t>(p);
    std::memcpy(out + written, _buffer + kept, at - kept);
    written += at - kept;
    if (replacement._size > 0) std::memcpy(out + written, replacement._buffer, replacement._size);
    written += replacement._size;
    kept = at + m;
    p = kept < _size ? indexOf(pattern, static_cast<unsigned int>(kept), kNone, 0) : -1;
  }
  // The tail behind the last match; its length is zero when the text ends with a match.
  std::memcpy(out + written, _buffer + kept, _size - kept);
  written += _size - kept;
  out[written] = 0;
  // Freed only after the last read, because the pattern or the replacement may be this very
  // string.
  delete[] _buffer;
  _buffer = out;
  _size = static_cast<uint32_t>(written);
}

// The first match of the pattern's bytes wholly inside from..last (inclusive), by the C library's search.
int RQ3CAAToolsString::find(const RQ3CAAToolsString& pattern, uint64_t from, uint64_t last) const {
  // Needs from <= last < _size, otherwise the length wraps; indexOf checks this before calling.
  const void* found = memmem(_buffer + from, last - from + 1, pattern._buffer, pattern._size);
  return found ? static_cast<int>(static_cast<const char*>(found) - _buffer) : -1;
}

// The pattern's bytes are compared with text bytes lying stride + 1 apart, and the start moves by
// the same step, so only from, from + step and so on are tried. The whole span must fit: 3 pattern
// bytes with stride 1 need 6 text bytes up to the end position.
int RQ3CAAToolsString::indexOf(const RQ3CAAToolsString& pattern, unsigned int from, unsigned int to,
                               unsigned int stride) const {
  if (from == kNone || _size == 0) return -1;
  const uint64_t last = to >= _size ? _size - 1 : to;
  const uint64_t m = pattern._size;
  const uint64_t step = static_cast<uint64_t>(stride) + 1;
  // Computed in 64 bits, where the product of two 32-bit sizes cannot overflow.
  const uint64_t span = m * step;
  if (m == 0 || from > last || span > last - from + 1) return -1;
  if (stride == 0) return find(pattern, from, last);
  const unsigned char* x = reinterpret_cast<const unsigned char*>(pattern._buffer);
  for (uint64_t p = from; p + span - 1 <= last; p += step) {
    uint64_t j = 0;
    while (j < m && x[j] == at(p + j * step)) ++j;
    if (j == m) return static_cast<int>(p);
  }
  return -1;
}

// A Boyer-Moore search: the window is compared from its last byte backwards, and the two tables
// tell how far it may jump after a mismatch. The tables must have been built for this pattern,
// with an entry per pattern position and per byte value. Lacking one of them, the plain search
// runs.
int RQ3CAAToolsString::indexOf(const RQ3CAAToolsString& pattern, const uint64_t* goodSuffix,
                               const uint64_t* badCharacter, unsigned int from, unsigned int to,
                               unsigned int stride) const {
  // Without a stride the C library's search finds the same first match.
  if (!goodSuffix || !badCharacter || stride == 0) return indexOf(pattern, from, to, stride);
  const int64_t m = pattern._size;
  if (from == kNone || m == 0) return -1;
  const uint64_t step = static_cast<uint64_t>(stride) + 1;
  const uint64_t span = static_cast<uint64_t>(m) * step;
  uint64_t lastStart;
  if (to >= _size) {
    if (span > _size) return -1;
    // The last start at which the whole span fits: 20 bytes and a span of 6 give 14.
    lastStart = _size - span;
  } else {
    if (span > static_cast<uint64_t>(to) + 1) return -1;
    lastStart = to - span + 1;
  }
  const unsigned char* x = reinterpret_cast<const unsigned char*>(pattern._buffer);
  for (uint64_t p = from; p <= lastStart;) {
    int64_t j = m - 1;
    while (j >= 0 && x[j] == at(p + static_cast<uint64_t>(j) * step)) --j;
    if (j < 0) return static_cast<int>(p);
    const unsigned char c = at(p + static_cast<uint64_t>(j) * step);
    int64_t shift = entry(goodSuffix, static_cast<uint64_t>(j));
    // The character entry counts from the window's end, so it is corrected by the distance to the
    // mismatch. With m = 4, an entry of 4 and a mismatch at j = 2, the shift is 4 - 4 + 1 + 2 = 3,
    // just past the bad byte.
    const int64_t byCharacter = entry(badCharacter, c) - m + 1 + j;
    if (byCharacter > shift) shift = byCharacter;
    if (shift < 1) shift = 1;  // tables that do not advance must not stall the search
    p += static_cast<uint64_t>(shift) * step;
  }
  return -1;
}

// Here from is the latest position the match's last byte may have, while the result is where the
// match starts.
int RQ3CAAToolsString::lastIndexOf(const RQ3CAAToolsString& pattern, unsigned int from) const {
  const uint64_t m = pattern._size;
  if (from == kNone) {
    if (_size == 0) return -1;
    from = _size - 1;
  }
  if (m == 0 || m > _size || from >= _size || from < m - 1) return -1;
  const unsigned char* x = reinterpret_cast<const unsigned char*>(pattern._buffer);
  // The test reads e before the decrement, so the body runs from e = from down to m - 1 and the
  // unsigned counter never passes zero.
  for (uint64_t e = from + 1; e-- >= m;) {
    uint64_t j = m;
    while (j > 0 && x[j - 1] == at(e - (m - j))) --j;
    if (j == 0) return static_cast<int>(e - m + 1);
  }
  return -1;
}

// The mirrored search: the window moves down and is compared from its first byte up. The position
// e is that of the last compared byte, and lowest bounds the start of a match. Moves are multiples
// of the step: two pattern bytes with stride 1 and from 6 try the starts 4, 2 and 0. Without both
// tables each move is one step.
int RQ3CAAToolsString::lastIndexOf(const RQ3CAAToolsString& pattern, const uint64_t* goodSuffix,
                                   const uint64_t* badCharacter, unsigned int from, unsigned int lowest,
                                   unsigned int stride) const {
  const int64_t m = pattern._size;
  if (m == 0 || _size == 0) return -1;
  const int64_t step = static_cast<int64_t>(stride) + 1;
  // A text shorter than the pattern's span holds no match, whichever way it is searched.
  if (m * step > static_cast<int64_t>(_size)) return -1;
  int64_t e = from >= _size ? static_cast<int64_t>(_size) - 1 : from;
  const unsigned char* x = reinterpret_cast<const unsigned char*>(pattern._buffer);
  for (int64_t w = e - (m - 1) * step; w >= 0 && w >= static_cast<int64_t>(lowest); w = e - (m - 1) * step) {
    int64_t j = 0;
    while (j < m && x[j] == at(static_cast<uint64_t>(w + j * step))) ++j;
    if (j == m) return static_cast<int>(w);
    const unsigned char c = at(static_cast<uint64_t>(w + j * step));
    int64_t shift;
    if (goodSuffix && badCharacter) {
      shift = entry(goodSuffix, static_cast<uint64_t>(j));
      const int64_t byCharacter = entry(badCharacter, c) - j;
      if (byCharacter > shift) shift = byCharacter;
      if (shift < 1) shift = 1;
    } else {
      shift = 1;
    }
    e -= shift * step;
  }
  return -1;
}

// When one string begins with the other, the answer is the shorter length: "ab" against "abc"
// gives 2, and equal strings give their size.
int RQ3CAAToolsString::indexOfFirstDifferentChar(const RQ3CAAToolsString& other) const {
  const uint32_t n = _size < other._size ? _size : other._size;
  uint32_t i = 0;
  while (i < n && _buffer[i] == other._buffer[i]) ++i;
  return static_cast<int>(i);
}

RQ3CAAToolsString* RQ3CAAToolsString::fromUTF8toUCS2() const {
  CATUnicodeString text;
  text.BuildFromUTF8(_buffer, _size);
  // The bytes are copied, so the result outlives the local text; the caller deletes it.
  return new RQ3CAAToolsString(text.CastToCharPtr(), text.GetLengthInByte());
}

// Replaces the object behind the pointer, so other pointers to the old one become invalid. A null
// first counts as empty.
void RQ3CAAToolsString::concat(RQ3CAAToolsString*& first, const RQ3CAAToolsString& second) {
  const uint32_t head = first ? first->_size : 0;
  char* bytes = new char[static_cast<size_t>(head) + second._size + 1];
  if (head > 0) std::memcpy(bytes, first->_buffer, head);
  if (second._size > 0) std::memcpy(bytes + head, second._buffer, second._size);
  bytes[head + second._size] = 0;
  // Deleted only after both parts are copied, which lets second be the same object as first.
  delete first;
  first = new RQ3CAAToolsString(static_cast<int>(head + second._size), bytes);
}
