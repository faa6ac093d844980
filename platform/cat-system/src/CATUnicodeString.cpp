#include "CATUnicodeString.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "WinCodePage.h"

char16_t CATUnicodeToUpper(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
  if (c == 0xFF) return 0x178;
  if (c == 0x161 || c == 0x153 || c == 0x17E) return static_cast<char16_t>(c - 1);
  return c;
}

char16_t CATUnicodeToLower(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  if (c == 0x178) return 0xFF;
  if (c == 0x160 || c == 0x152 || c == 0x17D) return static_cast<char16_t>(c + 1);
  return c;
}

CATUnicodeString::CATUnicodeString(const char* text) {
  if (text) _text = win::cp1252ToUtf16(text);
}

CATUnicodeString::CATUnicodeString(const char* text, size_t byteCount) {
  if (text) _text = win::cp1252ToUtf16(std::string(text, byteCount));
}

CATUnicodeString::CATUnicodeString(char c, size_t count) {
  _text = win::cp1252ToUtf16(std::string(count, c));
}

CATUnicodeString& CATUnicodeString::operator=(const CATUnicodeString& other) {
  if (this != &other) {
    _text = other._text;
    changed();
  }
  return *this;
}

CATUnicodeString& CATUnicodeString::operator=(CATUnicodeString&& other) noexcept {
  if (this != &other) {
    _text = std::move(other._text);
    other._text.clear();
    other.changed();
    changed();
  }
  return *this;
}

CATUnicodeString& CATUnicodeString::operator=(const char* text) {
  _text = text ? win::cp1252ToUtf16(text) : std::u16string();
  changed();
  return *this;
}

const char* CATUnicodeString::CastToCharPtr() const {
  if (!_narrowValid) {
    _narrow = win::utf16ToCp1252(_text);
    _narrowValid = true;
  }
  return _narrow.c_str();
}

void CATUnicodeString::ConvertToChar(char* out) const {
  if (!out) return;
  const char* s = CastToCharPtr();
  std::memcpy(out, s, std::strlen(s) + 1);
}

void CATUnicodeString::BuildFromChar(const char* text) { *this = text; }

void CATUnicodeString::BuildFromUTF8(const char* text, size_t byteCount) {
  _text = text ? win::utf8ToUtf16(std::string(text, byteCount)) : std::u16string();
  changed();
}

void CATUnicodeString::ConvertToUTF8(char* out, size_t* byteCount) const {
  std::string u = win::utf16ToUtf8(_text);
  if (out) std::memcpy(out, u.c_str(), u.size() + 1);
  if (byteCount) *byteCount = u.size();
}

std::string CATUnicodeString::ConvertToUTF8() const { return win::utf16ToUtf8(_text); }

void CATUnicodeString::BuildFromWChar(const WCHAR* text) {
  _text.clear();
  if (text)
    while (*text) _text += *text++;
  changed();
}

void CATUnicodeString::ConvertToWChar(WCHAR* out) const {
  if (!out) return;
  for (char16_t c : _text) *out++ = c;
  *out = 0;
}

namespace {
template <typename T>
int buildNum(CATUnicodeString& s, T value, const char* format) {
  if (!format) return 0;
  int n = std::snprintf(nullptr, 0, format, value);
  if (n < 0) return 0;
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::snprintf(buf.data(), buf.size(), format, value);
  s = buf.data();
  return 1;
}
template <typename T>
int convertNum(const CATUnicodeString& s, T* value, const char* format) {
  if (!value || !format) return 0;
  return std::sscanf(s.CastToCharPtr(), format, value);
}
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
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

CATUnicodeString CATUnicodeString::SubString(int pos, int length) const {
  CATUnicodeString out;
  int size = GetLengthInChar();
  if (pos < 0) pos = 0;
  if (pos >= size || length <= 0) return out;
  if (length > size - pos) length = size - pos;
  out._text = _text.substr(static_cast<size_t>(pos), static_cast<size_t>(length));
  return out;
}

int CATUnicodeString::SearchSubString(const CATUnicodeString& sub, int pos, CATSearchMode mode) const {
  int size = GetLengthInChar();
  if (mode == CATSearchModeBackward) {
    size_t from = (pos < 0 || pos >= size) ? std::u16string::npos : static_cast<size_t>(pos);
    size_t r = _text.rfind(sub._text, from);
    return r == std::u16string::npos ? -1 : static_cast<int>(r);
  }
  if (pos < 0) pos = 0;
  if (pos > size) return -1;
  size_t r = _text.find(sub._text, static_cast<size_t>(pos));
  return r == std::u16string::npos ? -1 : static_cast<int>(r);
}

CATUnicodeString& CATUnicodeString::ReplaceSubString(int pos, int length, const CATUnicodeString& with) {
  int size = GetLengthInChar();
  if (pos < 0 || pos > size) return *this;
  if (length < 0) length = 0;
  if (length > size - pos) length = size - pos;
  _text.replace(static_cast<size_t>(pos), static_cast<size_t>(length), with._text);
  changed();
  return *this;
}

int CATUnicodeString::ReplaceSubString(const CATUnicodeString& old, const CATUnicodeString& with) {
  if (old._text.empty()) return -1;
  int pos = SearchSubString(old);
  if (pos >= 0) ReplaceSubString(pos, old.GetLengthInChar(), with);
  return pos;
}

int CATUnicodeString::ReplaceAll(const CATUnicodeString& old, const CATUnicodeString& with) {
  if (old._text.empty()) return 0;
  int count = 0;
  size_t pos = 0;
  while ((pos = _text.find(old._text, pos)) != std::u16string::npos) {
    _text.replace(pos, old._text.size(), with._text);
    pos += with._text.size();
    ++count;
  }
  if (count) changed();
  return count;
}

CATUnicodeString& CATUnicodeString::Insert(int pos, const CATUnicodeString& text) {
  int size = GetLengthInChar();
  if (pos < 0) pos = 0;
  if (pos > size) pos = size;
  _text.insert(static_cast<size_t>(pos), text._text);
  changed();
  return *this;
}

CATUnicodeString& CATUnicodeString::Remove(int pos, int length) {
  return ReplaceSubString(pos, length, CATUnicodeString());
}

CATUnicodeString& CATUnicodeString::Append(const CATUnicodeString& text) {
  _text += text._text;
  changed();
  return *this;
}

CATUnicodeString CATUnicodeString::Strip(CATStripMode mode, char c) const {
  char16_t ch = static_cast<unsigned char>(c);
  size_t b = 0, e = _text.size();
  if (mode == CATStripModeLeading || mode == CATStripModeBoth)
    while (b < e && _text[b] == ch) ++b;
  if (mode == CATStripModeTrailing || mode == CATStripModeBoth)
    while (e > b && _text[e - 1] == ch) --e;
  CATUnicodeString out;
  out._text = _text.substr(b, e - b);
  return out;
}

void CATUnicodeString::Resize(int length, char fill) {
  if (length < 0) length = 0;
  _text.resize(static_cast<size_t>(length), static_cast<unsigned char>(fill));
  changed();
}

void CATUnicodeString::ToUpper() {
  for (char16_t& c : _text) c = CATUnicodeToUpper(c);
  changed();
}

void CATUnicodeString::ToLower() {
  for (char16_t& c : _text) c = CATUnicodeToLower(c);
  changed();
}

int CATUnicodeString::Compare(const CATUnicodeString& other) const {
  if (_text == other._text) return 2;
  if (_text.size() != other._text.size()) return 0;
  for (size_t i = 0; i < _text.size(); ++i)
    if (CATUnicodeToLower(_text[i]) != CATUnicodeToLower(other._text[i])) return 0;
  return 1;
}

char16_t CATUnicodeString::GetChar(int pos) const {
  if (pos < 0 || pos >= GetLengthInChar()) return 0;
  return _text[static_cast<size_t>(pos)];
}

CATUnicodeString operator+(const CATUnicodeString& a, const CATUnicodeString& b) {
  CATUnicodeString r(a);
  r.Append(b);
  return r;
}
CATUnicodeString operator+(const CATUnicodeString& a, const char* b) { return a + CATUnicodeString(b); }
CATUnicodeString operator+(const char* a, const CATUnicodeString& b) { return CATUnicodeString(a) + b; }
