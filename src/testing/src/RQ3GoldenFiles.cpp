/*
 * Makes description files comparable between runs and cuts single blocks out of them. A test
 * passes the written text through withHandleNames and hands the result to expectGolden, which
 * compares it or, in write mode, stores it and returns without comparing. Files are opened in
 * binary mode so that CR LF ends survive.
 */
#include "RQ3GoldenFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace rq3test {

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string withHandleNames(const std::string& text,
                            const std::function<std::string(const std::string& handle)>& nameOf) {
  std::string out;
  std::string::size_type at = 0;
  const std::string tag = "<POINTER_ADDRESS>\r\n";
  while (true) {
    const std::string::size_type found = text.find(tag, at);
    if (found == std::string::npos) break;
    const std::string::size_type value = found + tag.size();
    const std::string::size_type end = text.find("\r\n", value);
    const std::string handle = text.substr(value, end - value);
    std::string name = nameOf(handle);
    EXPECT_FALSE(name.empty()) << "handle " << handle << " not issued";
    if (name.empty()) name = "?";
    // The tag is copied along with the text before it, and the CR LF after the value goes out with
    // the next piece: a value line "1234" named "root" becomes "@root@".
    out += text.substr(at, value - at) + "@" + name + "@";
    at = end;
  }
  return out + text.substr(at);
}

void expectGolden(const std::string& text, const std::string& path) {
  const char* write = std::getenv("RQ3_WRITE_GOLDEN");
  if (write && std::string(write) == "1") {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  EXPECT_EQ(text, fileBytes(path)) << "golden file " << path;
}

std::string block(const std::string& text, const std::string& tag, int occurrence) {
  const std::string open = "<" + tag + ">\r\n";
  const std::string close = "</" + tag + ">\r\n";
  std::string::size_type start = std::string::npos;
  std::string::size_type at = 0;
  for (int i = 0; i < occurrence; ++i) {
    start = text.find(open, at);
    if (start == std::string::npos) return "";
    // One past the open tag's start, so the next round finds the following block and not this one
    // again.
    at = start + 1;
  }
  const std::string::size_type end = text.find(close, start);
  if (end == std::string::npos) return "";
  // The 2 leaves out the close tag's CR LF, so the result has no trailing bar: a block A holding
  // the line x reads "<A>|x|</A>".
  const std::string lines = text.substr(start, end + close.size() - start - 2);
  std::string out;
  for (char c : lines)
    if (c != '\r') out += c == '\n' ? '|' : c;
  return out;
}

}  // namespace rq3test
