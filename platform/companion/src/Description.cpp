/*
 * Splits a description into lines, changes single values or whole blocks of the elements that
 * carry a given handle, and joins the lines again with one kind of line end. An edit goes from the
 * handle through an index, built on demand, to the handle lines, from each of them out to the
 * enclosing Item_Info block, and then to the wanted tag inside it. The index holds iterators into
 * the lines, so the edits rely on insertions leaving other iterators valid. An edit that adds or
 * removes a handle line has to mark the index stale.
 */
#include <algorithm>
#include <cstddef>

#include "CompanionDescription.h"

namespace companion {

namespace {

const char* const kHandleTag = "<POINTER_ADDRESS>";

std::string open(const std::string& tag) { return "<" + tag + ">"; }
std::string close(const std::string& tag) { return "</" + tag + ">"; }

// The name of an open tag line, or empty.
std::string openedName(const std::string& line) {
  // Three characters make the shortest open tag: a one-letter name in its brackets. Close tags and
  // plain values give an empty name.
  if (line.size() < 3 || line[0] != '<' || line[1] == '/' || line.back() != '>') return std::string();
  return line.substr(1, line.size() - 2);
}

template <class Lines>
bool holdsHandle(const Lines& lines) {
  for (const std::string& line : lines)
    if (line == kHandleTag) return true;
  return false;
}

}  // namespace

DescriptionAnswer::DescriptionAnswer(const std::string& written) {
  // A single CRLF anywhere makes text() end its lines with CRLF, so mixed input comes out uniform.
  _end = written.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  size_t at = 0;
  while (at < written.size()) {
    size_t feed = written.find('\n', at);
    // A last line without a feed is noted so that text() adds none. For the three characters "a",
    // feed, "b" the second pass sets feed to 3 and at to 4, which ends the loop.
    if (feed == std::string::npos) {
      _final_end = false;
      feed = written.size();
    }
    std::string line = written.substr(at, feed - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    _lines.push_back(line);
    at = feed + 1;
  }
}

// The handle lines by handle, in the file's order: every answer looks its
// element up here instead of reading the whole file again.
const std::vector<DescriptionAnswer::Line>& DescriptionAnswer::elementsOf(const std::string& handle) const {
  // Rebuilt only on the first lookup after a stale mark, so a run of plain value edits shares one
  // pass over the lines.
  if (_index_stale) {
    _index.clear();
    for (Line i = _lines.begin(); i != _lines.end(); ++i) {
      if (*i != kHandleTag) continue;
      const Line next = std::next(i);
      // A handle tag on the very last line has no handle below it and is left out. A handle seen
      // several times keeps all its lines.
      if (next != _lines.end()) _index[*next].push_back(i);
    }
    _index_stale = false;
  }
  static const std::vector<Line> none;
  const auto found = _index.find(handle);
  return found == _index.end() ? none : found->second;
}

// Finds the open line of a tag directly between `from` and `to`, not one nested in another block.
// A miss gives _lines.end(), never `to`, so callers must compare with the former.
DescriptionAnswer::Line DescriptionAnswer::child(Line from, Line to, const std::string& tag) const {
  const std::string wanted = open(tag);
  for (Line i = from; i != to && i != _lines.end(); ++i) {
    if (*i == wanted) return i;
    // A child block is passed over whole.
    const std::string name = openedName(*i);
    if (name.empty()) continue;
    const std::string closing = close(name);
    // Without a close line before `to`, i stays where it is and the search simply goes on with the
    // next line.
    for (Line j = std::next(i); j != to; ++j)
      if (*j == closing) {
        i = j;
        break;
      }
  }
  return _lines.end();
}

// The first matching close line counts; blocks of the same name inside this one are not balanced.
DescriptionAnswer::Line DescriptionAnswer::closeOf(Line openLine, const std::string& tag) const {
  Line closeLine = std::next(openLine);
  const std::string closing = close(tag);
  while (closeLine != _lines.end() && *closeLine != closing) ++closeLine;
  return closeLine;
}

void DescriptionAnswer::replace(Line openLine, const std::string& tag,
                                const std::vector<std::string>& lines) {
  const Line closeLine = closeOf(openLine, tag);
  const Line first = std::next(openLine);
  // Checked before the erase, while the old lines can still be read: losing a handle line outdates
  // the index just as gaining one does.
  if (holdsHandle(std::vector<std::string>(first, closeLine)) || holdsHandle(lines)) _index_stale = true;
  _lines.erase(first, closeLine);
  _lines.insert(closeLine, lines.begin(), lines.end());
}

DescriptionAnswer& DescriptionAnswer::option(const std::string& name, const std::string& value) {
  Line begin = _lines.begin();
  while (begin != _lines.end() && *begin != "<Options>") ++begin;
  Line end = begin;
  while (end != _lines.end() && *end != "</Options>") ++end;
  // Without a complete Options block the description stays as it was. This return also keeps
  // std::next(begin) below from stepping past the end.
  if (end == _lines.end()) return *this;
  const Line at = child(std::next(begin), end, name);
  if (at != _lines.end())
    *std::next(at) = value;
  else
    _lines.insert(end, {open(name), value, close(name)});
  return *this;
}

// Widens a handle line to its element: back to the nearest Item_Info line, on to the first close
// line. False when no close line follows.
bool DescriptionAnswer::element(Line at, Line& begin, Line& end) const {
  begin = at;
  while (begin != _lines.begin() && *begin != "<Item_Info>") --begin;
  end = at;
  while (end != _lines.end() && *end != "</Item_Info>") ++end;
  return end != _lines.end();
}

void DescriptionAnswer::answer(const std::string& handle, const std::string& tag,
                               const std::vector<std::string>& lines, bool whole) {
  // A copy: an answer that adds a handle line makes the index anew.
  std::vector<Line> elements = elementsOf(handle);
  for (size_t n = 0; n < elements.size(); ++n) {
    Line begin, end;
    if (!element(elements[n], begin, end)) continue;
    const Line at = child(std::next(begin), end, tag);
    if (at != _lines.end() && whole) {
      // An element of the handle whose handle line the old block held goes
      // with it: it is no longer there to answer.
      for (Line erased = std::next(at), last = closeOf(at, tag); erased != last; ++erased)
        elements.erase(
            std::remove(elements.begin() + static_cast<std::ptrdiff_t>(n) + 1, elements.end(), erased),
            elements.end());
      // Comes after the loop above, because the erase in replace() ends the iterators of the old
      // block's lines.
      replace(at, tag, lines);
    } else if (at != _lines.end()) {
      // A single value overwrites the line below the open tag in place, so `lines` needs at least
      // one entry here; value() passes exactly one.
      Line valueLine = std::next(at);
      if (*valueLine == kHandleTag || lines.front() == kHandleTag) _index_stale = true;
      *valueLine = lines.front();
    } else {
      // A tag the element lacks is added as its last child, right before the close line of
      // Item_Info.
      std::vector<std::string> added{open(tag)};
      added.insert(added.end(), lines.begin(), lines.end());
      added.push_back(close(tag));
      if (holdsHandle(added)) _index_stale = true;
      _lines.insert(end, added.begin(), added.end());
    }
  }
}

DescriptionAnswer& DescriptionAnswer::value(const std::string& handle, const std::string& tag,
                                            const std::string& value) {
  answer(handle, tag, {value}, false);
  return *this;
}

DescriptionAnswer& DescriptionAnswer::block(const std::string& handle, const std::string& tag,
                                            const std::vector<std::string>& lines) {
  answer(handle, tag, lines, true);
  return *this;
}

// In document order and with repeats: a handle carried by two elements is listed twice.
std::vector<std::string> DescriptionAnswer::handles() const {
  std::vector<std::string> found;
  for (Line i = _lines.begin(); i != _lines.end(); ++i) {
    const Line next = std::next(i);
    if (next != _lines.end() && *i == kHandleTag) found.push_back(*next);
  }
  return found;
}

// Reads the first element of the handle only, while value() and block() write to all of them. An
// unknown handle, a missing tag and an empty block all give an empty string.
std::string DescriptionAnswer::valueOf(const std::string& handle, const std::string& tag) const {
  const std::vector<Line>& elements = elementsOf(handle);
  if (elements.empty()) return std::string();
  Line begin, end;
  if (!element(elements.front(), begin, end)) return std::string();
  const Line at = child(std::next(begin), end, tag);
  if (at == _lines.end() || std::next(at) == end) return std::string();
  const std::string& line = *std::next(at);
  return line == close(tag) ? std::string() : line;
}

std::string DescriptionAnswer::text() const {
  std::string out;
  for (Line i = _lines.begin(); i != _lines.end(); ++i) {
    out += *i;
    if (std::next(i) != _lines.end() || _final_end) out += _end;
  }
  return out;
}

}  // namespace companion
