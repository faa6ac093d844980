// The host's 8-bit string.
#pragma once

#include <string>

class CATString {
 public:
  CATString() = default;
  // A null pointer becomes the empty text, because std::string cannot be built from null.
  CATString(const char* text) : _s(text ? text : "") {}
  CATString(const std::string& text) : _s(text) {}

  // The pointer belongs to this string and may dangle once the string changes or is destroyed.
  const char* CastToCharPtr() const { return _s.c_str(); }
  int GetLengthInChar() const { return static_cast<int>(_s.size()); }
  int IsNull() const { return _s.empty() ? 1 : 0; }
  // Position of the first occurrence at or after pos; -1 when absent.
  int Search(const CATString& sub, int pos = 0) const {
    // A negative start counts as 0; a start past the end finds nothing and gives -1.
    size_t r = _s.find(sub._s, pos < 0 ? 0 : static_cast<size_t>(pos));
    return r == std::string::npos ? -1 : static_cast<int>(r);
  }
  CATString SubString(int pos, int length) const {
    // Positions are 0-based, and a start outside the text gives an empty string. A length running
    // past the end is cut by substr: on "abcd", (2, 10) gives "cd" and (4, 1) gives "".
    if (pos < 0 || pos >= static_cast<int>(_s.size()) || length <= 0) return CATString();
    return CATString(_s.substr(static_cast<size_t>(pos), static_cast<size_t>(length)));
  }
  CATString& Append(const CATString& t) {
    _s += t._s;
    return *this;
  }
  CATString& operator+=(const CATString& t) { return Append(t); }
  const std::string& str() const { return _s; }
  // 0 when both are the same text, else the sign of the first difference (as strcmp).
  int Compare(const CATString& other) const {
    // Only the sign of std::string's result is specified, so it is reduced to -1, 0 or 1.
    const int c = _s.compare(other._s);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }

  friend bool operator==(const CATString& a, const CATString& b) { return a._s == b._s; }
  friend bool operator!=(const CATString& a, const CATString& b) { return a._s != b._s; }
  friend bool operator<(const CATString& a, const CATString& b) { return a._s < b._s; }
  friend CATString operator+(const CATString& a, const CATString& b) { return CATString(a._s + b._s); }

 private:
  std::string _s;
};
