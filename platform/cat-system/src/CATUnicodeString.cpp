/*
 * Holds a text in a counted heap block in one of two forms: a byte per character when the
 * Windows-1252 code page has them all, otherwise 16-bit units with a lazily made 8-bit copy beside
 * them. An empty text has no block, so a null _rep is an ordinary value throughout. fromUnits
 * chooses the form, and the searches and comparisons rely on its choice: a wide block holds at
 * least one character outside the code page. The public methods check positions and pass the work
 * to CATUnicodeStringAccess, which writes into a block only when its count is 1 and otherwise
 * builds a new one and swaps it in.
 */
#include "CATUnicodeString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "CATStringKernels.h"
#include "WinCodePage.h"
#include "oleauto.h"

// The accented capitals from 0xC0 to 0xDE lie 32 below their small letters, so 0xE9 gives 0xC9.
// 0xF7 is the division sign and is left out. 0xFF has its capital outside that row, at 0x178, and
// the last three letters directly follow theirs. Other characters come back unchanged, 0xDF among
// them.
char16_t CATUnicodeToUpper(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
  if (c == 0xFF) return 0x178;
  if (c == 0x161 || c == 0x153 || c == 0x17E) return static_cast<char16_t>(c - 1);
  return c;
}

// Exact inverse of CATUnicodeToUpper on the letters it maps, with 0xD7, the multiplication sign,
// left out of the row. Compare folds wide texts with it, so a letter added to one function needs
// its partner in the other.
char16_t CATUnicodeToLower(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  if (c == 0x178) return 0xFF;
  if (c == 0x160 || c == 0x152 || c == 0x17D) return static_cast<char16_t>(c + 1);
  return c;
}

namespace {

using catstring::Byte;
using catstring::tables;

// Units below 0x80 and from 0xA0 to 0xFF have the same number in the code page, so they skip the
// lookup. Units 0x80 to 0x9F must go through it, because the bytes of those values stand for other
// characters. False means that the code page lacks the character.
inline bool toByte(char16_t c, Byte& b) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    b = static_cast<Byte>(c);
    return true;
  }
  return win::charToCp1252(c, b);
}

// What castOther returns for a null block, so that callers get a terminated text rather than a
// null pointer.
const char kEmptyText[] = "";

// string_view::rfind over bytes, by memrchr on the word's first byte: the
// library's loop compares the word at every position (paths are split at
// their last separator several times per instance of a model).
size_t rfindBytes(std::string_view text, std::string_view word, size_t from) {
  // Must come before the subtraction below, which would wrap round for a word longer than the
  // text.
  if (word.size() > text.size()) return std::string_view::npos;
  const size_t last = std::min(from, text.size() - word.size());  // the last start that holds the word
  if (word.empty()) return last;
  // end is one past the highest start still to try. A hit at p is at most last, so the memcmp
  // stays inside the text, and after a mismatch end = p drops that start and guarantees progress.
  // In "a/b/c" with word "/" and from = npos, last is 4, the scan covers 5 bytes and the result is
  // 3.
  for (size_t end = last + 1; end > 0;) {
    const void* at = memrchr(text.data(), word[0], end);
    if (!at) return std::string_view::npos;
    const size_t p = static_cast<size_t>(static_cast<const char*>(at) - text.data());
    if (std::memcmp(text.data() + p + 1, word.data() + 1, word.size() - 1) == 0) return p;
    end = p;
  }
  return std::string_view::npos;
}

}  // namespace

// What the operations share, with access to the representation.
struct CATUnicodeStringAccess {
  typedef CATUnicodeString::Rep Rep;
  typedef std::atomic<char*> Narrow;

  // Length and capacity are stored in 32 bits. The bound leaves 64 values spare below the largest,
  // so adding the terminator cannot pass what those fields can express.
  static constexpr size_t kMaxLength = std::numeric_limits<uint32_t>::max() - 64;

  // The byte form starts right behind the header. The wide form has the cache pointer there and
  // its units after it, so the wide flag must be checked before choosing an accessor.
  static Byte* bytes(Rep* r) { return reinterpret_cast<Byte*>(r + 1); }
  static const Byte* bytes(const Rep* r) { return reinterpret_cast<const Byte*>(r + 1); }
  static Narrow* narrow(Rep* r) { return reinterpret_cast<Narrow*>(r + 1); }
  static char16_t* units(Rep* r) {
    return reinterpret_cast<char16_t*>(reinterpret_cast<char*>(r + 1) + sizeof(Narrow));
  }
  static const char16_t* units(const Rep* r) {
    return reinterpret_cast<const char16_t*>(reinterpret_cast<const char*>(r + 1) + sizeof(Narrow));
  }

  static size_t lengthOf(const Rep* r) { return r ? r->length : 0; }
  static bool isWide(const Rep* r) { return r && r->wide; }
  // A count of 1 means that the asking string is the sole holder and may write in place. The block
  // must not be null here, unlike in the two tests above.
  static bool unshared(const Rep* r) { return r->refs.load(std::memory_order_acquire) == 1; }

  // Returns a block with a count of 1 and its terminator written, but the characters and the
  // noZero flag are left to the caller. Five characters take 6 bytes after the header in the byte
  // form, and the cache pointer plus 12 bytes in the wide form.
  static Rep* allocate(size_t length, size_t capacity, bool wide) {
    if (length > kMaxLength) throw std::length_error("CATUnicodeString: text too long");
    if (capacity < length) capacity = length;
    // appendBytes may ask for twice the old capacity, which can exceed the limit. Cutting it back
    // cannot go below length, which has passed the same limit above.
    if (capacity > kMaxLength) capacity = kMaxLength;
    size_t size = sizeof(Rep) + (wide ? sizeof(Narrow) + (capacity + 1) * sizeof(char16_t) : capacity + 1);
    void* block = ::operator new(size);
    Rep* r = static_cast<Rep*>(block);
    new (&r->refs) std::atomic<uint32_t>(1);
    r->length = static_cast<uint32_t>(length);
    r->capacity = static_cast<uint32_t>(capacity);
    r->wide = wide ? 1 : 0;
    // The cautious value: 1 promises that the text holds no zero character, while 0 says that it
    // may hold one.
    r->noZero = 0;
    if (wide) {
      new (narrow(r)) Narrow(nullptr);
      units(r)[length] = 0;
    } else {
      bytes(r)[length] = 0;
    }
    return r;
  }

  // Frees the 8-bit copy that castOther stored in a wide block, so a pointer it returned lasts no
  // longer than the block. The copy may still be null, which delete[] accepts.
  static void destroy(Rep* r) noexcept {
    if (r->wide) {
      char* cache = narrow(r)->load(std::memory_order_acquire);
      delete[] cache;
      narrow(r)->~Narrow();
    }
    ::operator delete(static_cast<void*>(r));
  }

  // A byte-form block of those bytes (null for none).
  static Rep* fromBytes(const Byte* p, size_t n, int noZero = -1) {
    // No block for no bytes: this keeps a null _rep as the one form of the empty text, which
    // Compare and equal depend on.
    if (!n) return nullptr;
    Rep* r = allocate(n, n, false);
    std::memcpy(bytes(r), p, n);
    // A caller that knows the answer passes 0 or 1 and saves the scan; the default of -1 asks for
    // it.
    r->noZero = static_cast<uint8_t>(noZero >= 0 ? noZero : std::memchr(p, 0, n) == nullptr);
    return r;
  }

  // The block of those units, in the byte form when the code page holds them all.
  static Rep* fromUnits(const char16_t* p, size_t n) {
    if (!n) return nullptr;
    bool fits = true;
    bool zero = false;
    Byte b;
    // Checks all units before anything is allocated, and stops at the first that the code page
    // lacks. The zero flag is therefore complete only when fits stays true.
    for (size_t i = 0; i < n; ++i) {
      if (!p[i]) zero = true;
      if (!toByte(p[i], b)) {
        fits = false;
        break;
      }
    }
    if (fits) {
      Rep* r = allocate(n, n, false);
      Byte* out = bytes(r);
      for (size_t i = 0; i < n; ++i) toByte(p[i], out[i]);
      r->noZero = zero ? 0 : 1;
      return r;
    }
    Rep* r = allocate(n, n, true);
    std::memcpy(units(r), p, n * sizeof(char16_t));
    // Scanned afresh because the loop above may have stopped before reaching a zero.
    r->noZero = std::find(p, p + n, char16_t(0)) == p + n ? 1 : 0;
    return r;
  }

  // Returns a copy independent of the block, so callers may change it and then replace the block
  // it came from.
  static std::u16string wideOf(const Rep* r) {
    if (!r) return std::u16string();
    if (r->wide) return std::u16string(units(r), r->length);
    std::u16string out(r->length, u'\0');
    const Byte* p = bytes(r);
    const char16_t* toChar = tables().toChar;
    for (size_t i = 0; i < r->length; ++i) out[i] = toChar[p[i]];
    return out;
  }

  // Reads either form as a 16-bit unit. The block must exist and i must be below its length;
  // neither is checked here.
  static char16_t unitAt(const Rep* r, size_t i) {
    return r->wide ? units(r)[i] : tables().toChar[bytes(r)[i]];
  }

  // Views the block without holding it, and must be used on the byte form only. The view ends with
  // the block, so it has to be finished with before reset.
  static std::string_view byteView(const Rep* r) {  // r may be null
    return r ? std::string_view(reinterpret_cast<const char*>(bytes(r)), r->length) : std::string_view();
  }
  static std::u16string_view unitView(const Rep* r) { return std::u16string_view(units(r), r->length); }

  // Takes over the count that r already carries. The old block is let go last, after the new one
  // is in place, so callers can build r from the old text and then call this.
  static void reset(CATUnicodeString& s, Rep* r) noexcept {
    Rep* old = s._rep;
    s._rep = r;
    if (old) CATUnicodeString::drop(old);
  }
  static void setUnits(CATUnicodeString& s, const std::u16string& text) {
    reset(s, fromUnits(text.data(), text.size()));
  }

  // Appends bytes to a byte-form text (or to the empty text) in place when it
  // is unshared and has room; the bytes may lie inside the text itself.
  static void appendBytes(CATUnicodeString& s, const Byte* p, size_t n, bool noZero) {
    if (!n) return;
    Rep* r = s._rep;
    if (!r) {
      s._rep = fromBytes(p, n, noZero ? 1 : 0);
      return;
    }
    size_t length = r->length;
    // Written as a subtraction so that the test itself cannot overflow; length is at most
    // kMaxLength in every block.
    if (n > kMaxLength - length) throw std::length_error("CATUnicodeString: text too long");
    size_t total = length + n;
    if (unshared(r) && r->capacity >= total) {
      // Even when p points at this text, the source ends at or before the old length and the
      // target begins there, so the two do not overlap. The terminator is written after the copy
      // because it moves.
      std::memcpy(bytes(r) + length, p, n);
      bytes(r)[total] = 0;
      r->length = static_cast<uint32_t>(total);
      r->noZero = static_cast<uint8_t>(r->noZero && noZero);
      return;
    }
    // A text that grows by appends gets room ahead; a shared one is being copied: no more than it needs.
    size_t room = unshared(r) ? std::max(total, static_cast<size_t>(r->capacity) * 2) : total;
    // With length and capacity 10 in an unshared block, appending 3 bytes gives total 13 and room
    // 20, so the next 7 bytes go in without an allocation. Doubling keeps the copying cost of many
    // small appends proportional to the final length.
    Rep* grown = allocate(total, room, false);
    std::memcpy(bytes(grown), bytes(r), length);
    std::memcpy(bytes(grown) + length, p, n);
    grown->noZero = static_cast<uint8_t>(r->noZero && noZero);
    reset(s, grown);
  }

  // Two byte-form parts in a new block of exactly their size.
  static CATUnicodeString joined(const Byte* a, size_t na, bool aNoZero, const Byte* b, size_t nb,
                                 bool bNoZero) {
    CATUnicodeString r;
    if (na + nb == 0) return r;
    Rep* rep = allocate(na + nb, na + nb, false);
    // An empty part may come with a null pointer, as operator+ passes for a null block, so its
    // copy is skipped rather than made with size 0.
    if (na) std::memcpy(bytes(rep), a, na);
    if (nb) std::memcpy(bytes(rep) + na, b, nb);
    rep->noZero = static_cast<uint8_t>(aNoZero && bNoZero);
    r._rep = rep;
    return r;
  }

  // Case folding: in place when unshared.
  static void fold(CATUnicodeString& s, bool toUpper) {
    Rep* r = s._rep;
    if (!r) return;
    // A wide text is rebuilt, not changed in place, even when unshared: its block may already
    // carry an 8-bit copy in the old case, and a new block starts without one.
    if (r->wide) {
      std::u16string text = wideOf(r);
      for (char16_t& c : text) c = toUpper ? CATUnicodeToUpper(c) : CATUnicodeToLower(c);
      setUnits(s, text);
      return;
    }
    // Other strings may hold this block, so the bytes are copied first and only the copy is
    // folded. Folding turns no byte into zero, so the flag is carried over as it is.
    if (!unshared(r)) {
      Rep* copy = fromBytes(bytes(r), r->length, r->noZero);
      reset(s, copy);
      r = copy;
    }
    catstring::foldBytes(bytes(r), r->length, toUpper);
  }

  // The text with [pos, pos + count) replaced (positions already checked).
  static void replace(CATUnicodeString& s, size_t pos, size_t count, const Rep* with) {
    Rep* r = s._rep;
    size_t length = lengthOf(r);
    // A null block counts as byte form on either side, so an empty replacement or an empty text
    // takes this path too unless the other one is wide.
    if (!isWide(r) && !isWide(with)) {
      size_t n = lengthOf(with);
      if (!count && !n) return;
      size_t total = length - count + n;
      if (!total) {
        reset(s, nullptr);
        return;
      }
      // The result is assembled from three pieces while the old block is still held: the head up
      // to pos, the new text, and the tail from pos + count. Replacing 2 bytes at 1 in "abcd" by
      // "xyz" gives total 4 - 2 + 3 = 5 and "axyzd".
      Rep* out = allocate(total, total, false);
      if (pos) std::memcpy(bytes(out), bytes(r), pos);
      if (n) std::memcpy(bytes(out) + pos, bytes(with), n);
      if (length - pos - count)
        std::memcpy(bytes(out) + pos + n, bytes(r) + pos + count, length - pos - count);
      bool withNoZero = !with || with->noZero;
      // Two zero-free parts give a zero-free result without a scan. Otherwise the bytes are
      // searched, since the range taken out may have held the only zero.
      out->noZero = static_cast<uint8_t>(
          (r ? r->noZero : 1) && withNoZero ? 1 : std::memchr(bytes(out), 0, total) == nullptr);
      reset(s, out);
      return;
    }
    // Both texts are copied out before the block is replaced, so with may belong to the same
    // string. Going through setUnits returns the text to the byte form when its last character
    // outside the code page is removed.
    std::u16string text = wideOf(r);
    text.replace(pos, count, wideOf(with));
    setUnits(s, text);
  }
};

typedef CATUnicodeStringAccess Access;

// ---------------------------------------------------------------------------
// Life cycle

void CATUnicodeString::destroy(Rep* rep) noexcept { Access::destroy(rep); }

// strlen stops at the first zero, so the flag can be given as 1 without a scan. A null text leaves
// the string empty.
CATUnicodeString::CATUnicodeString(const char* text) {
  if (text) _rep = Access::fromBytes(reinterpret_cast<const Byte*>(text), std::strlen(text), 1);
}

// The count decides the length, so zeros inside the text are kept, and fromBytes has to scan for
// them.
CATUnicodeString::CATUnicodeString(const char* text, size_t byteCount) {
  if (text) _rep = Access::fromBytes(reinterpret_cast<const Byte*>(text), byteCount);
}

CATUnicodeString::CATUnicodeString(char c, size_t count) {
  if (!count) return;
  _rep = Access::allocate(count, count, false);
  std::memset(Access::bytes(_rep), static_cast<Byte>(c), count);
  _rep->noZero = c != 0;
}

// The new block is built before reset lets go of the old one, so text may point into this string's
// own characters.
CATUnicodeString& CATUnicodeString::operator=(const char* text) {
  Access::reset(
      *this, text ? Access::fromBytes(reinterpret_cast<const Byte*>(text), std::strlen(text), 1) : nullptr);
  return *this;
}

// ---------------------------------------------------------------------------
// Conversions

const char* CATUnicodeString::castOther() const {
  // A byte-form text is returned directly from its block, which is already terminated. A wide one
  // is converted once, with '?' for each character the code page lacks, and the copy is stored in
  // the block for later calls. The pointer belongs to the block and must not be freed by the
  // caller.
  if (!_rep) return kEmptyText;
  if (!_rep->wide) return reinterpret_cast<const char*>(Access::bytes(_rep));
  Access::Narrow* cache = Access::narrow(_rep);
  char* text = cache->load(std::memory_order_acquire);
  if (text) return text;
  // Copies in several threads may convert at once: the first conversion stored stays.
  char* made = new char[_rep->length + 1];
  const char16_t* units = Access::units(_rep);
  for (size_t i = 0; i < _rep->length; ++i) {
    Byte b;
    made[i] = toByte(units[i], b) ? static_cast<char>(b) : '?';
  }
  made[_rep->length] = '\0';
  // When another thread stored its copy first, the exchange puts that pointer into text. This
  // thread then deletes its own and returns the stored one, so all callers see the same pointer.
  if (cache->compare_exchange_strong(text, made, std::memory_order_acq_rel, std::memory_order_acquire))
    return made;
  delete[] made;
  return text;
}

// The caller provides room for the text and a terminator, at most the length plus 1 bytes. The
// 8-bit copy of a wide text has one byte per unit, so the block's length is right for both forms.
void CATUnicodeString::ConvertToChar(char* out) const {
  if (!out) return;
  const char* s = CastToCharPtr();
  // The text ends at its first zero character, as a C text does.
  size_t n = _rep && _rep->noZero ? _rep->length : std::strlen(s);
  std::memcpy(out, s, n);
  out[n] = '\0';
}

void CATUnicodeString::BuildFromChar(const char* text) { *this = text; }

void CATUnicodeString::BuildFromUTF8(const char* text, size_t byteCount) {
  if (!text || !byteCount) {
    Access::reset(*this, nullptr);
    return;
  }
  // ASCII, the common case, is its own 8-bit form.
  const Byte* p = reinterpret_cast<const Byte*>(text);
  // One scan answers both questions: whether a byte above 0x7F calls for decoding, and whether the
  // text holds a zero.
  unsigned flags = catstring::classifyAscii(p, byteCount);
  if (!(flags & catstring::kHigh)) {
    Access::reset(*this, Access::fromBytes(p, byteCount, (flags & catstring::kZero) ? 0 : 1));
    return;
  }
  Access::setUnits(*this, win::utf8ToUtf16(std::string(text, byteCount)));
}

std::string CATUnicodeString::ConvertToUTF8() const {
  if (!_rep) return std::string();
  if (_rep->wide) return win::utf16ToUtf8(std::u16string(Access::units(_rep), _rep->length));
  const Byte* p = Access::bytes(_rep);
  size_t n = _rep->length;
  if (!(catstring::classifyAscii(p, n) & catstring::kHigh))
    return std::string(reinterpret_cast<const char*>(p), n);
  // Code page characters lie below 0x10000, so three bytes are the most that one needs. U+00E9
  // takes two, C3 A9, and U+20AC takes three, E2 82 AC.
  std::string out;
  out.reserve(n * 3);
  const char16_t* toChar = tables().toChar;
  for (size_t i = 0; i < n; ++i) {
    char16_t c = toChar[p[i]];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Call it with a null out to learn the size first. *byteCount leaves out the terminator, which is
// written too, so out needs one byte more than the count reported.
void CATUnicodeString::ConvertToUTF8(char* out, size_t* byteCount) const {
  std::string u = ConvertToUTF8();
  if (out) std::memcpy(out, u.c_str(), u.size() + 1);
  if (byteCount) *byteCount = u.size();
}

void CATUnicodeString::BuildFromWChar(const WCHAR* text) {
  if (!text) {
    Access::reset(*this, nullptr);
    return;
  }
  size_t n = 0;
  while (text[n]) ++n;
  Access::reset(*this, Access::fromUnits(text, n));
}

// The caller provides length + 1 units. Zeros inside the text are copied like other characters,
// unlike in ConvertToChar, which stops at the first.
void CATUnicodeString::ConvertToWChar(WCHAR* out) const {
  if (!out) return;
  size_t n = Access::lengthOf(_rep);
  for (size_t i = 0; i < n; ++i) out[i] = Access::unitAt(_rep, i);
  out[n] = 0;
}

std::u16string CATUnicodeString::GetText16() const { return Access::wideOf(_rep); }

void CATUnicodeString::SetText16(const std::u16string& text) { Access::setUnits(*this, text); }

void CATUnicodeString::BuildFromBSTR(const CATBSTR& text) {
  // The length, not a terminator: a BSTR may hold zeros.
  SetText16(text ? std::u16string(text, SysStringLen(text)) : std::u16string());
}

// The caller owns the string returned and frees it with SysFreeString. The former value of *text
// is overwritten without being freed.
void CATUnicodeString::ConvertToBSTR(CATBSTR* text) const {
  if (!text) return;
  const std::u16string units = GetText16();
  *text = SysAllocStringLen(units.data(), static_cast<UINT>(units.size()));
}

namespace {
// snprintf returns the length it needed without the terminator, so 63 characters still fit the
// stack buffer, while 64 take the second path with a buffer of 65. A null format or a formatting
// error returns 0 and leaves s as it was.
template <typename T>
int buildNum(CATUnicodeString& s, T value, const char* format) {
  if (!format) return 0;
  char small[64];
  int n = std::snprintf(small, sizeof small, format, value);
  if (n < 0) return 0;
  if (static_cast<size_t>(n) < sizeof small) {
    s = small;
    return 1;
  }
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::snprintf(buf.data(), buf.size(), format, value);
  s = buf.data();
  return 1;
}
// Returns what sscanf does: 1 when the value was read, 0 when the text does not match, and EOF,
// which is negative, when the text is empty. Callers should therefore test for 1 rather than for
// non-zero.
template <typename T>
int convertNum(const CATUnicodeString& s, T* value, const char* format) {
  if (!value || !format) return 0;
  return std::sscanf(s.CastToCharPtr(), format, value);
}
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// The overload fixes the type handed to snprintf or sscanf, and the format must name the same one,
// such as %ld for long. The compiler's check for formats that are not literals is switched off
// around these methods.
int CATUnicodeString::BuildFromNum(int v, const char* f) { return buildNum(*this, v, f); }
int CATUnicodeString::BuildFromNum(unsigned int v, const char* f) { return buildNum(*this, v, f); }
int CATUnicodeString::BuildFromNum(long v, const char* f) { return buildNum(*this, v, f); }
int CATUnicodeString::BuildFromNum(unsigned long v, const char* f) { return buildNum(*this, v, f); }
int CATUnicodeString::BuildFromNum(long long v, const char* f) { return buildNum(*this, v, f); }
int CATUnicodeString::BuildFromNum(double v, const char* f) { return buildNum(*this, v, f); }
int CATUnicodeString::BuildFromNum(long double v, const char* f) { return buildNum(*this, v, f); }
int CATUnicodeString::ConvertToNum(int* v, const char* f) const { return convertNum(*this, v, f); }
int CATUnicodeString::ConvertToNum(unsigned int* v, const char* f) const { return convertNum(*this, v, f); }
int CATUnicodeString::ConvertToNum(long* v, const char* f) const { return convertNum(*this, v, f); }
int CATUnicodeString::ConvertToNum(double* v, const char* f) const { return convertNum(*this, v, f); }
int CATUnicodeString::ConvertToNum(float* v, const char* f) const { return convertNum(*this, v, f); }
#pragma GCC diagnostic pop

// ---------------------------------------------------------------------------
// Parts, searches and changes

CATUnicodeString CATUnicodeString::SubString(int pos, int length) const {
  int size = GetLengthInChar();
  // A negative start moves to 0 without shortening the length, so SubString(-2, 3) of "abcde" is
  // "abc".
  if (pos < 0) pos = 0;
  if (pos >= size || length <= 0) return CATUnicodeString();
  // Compares with size - pos because pos + length could overflow an int. With size 5, pos 3 and a
  // huge length, 2 characters remain.
  if (length > size - pos) length = size - pos;
  if (pos == 0 && length == size) return *this;
  size_t at = static_cast<size_t>(pos), n = static_cast<size_t>(length);
  // Part of a wide text may fit the code page entirely, so the form is chosen again. In the byte
  // form a part of a zero-free text is zero-free, and any other part is scanned.
  if (_rep->wide) return CATUnicodeString(Access::fromUnits(Access::units(_rep) + at, n));
  return CATUnicodeString(Access::fromBytes(Access::bytes(_rep) + at, n, _rep->noZero ? 1 : -1));
}

int CATUnicodeString::SearchSubString(const CATUnicodeString& sub, int pos, CATSearchMode mode) const {
  int size = GetLengthInChar();
  size_t from;
  if (mode == CATSearchModeBackward) {
    // Backwards, pos is the highest start allowed, and a position outside the text means from the
    // end. In "a/b/c", a search for "/" from 2 finds 1. Forwards, a start equal to the size is
    // accepted, but only an empty word is found there.
    from = (pos < 0 || pos >= size) ? std::string_view::npos : static_cast<size_t>(pos);
  } else {
    if (pos < 0) pos = 0;
    if (pos > size) return -1;
    from = static_cast<size_t>(pos);
  }
  size_t found;
  if (!Access::isWide(_rep) && !Access::isWide(sub._rep)) {
    std::string_view text = Access::byteView(_rep), word = Access::byteView(sub._rep);
    found = mode == CATSearchModeBackward ? rfindBytes(text, word, from) : text.find(word, from);
  } else if (!Access::isWide(_rep)) {
    // A text of the byte form holds no character outside the code page.
    return -1;
  } else {
    std::u16string word = sub.GetText16();
    std::u16string_view text = Access::unitView(_rep);
    found = mode == CATSearchModeBackward ? text.rfind(word, from) : text.find(word, from);
  }
  return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

CATUnicodeString& CATUnicodeString::ReplaceSubString(int pos, int length, const CATUnicodeString& with) {
  int size = GetLengthInChar();
  // A start outside the text changes nothing, whereas pos equal to the size is allowed and
  // appends.
  if (pos < 0 || pos > size) return *this;
  if (length < 0) length = 0;
  if (length > size - pos) length = size - pos;
  CATUnicodeString kept(with);  // with may be this very string
  Access::replace(*this, static_cast<size_t>(pos), static_cast<size_t>(length), kept._rep);
  return *this;
}

int CATUnicodeString::ReplaceSubString(const CATUnicodeString& old, const CATUnicodeString& with) {
  // An empty old would be found at 0, so it is refused. The result is where the first match began,
  // or -1 with the text unchanged.
  if (!old._rep) return -1;
  int pos = SearchSubString(old);
  // The length of old is read before the call changes this text, so old may be this very string.
  if (pos >= 0) ReplaceSubString(pos, old.GetLengthInChar(), with);
  return pos;
}

int CATUnicodeString::ReplaceAll(const CATUnicodeString& old, const CATUnicodeString& with) {
  if (!old._rep || !_rep) return 0;
  const CATUnicodeString oldText(old), withText(with);  // either may be this very string
  if (!_rep->wide && !oldText._rep->wide && !Access::isWide(withText._rep)) {
    // Each search resumes after the text put in, that is after the match in
    // the original text: one pass over it.
    std::string_view text = Access::byteView(_rep), word = Access::byteView(oldText._rep);
    std::string_view put = Access::byteView(withText._rep);
    // Where the matches start, then the new text in one block of its size.
    size_t first[32];
    // The first 32 positions stay on the stack, and the vector allocates only for texts with more
    // matches.
    std::vector<size_t> more;
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + word.size())) {
      if (count < 32)
        first[count] = at;
      else
        more.push_back(at);
      ++count;
    }
    if (!count) return 0;
    // Replacing "-" by "::" in "a-b-c" gives 5 - 2 * 1 + 2 * 2 = 7. The matches do not overlap, so
    // the subtraction cannot go below zero.
    size_t total = text.size() - count * word.size() + count * put.size();
    Rep* out = total ? Access::allocate(total, total, false) : nullptr;
    Byte* to = out ? Access::bytes(out) : nullptr;
    // done marks the end of the original text already dealt with. Each round copies the gap before
    // a match, then the new text, and moves done past the match. When total is 0 the gaps and the
    // new text are all empty, so the null to is not written through.
    size_t done = 0;
    for (size_t k = 0; k < count; ++k) {
      size_t at = k < 32 ? first[k] : more[k - 32];
      if (at > done) std::memcpy(to, text.data() + done, at - done);
      to += at - done;
      if (!put.empty()) std::memcpy(to, put.data(), put.size());
      to += put.size();
      done = at + word.size();
    }
    if (text.size() > done) std::memcpy(to, text.data() + done, text.size() - done);
    // May stay 0 although the zeros were replaced. That costs ConvertToChar a strlen but does not
    // change its result.
    if (out) out->noZero = static_cast<uint8_t>(_rep->noZero && (!withText._rep || withText._rep->noZero));
    Access::reset(*this, out);
    return static_cast<int>(count);
  }
  if (!_rep->wide && oldText._rep->wide) return 0;
  std::u16string text = GetText16();
  const std::u16string word = oldText.GetText16(), put = withText.GetText16();
  int count = 0;
  size_t pos = 0;
  // Skipping the text just put in keeps it from being searched, so replacing "a" by "aa" ends. An
  // unmatched word leaves the block untouched.
  while ((pos = text.find(word, pos)) != std::u16string::npos) {
    text.replace(pos, word.size(), put);
    pos += put.size();
    ++count;
  }
  if (count) Access::setUnits(*this, text);
  return count;
}

// Clamps the position where ReplaceSubString would ignore it: Insert(99, "x") on "abc" gives
// "abcx".
CATUnicodeString& CATUnicodeString::Insert(int pos, const CATUnicodeString& text) {
  int size = GetLengthInChar();
  if (pos < 0) pos = 0;
  if (pos > size) pos = size;
  CATUnicodeString kept(text);
  Access::replace(*this, static_cast<size_t>(pos), 0, kept._rep);
  return *this;
}

// Follows the range rules of ReplaceSubString: a start outside the text or a length of 0 or less
// removes nothing, and a length that is too long stops at the end.
CATUnicodeString& CATUnicodeString::Remove(int pos, int length) {
  return ReplaceSubString(pos, length, CATUnicodeString());
}

CATUnicodeString& CATUnicodeString::Append(const CATUnicodeString& text) {
  if (!text._rep) return *this;
  if (!_rep) return *this = text;
  if (!_rep->wide && !text._rep->wide) {
    // No count taken on the text: appendBytes copies its bytes before it lets
    // go of this string's block, so appending a text to itself is safe.
    Access::appendBytes(*this, Access::bytes(text._rep), text._rep->length, text._rep->noZero);
    return *this;
  }
  Access::replace(*this, _rep->length, 0, text._rep);
  return *this;
}

CATUnicodeString& CATUnicodeString::operator+=(const char* text) {
  if (!text || !*text) return *this;
  size_t n = std::strlen(text);
  if (!Access::isWide(_rep)) {
    // text may point into this string, since appendBytes copies before it gives up the old block.
    // strlen has excluded zeros, hence the true.
    Access::appendBytes(*this, reinterpret_cast<const Byte*>(text), n, true);
    return *this;
  }
  return Append(CATUnicodeString(text, n));
}

CATUnicodeString CATUnicodeString::Strip(CATStripMode mode, char c) const {
  if (!_rep) return CATUnicodeString();
  // Going through Byte keeps the value within 0 to 0xFF where char is signed; '\xA0' would
  // otherwise widen to 0xFFA0 and match nothing.
  char16_t ch = static_cast<Byte>(c);
  // [b, e) is the part kept. With spaces stripped from both ends of "  ab ", b stops at 2 and e at
  // 4. The trailing loop cannot pass b, so a text made wholly of c ends with an empty range.
  size_t b = 0, e = _rep->length;
  bool leading = mode == CATStripModeLeading || mode == CATStripModeBoth;
  bool trailing = mode == CATStripModeTrailing || mode == CATStripModeBoth;
  if (!_rep->wide) {
    Byte byte;
    // A character outside the code page cannot be in a text of the byte form.
    if (!toByte(ch, byte)) return *this;
    const Byte* p = Access::bytes(_rep);
    if (leading)
      while (b < e && p[b] == byte) ++b;
    if (trailing)
      while (e > b && p[e - 1] == byte) --e;
  } else {
    const char16_t* p = Access::units(_rep);
    if (leading)
      while (b < e && p[b] == ch) ++b;
    if (trailing)
      while (e > b && p[e - 1] == ch) --e;
  }
  return SubString(static_cast<int>(b), static_cast<int>(e - b));
}

void CATUnicodeString::Resize(int length, char fill) {
  // A negative length counts as 0. Shrinking goes through SubString, which makes the result empty
  // or narrows a wide text where it can; growing adds fill at the end.
  size_t target = length < 0 ? 0 : static_cast<size_t>(length);
  size_t size = Access::lengthOf(_rep);
  if (target <= size) {
    if (target < size) *this = SubString(0, static_cast<int>(target));
    return;
  }
  char16_t ch = static_cast<Byte>(fill);
  Byte byte;
  // Only when both the text and the fill fit the byte form can appendBytes be used. Otherwise the
  // text is rebuilt from units and setUnits chooses the form.
  if (!Access::isWide(_rep) && toByte(ch, byte)) {
    std::string more(target - size, static_cast<char>(byte));
    Access::appendBytes(*this, reinterpret_cast<const Byte*>(more.data()), more.size(), byte != 0);
    return;
  }
  std::u16string text = GetText16();
  text.resize(target, ch);
  Access::setUnits(*this, text);
}

void CATUnicodeString::ToUpper() { Access::fold(*this, true); }

void CATUnicodeString::ToLower() { Access::fold(*this, false); }

// ---------------------------------------------------------------------------
// Comparisons

int CATUnicodeString::Compare(const CATUnicodeString& other) const {
  // The same block, or two empty texts, needs no reading. The wide branch shows the scale: 2 for
  // identical, 1 for alike once folded, 0 for different. For bytes the value comes from
  // foldCompare.
  if (_rep == other._rep) return 2;
  size_t n = Access::lengthOf(_rep);
  // Folding maps one character to one character, so texts of different lengths cannot match.
  if (n != Access::lengthOf(other._rep)) return 0;
  // Both texts are non-empty from here. Folding keeps a character inside or
  // outside the code page, so texts of the two forms never fold alike.
  if (_rep->wide != other._rep->wide) return 0;
  if (!_rep->wide) {
    const Byte* a = Access::bytes(_rep);
    const Byte* b = Access::bytes(other._rep);
    // A short text is compared in one go; a long one first as plain bytes.
    if (n > 32 && std::memcmp(a, b, n) == 0) return 2;
    return catstring::foldCompare(a, b, n);
  }
  const char16_t* a = Access::units(_rep);
  const char16_t* b = Access::units(other._rep);
  if (std::memcmp(a, b, n * sizeof(char16_t)) == 0) return 2;
  for (size_t i = 0; i < n; ++i)
    if (CATUnicodeToLower(a[i]) != CATUnicodeToLower(b[i])) return 0;
  return 1;
}

// Returns 0 outside the text, which a caller cannot tell from a zero character held inside it.
char16_t CATUnicodeString::GetChar(int pos) const {
  if (pos < 0 || pos >= GetLengthInChar()) return 0;
  return Access::unitAt(_rep, static_cast<size_t>(pos));
}

bool CATUnicodeString::equal(const Rep* a, const char* b) {
  // An 8-bit text always reads in the byte form.
  if (!b || !*b) return !a;
  if (!a || a->wide) return false;
  size_t n = std::strlen(b);
  // Comparing lengths first bounds the memcmp and rejects a text with a zero inside: one of length
  // 4 differs from a C text whose strlen is 2, even if those 2 bytes agree.
  return n == a->length && std::memcmp(Access::bytes(a), b, n) == 0;
}

bool CATUnicodeString::less(const Rep* a, const Rep* b) {
  size_t na = Access::lengthOf(a), nb = Access::lengthOf(b);
  size_t n = std::min(na, nb);
  if (!Access::isWide(a) && !Access::isWide(b)) {
    // The test on n keeps a null block from being read. A result of n means no difference in the
    // common part, and then the shorter text comes first.
    size_t i = n ? catstring::firstDifference(Access::bytes(a), Access::bytes(b), n) : 0;
    if (i == n) return na < nb;
    // Outside 0x80 to 0x9F a byte equals its character's number, so bytes can be compared
    // directly. Byte 0x80 stands for U+20AC and must sort after 0xE9, though it is the smaller
    // byte.
    Byte x = Access::bytes(a)[i], y = Access::bytes(b)[i];
    // Bytes 0x80..0x9F stand for characters above the others: they order by character.
    if ((x & 0xE0) == 0x80 || (y & 0xE0) == 0x80) return tables().toChar[x] < tables().toChar[y];
    return x < y;
  }
  // Reads both forms as characters, which gives the same order as the byte path. Sorted containers
  // need that agreement when they mix the two forms.
  size_t i = 0;
  while (i < n && Access::unitAt(a, i) == Access::unitAt(b, i)) ++i;
  if (i < n) return Access::unitAt(a, i) < Access::unitAt(b, i);
  return na < nb;
}

// ---------------------------------------------------------------------------
// Concatenation

CATUnicodeString operator+(const CATUnicodeString& a, const CATUnicodeString& b) {
  if (!b._rep) return a;
  if (!a._rep) return b;
  // Append on a copy rebuilds the text from units. Two byte-form texts go to joined instead, which
  // fills a single block of the exact size.
  if (a._rep->wide || b._rep->wide) {
    CATUnicodeString r(a);
    r.Append(b);
    return r;
  }
  return Access::joined(Access::bytes(a._rep), a._rep->length, a._rep->noZero, Access::bytes(b._rep),
                        b._rep->length, b._rep->noZero);
}

CATUnicodeString operator+(const CATUnicodeString& a, const char* b) {
  if (!b || !*b) return a;
  // A temporary string is made only for a wide text; otherwise the C text is copied straight into
  // the result. A null block is passed on as zero bytes that hold no zero character.
  if (Access::isWide(a._rep)) return a + CATUnicodeString(b);
  return Access::joined(a._rep ? Access::bytes(a._rep) : nullptr, Access::lengthOf(a._rep),
                        !a._rep || a._rep->noZero, reinterpret_cast<const Byte*>(b), std::strlen(b), true);
}

CATUnicodeString operator+(const char* a, const CATUnicodeString& b) {
  if (!a || !*a) return b;
  if (Access::isWide(b._rep)) return CATUnicodeString(a) + b;
  return Access::joined(reinterpret_cast<const Byte*>(a), std::strlen(a), true,
                        b._rep ? Access::bytes(b._rep) : nullptr, Access::lengthOf(b._rep),
                        !b._rep || b._rep->noZero);
}
