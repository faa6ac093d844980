// A text the system wrote (a log, a journal, a catalogue), read a line at a
// time as the tests compare it.
#pragma once

#include <string>
#include <vector>

namespace rq3test {

// The lines of the text without their line ends (LF or CR LF); a last line
// without an end counts, an end at the very end adds no empty line.
std::vector<std::string> lines(const std::string& text);
// One of the lines is exactly this one.
bool hasLine(const std::vector<std::string>& all, const std::string& line);

}  // namespace rq3test
