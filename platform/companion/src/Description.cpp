#include "CompanionDescription.h"

namespace companion {

namespace {

std::string open(const std::string& tag) { return "<" + tag + ">"; }
std::string close(const std::string& tag) { return "</" + tag + ">"; }

// The name of an open tag line, or empty.
std::string openedName(const std::string& line) {
  if (line.size() < 3 || line[0] != '<' || line[1] == '/' || line.back() != '>') return std::string();
  return line.substr(1, line.size() - 2);
}

}  // namespace

DescriptionAnswer::DescriptionAnswer(const std::string& written) {
  _end = written.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  size_t at = 0;
  while (at < written.size()) {
    size_t feed = written.find('\n', at);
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

long DescriptionAnswer::child(size_t from, size_t to, const std::string& tag) const {
  const std::string wanted = open(tag);
  for (size_t i = from; i < to && i < _lines.size(); ++i) {
    if (_lines[i] == wanted) return static_cast<long>(i);
    // A child block is passed over whole.
    const std::string name = openedName(_lines[i]);
    if (name.empty()) continue;
    for (size_t j = i + 1; j < to; ++j)
      if (_lines[j] == close(name)) {
        i = j;
        break;
      }
  }
  return -1;
}

void DescriptionAnswer::replace(size_t openLine, const std::string& tag,
                                const std::vector<std::string>& lines) {
  size_t closeLine = openLine + 1;
  while (closeLine < _lines.size() && _lines[closeLine] != close(tag)) ++closeLine;
  _lines.erase(_lines.begin() + static_cast<long>(openLine) + 1,
               _lines.begin() + static_cast<long>(closeLine));
  _lines.insert(_lines.begin() + static_cast<long>(openLine) + 1, lines.begin(), lines.end());
}

DescriptionAnswer& DescriptionAnswer::option(const std::string& name, const std::string& value) {
  size_t begin = 0;
  while (begin < _lines.size() && _lines[begin] != "<Options>") ++begin;
  size_t end = begin;
  while (end < _lines.size() && _lines[end] != "</Options>") ++end;
  if (end >= _lines.size()) return *this;
  const long at = child(begin + 1, end, name);
  if (at >= 0)
    _lines[static_cast<size_t>(at) + 1] = value;
  else
    _lines.insert(_lines.begin() + static_cast<long>(end), {open(name), value, close(name)});
  return *this;
}

bool DescriptionAnswer::element(size_t at, size_t& begin, size_t& end) const {
  begin = at;
  while (begin > 0 && _lines[begin] != "<Item_Info>") --begin;
  end = at;
  while (end < _lines.size() && _lines[end] != "</Item_Info>") ++end;
  return end < _lines.size();
}

void DescriptionAnswer::answer(const std::string& handle, const std::string& tag,
                               const std::vector<std::string>& lines, bool whole) {
  for (size_t i = 0; i + 1 < _lines.size(); ++i) {
    if (_lines[i] != "<POINTER_ADDRESS>" || _lines[i + 1] != handle) continue;
    size_t begin = 0, end = 0;
    if (!element(i, begin, end)) continue;
    const long at = child(begin + 1, end, tag);
    if (at >= 0 && whole) {
      replace(static_cast<size_t>(at), tag, lines);
    } else if (at >= 0) {
      _lines[static_cast<size_t>(at) + 1] = lines.front();
    } else {
      std::vector<std::string> added{open(tag)};
      added.insert(added.end(), lines.begin(), lines.end());
      added.push_back(close(tag));
      _lines.insert(_lines.begin() + static_cast<long>(end), added.begin(), added.end());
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

std::vector<std::string> DescriptionAnswer::handles() const {
  std::vector<std::string> found;
  for (size_t i = 0; i + 1 < _lines.size(); ++i)
    if (_lines[i] == "<POINTER_ADDRESS>") found.push_back(_lines[i + 1]);
  return found;
}

std::string DescriptionAnswer::valueOf(const std::string& handle, const std::string& tag) const {
  for (size_t i = 0; i + 1 < _lines.size(); ++i) {
    if (_lines[i] != "<POINTER_ADDRESS>" || _lines[i + 1] != handle) continue;
    size_t begin = 0, end = 0;
    if (!element(i, begin, end)) return std::string();
    const long at = child(begin + 1, end, tag);
    if (at < 0 || static_cast<size_t>(at) + 1 >= end) return std::string();
    const std::string& line = _lines[static_cast<size_t>(at) + 1];
    return line == close(tag) ? std::string() : line;
  }
  return std::string();
}

std::string DescriptionAnswer::text() const {
  std::string out;
  for (size_t i = 0; i < _lines.size(); ++i) {
    out += _lines[i];
    if (i + 1 < _lines.size() || _final_end) out += _end;
  }
  return out;
}

}  // namespace companion
