// The answer's lines as the reader takes them a block at a time: the same
// lines and positions as the text-mode stream read byte by byte gives,
// wherever a line, a CR, a Ctrl-Z or the end of the file falls against the
// edge of a block, and a move back to any position read before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RQ3Support.h"
#include "WinCRT.h"
#include "description-exchange/VekXMLReading.h"

namespace {

using vekread::AnswerText;

struct Line {
  std::string text;
  long long end;
};

// The lines of the file as the stream gives them byte by byte: cut at each
// LF, one CR before it dropped, a last line without LF kept.
std::vector<Line> streamLines(const std::string& path) {
  std::vector<Line> lines;
  FILE* in = win_fopen(path.c_str(), "r");
  if (!in) return lines;
  std::string line;
  long long at = 0;
  bool open = false;
  for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) {
    ++at;
    open = true;
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back({line, at});
    line.clear();
    open = false;
  }
  if (open) lines.push_back({line, at});
  std::fclose(in);
  return lines;
}

class VekAnswerTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/rq3-answer-text-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    _folder = folder;
  }
  void TearDown() override { std::system(("rm -rf '" + _folder + "'").c_str()); }
  std::string path() const { return _folder + "/desc.xml"; }

  std::string _folder;
};

constexpr size_t kBlock = AnswerText::kBlock;

// Lines of LF only, of the length given in all.
std::string filler(size_t length) {
  std::string text;
  while (text.size() < length) {
    std::string line = "<Tag_" + std::to_string(text.size() % 97) + ">";
    if (text.size() + line.size() + 1 > length) line.assign(length - text.size() - 1, 'f');
    text += line + "\n";
  }
  return text.substr(0, length);
}

TEST_F(VekAnswerTextTest, LinesAndPositionsAreTheStreamsAtEveryBlockEdge) {
  const std::string longLine(2 * kBlock + 17, 'L');
  const struct {
    const char* name;
    // The bytes that follow the filler, whose end the shift moves across a
    // block's edge.
    std::string tail;
  } cases[] = {
      {"a line cut by the block's end", "<Cut_Line>\nvalue across\n</Cut_Line>\n"},
      {"CR LF across the edge", "<Crlf>\r\nvalue\r\n</Crlf>\r\n"},
      {"a lone CR before the LF", "value\r\r\nnext\r\n"},
      {"a lone CR inside a line", "first\rsecond\nthird\n"},
      {"a Ctrl-Z at the edge", "\x1a<After>\nnot read\n"},
      {"a Ctrl-Z inside a line", "line\x1a rest\nnot read\n"},
      {"a last line without its line end", "</DESCFILE>"},
      {"the file ending with its line end", "</DESCFILE>\n"},
      {"empty lines", "\n\n\r\n\n"},
      {"a line longer than two blocks", longLine + "\n</End>\n"},
      {"a long last line without its line end", longLine},
  };
  for (const auto& c : cases) {
    for (size_t shift = 0; shift < 12; ++shift) {
      const std::string name = std::string(c.name) + ", shift " + std::to_string(shift);
      rq3test::writeFile(path(), filler(kBlock - 6 + shift) + c.tail + filler(shift * 7));
      const std::vector<Line> expected = streamLines(path());
      ASSERT_FALSE(expected.empty()) << name;

      AnswerText text;
      ASSERT_TRUE(text.open(path())) << name;
      std::vector<Line> read;
      std::string_view line;
      size_t raw = 0;
      long long before = 0;
      while (text.nextLine(line, raw)) {
        read.push_back({std::string(line), text.position()});
        EXPECT_EQ(before + static_cast<long long>(raw), text.position()) << name;
        before = text.position();
      }
      EXPECT_TRUE(text.atEnd()) << name;
      ASSERT_EQ(read.size(), expected.size()) << name;
      for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].text, expected[i].text) << name << ", line " << i;
        EXPECT_EQ(read[i].end, expected[i].end) << name << ", line " << i;
      }

      // Back to each position: the lines from there on are read again, from
      // the block held or from the stream.
      for (size_t i = read.size(); i-- > 0;) {
        text.moveTo(read[i].end);
        EXPECT_FALSE(text.atEnd()) << name;
        for (size_t j = i + 1; j < read.size() && j < i + 3; ++j) {
          ASSERT_TRUE(text.nextLine(line, raw)) << name << ", from line " << i;
          EXPECT_EQ(std::string(line), read[j].text) << name << ", from line " << i;
          EXPECT_EQ(text.position(), read[j].end) << name << ", from line " << i;
        }
      }
      text.moveTo(0);
      ASSERT_TRUE(text.nextLine(line, raw)) << name;
      EXPECT_EQ(std::string(line), read[0].text) << name;
      // Past the end: the read stands at the end of the text.
      text.moveTo(read.back().end + 1000);
      EXPECT_EQ(text.position(), read.back().end) << name;
      EXPECT_FALSE(text.nextLine(line, raw)) << name;
      EXPECT_TRUE(text.atEnd()) << name;
    }
  }
}

// A line handed out stays readable while the next one is read, even when
// that read takes the next block.
TEST_F(VekAnswerTextTest, ALineStaysWhileTheNextIsRead) {
  for (size_t shift = 0; shift < 12; ++shift) {
    rq3test::writeFile(path(), filler(kBlock - 6 + shift) + "value line\n</Value>\n" + filler(kBlock));
    AnswerText text;
    ASSERT_TRUE(text.open(path()));
    std::string_view previous;
    std::string_view line;
    size_t raw = 0;
    std::string copy;
    while (text.nextLine(line, raw) && copy != "</Value>") {
      if (!previous.empty()) {
        EXPECT_EQ(std::string(previous), copy) << "shift " << shift;
      }
      previous = line;
      copy.assign(line);
    }
    EXPECT_EQ(copy, "</Value>") << "shift " << shift;
  }
}

}  // namespace
