#include <gtest/gtest.h>

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"

TEST(CATUnicodeStringTest, CompareAnswersTwoOneZero) {
  EXPECT_EQ(CATUnicodeString("Part").Compare("Part"), 2);
  EXPECT_EQ(CATUnicodeString("Part").Compare("pART"), 1);
  EXPECT_EQ(CATUnicodeString("Part").Compare("Parts"), 0);
  EXPECT_EQ(CATUnicodeString("\xC9t\xE9").Compare("\xE9T\xC9"), 1);  // Latin-1 letters fold too
}

TEST(CATUnicodeStringTest, EightBitConversionIsWindows1252) {
  CATUnicodeString euro("\x80");
  EXPECT_EQ(euro.GetLengthInChar(), 1);
  EXPECT_EQ(euro.GetText16()[0], u'\u20AC');
  EXPECT_STREQ(euro.CastToCharPtr(), "\x80");
  CATUnicodeString fromUtf8;
  fromUtf8.BuildFromUTF8(
      std::string("\xE2\x82\xAC"
                  "a"));
  EXPECT_EQ(fromUtf8, euro + "a");
  EXPECT_EQ(fromUtf8.ConvertToUTF8(),
            "\xE2\x82\xAC"
            "a");
}

TEST(CATUnicodeStringTest, SearchAndReplaceUseZeroBasedPositions) {
  CATUnicodeString s("a.b.c");
  EXPECT_EQ(s.SearchSubString("."), 1);
  EXPECT_EQ(s.SearchSubString(".", 2), 3);
  EXPECT_EQ(s.SearchSubString(".", -1, CATUnicodeString::CATSearchModeBackward), 3);
  EXPECT_EQ(s.SearchSubString("x"), -1);
  EXPECT_EQ(s.SubString(2, 3), "b.c");
  EXPECT_EQ(s.SubString(4, 10), "c");
  CATUnicodeString t("aaa");
  EXPECT_EQ(t.ReplaceAll("a", "aa"), 3);
  EXPECT_EQ(t, "aaaaaa");
  CATUnicodeString u("x-y-z");
  EXPECT_EQ(u.ReplaceSubString("-", "+"), 1);
  EXPECT_EQ(u, "x+y-z");
}

TEST(CATUnicodeStringTest, NumbersThroughPrintfFormats) {
  CATUnicodeString s;
  s.BuildFromNum(-42);
  EXPECT_EQ(s, "-42");
  s.BuildFromNum(1.5, "%.3f");
  EXPECT_EQ(s, "1.500");
  int v = 0;
  EXPECT_EQ(CATUnicodeString("17").ConvertToNum(&v), 1);
  EXPECT_EQ(v, 17);
  EXPECT_LE(CATUnicodeString("x").ConvertToNum(&v), 0);
}

TEST(CATUnicodeStringTest, ListsAreOneBased) {
  CATListValCATUnicodeString l;
  l.Append("a");
  l.Append("b");
  EXPECT_EQ(l[1], "a");
  EXPECT_EQ(l.Locate("b"), 2);
  EXPECT_EQ(l.Locate("c"), 0);
  EXPECT_THROW(l[0], std::out_of_range);
  EXPECT_THROW(l[3], std::out_of_range);
  l.InsertAt(1, "z");
  EXPECT_EQ(l[1], "z");
  l.Size(5);
  EXPECT_EQ(l[5], "");
}
