#include "RQ3CAAToolsLinksScan.h"

#include "RQ3CAAToolsCommon.h"

namespace rq3links {

namespace {

const Pos kLastPosition = 0xFFFFFFFEll;

// A search argument: positions that a 32-bit search cannot take become its "none".
unsigned int arg(Pos p) { return p < 0 || p > kLastPosition ? 0xFFFFFFFFu : static_cast<unsigned int>(p); }

Pos result(int p) { return p < 0 ? kNone : p; }

}  // namespace

const Patterns& patterns() {
  static const Patterns built;
  return built;
}

int32_t Bytes::getInt(Pos at, unsigned int byteCount, bool littleEndian, unsigned int stride) const {
  if (byteCount == 1) return static_cast<int32_t>(byte(at));
  if (byteCount < 2 || byteCount > 4) return 0;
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
    if (value > 2147483648ll) value = 2147483648ll;  // saturates instead of wrapping
  }
  if (negative) value = -value;
  if (value > 2147483647ll) value = 2147483647ll;
  return static_cast<int>(value);
}

Pos Bytes::find(const Pattern& pattern, Pos from, Pos to, unsigned int stride) const {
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
  if (at < 0 || m == 0 || at + m * step - 1 >= size()) return false;
  for (Pos j = 0; j < m; ++j)
    if (byte(at + j * step) != static_cast<unsigned char>(pattern[static_cast<unsigned int>(j)]))
      return false;
  return true;
}

RQ3CAAToolsString Bytes::cut(Pos from, Pos to, unsigned int stride) const {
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

bool contains(const RQ3CAAToolsStringVector& list, const RQ3CAAToolsString& value) {
  for (int i = 0; i < list.size(); ++i)
    if (list[i] == value) return true;
  return false;
}

void addOnce(RQ3CAAToolsStringVector& list, const RQ3CAAToolsString& value) {
  if (!contains(list, value)) list.add(value);
}

bool containsLink(const RQ3CAAToolsLinkVector& links, const RQ3CAAToolsLink& link) {
  for (int i = 0; i < links.size(); ++i)
    if (links[i] == link) return true;
  return false;
}

bool containsFile(const RQ3CAAToolsLinkVector& links, const CATUnicodeString& fileName) {
  for (int i = 0; i < links.size(); ++i)
    if (links[i].get_linkedFileName() == fileName) return true;
  return false;
}

void append(RQ3CAAToolsLinkVector& to, const RQ3CAAToolsLinkVector& from) {
  for (int i = 0; i < from.size(); ++i) to.add(from[i]);
}

bool isNetworkOrDevicePath(const RQ3CAAToolsString& path) {
  auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (path.size() >= 2 && separator(path[0]) && separator(path[1])) return true;
  return path.size() >= 4 && separator(path[0]) && path[1] == '?' && path[2] == '?' && separator(path[3]);
}

RQ3CAAToolsString* readLinkedFile(const RQ3CAAToolsString& path) {
  if (isNetworkOrDevicePath(path)) return nullptr;
  RQ3CAAToolsCommon tools;
  return tools.readBinaryFile(toText(path));
}

int releaseOf(const RQ3CAAToolsString& data) {
  int version = 0, release = 0, servicePack = 0;
  RQ3CAAToolsLinks::getVersion(const_cast<RQ3CAAToolsString*>(&data), version, release, servicePack);
  return release;
}

}  // namespace rq3links
