// What the reader's parts share: the element map's values and their
// conversions, and the reader's journal and error records.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "CATUnicodeString.h"
#include "TYPMapCATUnicodeStringPVoid.h"

namespace vekread {

// The answer's text, read from the layer's text-mode stream (line ends and
// the end of the text as that stream gives them) a block at a time into one
// of two buffers kept for the read, and read line by line as that stream is: a
// position in the text, and an end flag that a read meeting the end sets and
// a move clears. A line cut by the block's end is carried into the next one.
class AnswerText {
 public:
  AnswerText() = default;
  ~AnswerText() { close(); }
  AnswerText(const AnswerText&) = delete;
  AnswerText& operator=(const AnswerText&) = delete;
  // False when the file cannot be opened.
  bool open(const std::string& path);
  void close();
  bool isOpen() const { return _file != nullptr; }
  // As UTILFile::readLine: the line whole, without its LF or CR LF, as a
  // view into the buffer, valid until the second line read after it or the
  // next move; raw: the bytes it took, its line end included.
  bool nextLine(std::string_view& line, size_t& raw);
  bool readLine(std::string& line, size_t& raw) {
    std::string_view view;
    const bool read = nextLine(view, raw);
    line.assign(view.data(), view.size());
    return read;
  }
  bool readLine(std::string& line) {
    size_t raw = 0;
    return readLine(line, raw);
  }
  // To start when it is above 0 and not where the text stands.
  void seek(long long start) {
    if (start > 0 && start != position()) moveTo(start);
  }
  void moveTo(long long at);
  long long position() const { return _base + static_cast<long long>(_at); }
  bool atEnd() const { return _end; }
  // The bytes the buffer holds past the read's place (valid until the next
  // line read or move).
  std::string_view unread() const {
    return _data ? std::string_view(_data + _at, _size - _at) : std::string_view();
  }
  // RQ3CAAToolsDesc's getNodeName, getNodeValue and searchClosingNode, on
  // this text.
  CATUnicodeString nodeName(long long start, long long& end);
  bool nodeValue(long long start, const CATUnicodeString& tag, long long& end, CATUnicodeString& value);
  bool closingNode(const CATUnicodeString& tag, long long start, long long& end);

  // The text a block read asks the stream for: the blocks of a read from the
  // start (or from a move out of the buffer) end at multiples of it.
  static constexpr size_t kBlock = 1 << 16;

 private:
  // More of the text behind what the buffer holds; false at the end of the text.
  bool fill();

  struct Buffer {
    std::unique_ptr<char[]> bytes;
    size_t capacity = 0;
  };
  FILE* _file = nullptr;
  // Two buffers taken in turn; _data is the one read from (null before the
  // first block).
  Buffer _buffers[2];
  char* _data = nullptr;
  // The text's position of the buffer's first byte, the bytes held, the
  // read's place in them, and where the last line handed out starts.
  long long _base = 0;
  size_t _size = 0;
  size_t _at = 0;
  size_t _held = 0;
  bool _drained = false;
  bool _end = false;
  std::string _line;
};

// The value text under the tag, or null.
CATUnicodeString* entry(TYPMapCATUnicodeStringPVoid* map, const CATUnicodeString& tag);
// The value text under the tag; empty when absent.
CATUnicodeString valueOf(TYPMapCATUnicodeStringPVoid* map, const CATUnicodeString& tag);
inline bool has(TYPMapCATUnicodeStringPVoid* map, const CATUnicodeString& tag) {
  return entry(map, tag) != nullptr;
}
// The text's leading integer, as atoi reads it (0 without one; held to the
// range of an int).
int integerOf(const CATUnicodeString& text);
inline int integerOf(TYPMapCATUnicodeStringPVoid* map, const CATUnicodeString& tag) {
  return integerOf(valueOf(map, tag));
}
// True when the leading integer is 1.
inline bool flagOf(const CATUnicodeString& text) { return integerOf(text) == 1; }
// The position a list tag recorded; 0 when there is none.
long long positionOf(TYPMapCATUnicodeStringPVoid* map, const CATUnicodeString& tag);
// Deletes every value text and empties the map.
void clearValues(TYPMapCATUnicodeStringPVoid* map);
// Compare ignoring case (CATUnicodeString::Compare not 0).
inline bool sameIgnoringCase(const CATUnicodeString& a, const CATUnicodeString& b) {
  return a.Compare(b) != 0;
}

// A tag the element's update applies, or one equal to it but for letter case.
bool isAppliedTag(const CATUnicodeString& key);

// Journal lines, and the begin and end records of "VekXMLToDM::" + operation.
void journal(const char* format, const CATUnicodeString& value = CATUnicodeString());
void journal(const char* format, const CATUnicodeString& first, const CATUnicodeString& second);
void begin(const char* operation);
long end(const char* operation, long rc);
// Errors with the context "VekXMLToDM::" + operation.
void failure(const char* operation, int code, const CATUnicodeString& argument);

}  // namespace vekread
