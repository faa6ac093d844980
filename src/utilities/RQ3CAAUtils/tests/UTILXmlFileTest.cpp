/*
 * Checks the two steps by which UTILXmlFile reads a tagged value from single lines.
 * findStartBalise gives the tag name and the index of its ">", and findValue takes that index and
 * reads on to the closing of the same tag. A value may span lines, and the closed flag tells the
 * caller whether its end was reached.
 */
#include <gtest/gtest.h>

#include "UTILXmlFile.h"
#include "WinTypes.h"

TEST(UTILXmlFileTest, FindStartBalise) {
  // The end is the index of ">": Klix_tmp_dir has 12 characters after the "<" at 0, which gives
  // 13, and three leading blanks make it 16.
  struct Case {
    const char* line;
    const char* tag;
    bool alone;
    int end;
  } cases[] = {
      {"<Klix_tmp_dir>", "Klix_tmp_dir", true, 13},
      {"   <Klix_tmp_dir>", "Klix_tmp_dir", true, 16},  // leading blanks
      {"<Klix_tmp_dir>C:\\tmp</Klix_tmp_dir>", "Klix_tmp_dir", false, 13},
      {"</Klix_tmp_dir>", "/Klix_tmp_dir", true, 14},
      {"no tag here", "", true, -1},
      {"<unclosed", "", true, -1},
      {"a > b <c", "", true, -1},  // a ">" before the "<" does not count
      {"", "", true, -1},
  };
  for (const Case& c : cases) {
    // The outputs start with wrong values, so the rows without a tag prove that all three are
    // overwritten.
    CATUnicodeString tag("stale");
    bool alone = false;
    int end = 99;
    // The result is 0 with or without a tag; only an end of -1 tells that none was found.
    EXPECT_EQ(UTILXmlFile::findStartBalise(c.line, tag, alone, end), 0);
    EXPECT_EQ(tag, c.tag) << c.line;
    EXPECT_EQ(alone, c.alone) << c.line;
    EXPECT_EQ(end, c.end) << c.line;
  }
}

TEST(UTILXmlFileTest, FindValueAfterTheOpeningTag) {
  CATUnicodeString line("<Klix_tmp_dir>C:\\tmp</Klix_tmp_dir>");
  CATUnicodeString tag, value("stale");
  bool alone = true, closed = false;
  int end = -1;
  // This sets tag to Klix_tmp_dir and end to 13, so the value below starts at index 14.
  UTILXmlFile::findStartBalise(line, tag, alone, end);
  EXPECT_EQ(UTILXmlFile::findValue(line, tag, value, closed, end), 0);
  EXPECT_EQ(value, "C:\\tmp");
  EXPECT_TRUE(closed);
}

TEST(UTILXmlFileTest, FindValueOverSeveralLines) {
  CATUnicodeString value;
  bool closed = true;
  // A line holding only the opening tag has nothing after it.
  EXPECT_EQ(UTILXmlFile::findValue("<client>", "client", value, closed, 7), E_FAIL);
  EXPECT_EQ(value, "");
  EXPECT_FALSE(closed);
  // A continuation line, read from its start.
  EXPECT_EQ(UTILXmlFile::findValue("first part", "client", value, closed, 0), 0);
  // Index 0 includes the first character, unlike the index of a ">", which is skipped.
  EXPECT_EQ(value, "first part");
  EXPECT_FALSE(closed);
  // A negative index also reads from the start of the line.
  EXPECT_EQ(UTILXmlFile::findValue("end</client>", "client", value, closed, -3), 0);
  EXPECT_EQ(value, "end");
  EXPECT_TRUE(closed);
  // Blanks only become an empty value; other tags' closings do not end it.
  EXPECT_EQ(UTILXmlFile::findValue("<a>   </a>", "a", value, closed, 2), 0);
  EXPECT_EQ(value, "");
  EXPECT_TRUE(closed);
  EXPECT_EQ(UTILXmlFile::findValue("<a>x</b>", "a", value, closed, 2), 0);
  EXPECT_EQ(value, "x</b>");
  EXPECT_FALSE(closed);
  // No escape is undone.
  EXPECT_EQ(UTILXmlFile::findValue("<a>&lt;x&gt;</a>", "a", value, closed, 2), 0);
  EXPECT_EQ(value, "&lt;x&gt;");
  EXPECT_EQ(UTILXmlFile::findValue("", "a", value, closed, 0), E_FAIL);
}
