#include <gtest/gtest.h>

#include "WinCodePage.h"
#include "WinCommandLine.h"

namespace {

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> out;
  for (const auto& a : win::splitCommandLine(win::utf8ToUtf16(line))) out.push_back(win::utf16ToUtf8(a));
  return out;
}

struct Case {
  const char* line;
  std::vector<std::string> args;
};

}  // namespace

TEST(WinCommandLineTest, SplitsByTheWindowsRules) {
  const Case cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"prog", {"prog"}},
      {"  prog  a   b ", {"prog", "a", "b"}},
      {"prog a\tb", {"prog", "a", "b"}},
      // The program name: quotes delimit it and backslashes stay as they are.
      {"\"C:\\Program Files\\x.exe\" a", {"C:\\Program Files\\x.exe", "a"}},
      {"C:\\dir\\\\x.exe \"", {"C:\\dir\\\\x.exe", ""}},
      {"\"C:\\dir\\\" a", {"C:\\dir\\", "a"}},
      // Quoted parts hold blanks and may stand inside an argument.
      {"p \"a b\" c", {"p", "a b", "c"}},
      {"p a\"b c\"d", {"p", "ab cd"}},
      {"p \"\"", {"p", ""}},
      // Backslashes: plain unless they precede a quote.
      {"p C:\\dir\\file.txt", {"p", "C:\\dir\\file.txt"}},
      {"p a\\\\b", {"p", "a\\\\b"}},
      {"p a\\\"b", {"p", "a\"b"}},
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},
      {"p \"C:\\dir\\\\\" x", {"p", "C:\\dir\\", "x"}},
      // Two quotes inside a quoted part give one quote and the part goes on.
      {"p \"a\"\"b c\"", {"p", "a\"b c"}},
      // Shell characters are plain text.
      {"p a;b $(x) `y` |z >w", {"p", "a;b", "$(x)", "`y`", "|z", ">w"}},
  };
  for (const Case& c : cases) EXPECT_EQ(split(c.line), c.args) << c.line;
}
