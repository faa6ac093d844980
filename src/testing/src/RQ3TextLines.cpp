/*
 * Splits text into lines and looks for an exact one.
 */
#include "RQ3TextLines.h"

#include <algorithm>
#include <sstream>

namespace rq3test {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // getline cuts at LF only, so a CR LF end leaves one CR to drop.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

bool hasLine(const std::vector<std::string>& all, const std::string& line) {
  return std::find(all.begin(), all.end(), line) != all.end();
}

}  // namespace rq3test
