// The host's string type. Text is UTF-16; positions are 0-based, in
// characters (UTF-16 code units). The 8-bit conversion uses the current code
// page (Windows-1252).
//
// A value is shared by its copies until one of them changes, so copying and
// passing by value cost no allocation. Text that the code page can hold whole,
// as nearly all text here, is kept as its Windows-1252 bytes: its 8-bit form
// costs nothing, and compares, searches and conversions run over bytes. Other
// text is kept as UTF-16 units. The two forms never hold the same text.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "WinTypes.h"

// An automation string (oaidl.h's BSTR): UTF-16 with its length before it,
// made and freed by the automation runtime (SysAllocString, SysFreeString).
typedef WCHAR* CATBSTR;

class CATUnicodeString {
 public:
  enum CATSearchMode { CATSearchModeForward = 0, CATSearchModeBackward = 1 };
  enum CATStripMode { CATStripModeLeading = 0, CATStripModeTrailing = 1, CATStripModeBoth = 2 };

  CATUnicodeString() = default;
  CATUnicodeString(const char* text);  // 8-bit text in the current code page
  CATUnicodeString(const char* text, size_t byteCount);
  explicit CATUnicodeString(char c, size_t count = 1);
  CATUnicodeString(const CATUnicodeString& other) noexcept : _rep(other._rep) {
    if (_rep) _rep->refs.fetch_add(1, std::memory_order_relaxed);
  }
  CATUnicodeString(CATUnicodeString&& other) noexcept : _rep(other._rep) { other._rep = nullptr; }
  ~CATUnicodeString() {
    if (_rep) drop(_rep);
  }

  // Inlined as the copy is: one count up, one down (self-assignment safe).
  CATUnicodeString& operator=(const CATUnicodeString& other) noexcept {
    Rep* kept = other._rep;
    if (kept) kept->refs.fetch_add(1, std::memory_order_relaxed);
    Rep* old = _rep;
    _rep = kept;
    if (old) drop(old);
    return *this;
  }
  // Inlined: a returned string is moved into its place nearly everywhere.
  CATUnicodeString& operator=(CATUnicodeString&& other) noexcept {
    if (this != &other) {
      Rep* old = _rep;
      _rep = other._rep;
      other._rep = nullptr;
      if (old) drop(old);
    }
    return *this;
  }
  CATUnicodeString& operator=(const char* text);

  // Length in characters and in bytes of the 8-bit conversion.
  int GetLengthInChar() const { return _rep ? static_cast<int>(_rep->length) : 0; }
  int GetLengthInByte() const { return GetLengthInChar(); }
  int IsNull() const { return _rep ? 0 : 1; }

  // 8-bit conversion; the pointer stays valid until the string changes or dies.
  const char* CastToCharPtr() const {
    if (_rep && !_rep->wide) return reinterpret_cast<const char*>(_rep + 1);
    return castOther();
  }
  // Writes the 8-bit conversion and its terminator; the buffer must be large enough.
  void ConvertToChar(char* out) const;
  void BuildFromChar(const char* text);

  void BuildFromUTF8(const char* text, size_t byteCount);
  void BuildFromUTF8(const std::string& text) { BuildFromUTF8(text.data(), text.size()); }
  // Writes the UTF-8 bytes with a terminator; byteCount receives their number.
  void ConvertToUTF8(char* out, size_t* byteCount) const;
  std::string ConvertToUTF8() const;

  // 16-bit conversions.
  void BuildFromWChar(const WCHAR* text);
  void ConvertToWChar(WCHAR* out) const;
  std::u16string GetText16() const;
  void SetText16(const std::u16string& text);

  // Automation strings: the text of one (a null one is the empty text), and a
  // new one of this text that the caller frees with SysFreeString (null when
  // it cannot be made).
  void BuildFromBSTR(const CATBSTR& text);
  void ConvertToBSTR(CATBSTR* text) const;

  // printf-style formatting of a number; the format must match the value's type.
  // Returns 1, or 0 when the format gives nothing.
  int BuildFromNum(int value, const char* format = "%d");
  int BuildFromNum(unsigned int value, const char* format = "%u");
  int BuildFromNum(long value, const char* format = "%ld");
  int BuildFromNum(unsigned long value, const char* format = "%lu");
  int BuildFromNum(long long value, const char* format = "%lld");
  int BuildFromNum(double value, const char* format = "%g");
  int BuildFromNum(long double value, const char* format = "%Lg");
  // scanf-style reading; returns the number of fields read (0 or -1 on failure).
  int ConvertToNum(int* value, const char* format = "%d") const;
  int ConvertToNum(unsigned int* value, const char* format = "%u") const;
  int ConvertToNum(long* value, const char* format = "%ld") const;
  int ConvertToNum(double* value, const char* format = "%lf") const;
  int ConvertToNum(float* value, const char* format = "%f") const;

  CATUnicodeString SubString(int pos, int length) const;
  // Position of the first (forward) or last (backward) occurrence; -1 when absent.
  // Forward searches start at pos; backward searches consider occurrences that
  // start at or before pos (pos -1 or past the end means the whole text).
  int SearchSubString(const CATUnicodeString& sub, int pos = 0,
                      CATSearchMode mode = CATSearchModeForward) const;
  CATUnicodeString& ReplaceSubString(int pos, int length, const CATUnicodeString& with);
  // Replaces the first occurrence; returns its position or -1.
  int ReplaceSubString(const CATUnicodeString& old, const CATUnicodeString& with);
  // Replaces every occurrence, left to right; returns how many.
  int ReplaceAll(const CATUnicodeString& old, const CATUnicodeString& with);
  CATUnicodeString& Insert(int pos, const CATUnicodeString& text);
  CATUnicodeString& Remove(int pos, int length);
  CATUnicodeString& Append(const CATUnicodeString& text);
  CATUnicodeString Strip(CATStripMode mode = CATStripModeBoth, char c = ' ') const;
  void Resize(int length, char fill = ' ');

  void ToUpper();
  void ToLower();

  // 2 identical, 1 equal but for letter case, 0 different.
  int Compare(const CATUnicodeString& other) const;

  // The character at a position as a code unit (0 outside the text).
  char16_t GetChar(int pos) const;

  CATUnicodeString& operator+=(const CATUnicodeString& text) { return Append(text); }
  CATUnicodeString& operator+=(const char* text);

  friend bool operator==(const CATUnicodeString& a, const CATUnicodeString& b) {
    const Rep* x = a._rep;
    const Rep* y = b._rep;
    if (x == y) return true;
    if (!x || !y || x->length != y->length || x->wide != y->wide) return false;
    return std::memcmp(payload(x), payload(y), static_cast<size_t>(x->length) << x->wide) == 0;
  }
  friend bool operator!=(const CATUnicodeString& a, const CATUnicodeString& b) { return !(a == b); }
  friend bool operator==(const CATUnicodeString& a, const char* b) { return equal(a._rep, b); }
  friend bool operator!=(const CATUnicodeString& a, const char* b) { return !(a == b); }
  friend bool operator==(const char* a, const CATUnicodeString& b) { return b == a; }
  friend bool operator!=(const char* a, const CATUnicodeString& b) { return !(b == a); }
  // Code unit by code unit, as UTF-16 text compares.
  friend bool operator<(const CATUnicodeString& a, const CATUnicodeString& b) { return less(a._rep, b._rep); }
  friend bool operator>(const CATUnicodeString& a, const CATUnicodeString& b) { return less(b._rep, a._rep); }

  friend CATUnicodeString operator+(const CATUnicodeString& a, const CATUnicodeString& b);
  friend CATUnicodeString operator+(const CATUnicodeString& a, const char* b);
  friend CATUnicodeString operator+(const char* a, const CATUnicodeString& b);

 private:
  // The shared block: this header, then for the byte form the bytes and a zero;
  // for the UTF-16 form the pointer to its 8-bit conversion (made on first
  // use), then the units and a zero. Changed in place only while unshared.
  struct Rep {
    std::atomic<uint32_t> refs;
    uint32_t length;    // characters
    uint32_t capacity;  // characters the block has room for
    uint8_t wide;       // 1: UTF-16 units; 0: Windows-1252 bytes
    uint8_t noZero;     // 1: known to hold no zero character
  };
  // Null for the empty text: an empty text holds no block.
  Rep* _rep = nullptr;

  explicit CATUnicodeString(Rep* rep) noexcept : _rep(rep) {}
  // Inlined where a string dies, as nearly every one does while still shared:
  // the last owner needs no atomic change (nobody else can reach the block).
  static void drop(Rep* rep) noexcept {
    if (rep->refs.load(std::memory_order_acquire) == 1 ||
        rep->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
      destroy(rep);
  }
  static void destroy(Rep* rep) noexcept;
  // CastToCharPtr of the empty text and of UTF-16 text.
  const char* castOther() const;
  // The bytes or the units.
  static const void* payload(const Rep* r) {
    return reinterpret_cast<const char*>(r + 1) + (r->wide ? sizeof(std::atomic<char*>) : 0);
  }
  static bool equal(const Rep* a, const char* b);
  static bool less(const Rep* a, const Rep* b);

  friend struct CATUnicodeStringAccess;
};

CATUnicodeString operator+(const CATUnicodeString& a, const CATUnicodeString& b);
CATUnicodeString operator+(const CATUnicodeString& a, const char* b);
CATUnicodeString operator+(const char* a, const CATUnicodeString& b);

// Case folding used by Compare, ToUpper and ToLower (ASCII and Latin-1 letters).
char16_t CATUnicodeToUpper(char16_t c);
char16_t CATUnicodeToLower(char16_t c);
