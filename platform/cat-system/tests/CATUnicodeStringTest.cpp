/*
 * Tests a string class whose texts can come from Windows-1252 bytes, UTF-8 or UTF-16 units and
 * must behave alike whichever it was. Positions and lengths count UTF-16 units, and characters the
 * code page lacks become '?' only on conversion to bytes. Short cases pin down the answers of each
 * operation; the later tests compare long texts with plain std::string results. Copies,
 * self-appends and moves are covered because they touch the storage behind the text.
 */
#include <gtest/gtest.h>

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"

// Compare does not answer a sign as strcmp does: 2 means equal, 1 equal except for case, 0
// different. Testing its result as a truth value would take "pART" for a match.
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
  // The literal is split because a hex escape takes every hex digit that follows: "\xACa" would be
  // read as one escape.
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
  // A start of -1 means the end of the text for a backward search, so the last dot is found.
  EXPECT_EQ(s.SearchSubString(".", -1, CATUnicodeString::CATSearchModeBackward), 3);
  EXPECT_EQ(s.SearchSubString("x"), -1);
  EXPECT_EQ(s.SubString(2, 3), "b.c");
  // A length beyond the end is cut down: ten characters from position 4 give the one that is left.
  EXPECT_EQ(s.SubString(4, 10), "c");
  CATUnicodeString t("aaa");
  // Inserted text is not searched again. Each of the three letters becomes two, giving six; a
  // rescan would keep finding new ones.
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
  // 0 can stand for "not found" because positions start at 1.
  EXPECT_EQ(l.Locate("c"), 0);
  EXPECT_THROW(l[0], std::out_of_range);
  EXPECT_THROW(l[3], std::out_of_range);
  l.InsertAt(1, "z");
  EXPECT_EQ(l[1], "z");
  // The list grows from three entries to five, and the new places hold empty texts.
  l.Size(5);
  EXPECT_EQ(l[5], "");
}

namespace {

CATUnicodeString fromUtf8(const char* text) {
  CATUnicodeString s;
  s.BuildFromUTF8(std::string(text));
  return s;
}

// Sets the units directly, so a test can hold characters that have no code-page byte, such as
// U+0100.
CATUnicodeString fromUnits(const std::u16string& units) {
  CATUnicodeString s;
  s.SetText16(units);
  return s;
}

}  // namespace

// Text the code page holds and text it does not are kept apart: however a text
// was built, equal texts compare, order and convert alike.
TEST(CATUnicodeStringTest, EqualTextsAreEqualWhateverBuiltThem) {
  // U+0100 is not in the code page. Once it is removed, cut off or replaced, what remains fits the
  // page again and must equal a text built from bytes.
  CATUnicodeString wide = fromUnits(u"a\u0100b");
  CATUnicodeString withoutIt(wide);
  withoutIt.Remove(1, 1);
  CATUnicodeString replaced = fromUnits(u"x\u0100y");
  EXPECT_EQ(replaced.ReplaceAll(fromUnits(u"\u0100"), "-"), 1);
  struct Case {
    const char* what;
    CATUnicodeString a, b;
  } cases[] = {
      {"8-bit and UTF-8",
       "Pi\xE8"
       "ce",
       fromUtf8("Pi\xC3\xA8"
                "ce")},
      {"8-bit and UTF-16",
       "Pi\xE8"
       "ce",
       fromUnits(u"Pi\u00E8ce")},
      {"euro sign", "\x80", fromUtf8("\xE2\x82\xAC")},
      {"undefined byte", "\x81", fromUnits(u"\u0081")},
      {"a wide character removed", withoutIt, "ab"},
      {"a wide character cut off", wide.SubString(2, 1), "b"},
      {"a wide character replaced", replaced, "x-y"},
      {"upper-cased apart", fromUnits(u"\u00FF\u0161"), "\x9F\x8A"},
  };
  // The index is tied to the last row, "upper-cased apart"; move it when rows are added or
  // reordered before that one. U+00FF becomes U+0178 (byte 0x9F) and U+0161 becomes U+0160 (byte
  // 0x8A).
  cases[7].a.ToUpper();
  for (const Case& c : cases) {
    EXPECT_TRUE(c.a == c.b) << c.what;
    EXPECT_EQ(c.a.Compare(c.b), 2) << c.what;
    EXPECT_FALSE(c.a < c.b || c.b < c.a) << c.what;
    EXPECT_STREQ(c.a.CastToCharPtr(), c.b.CastToCharPtr()) << c.what;
    EXPECT_EQ(c.a.GetText16(), c.b.GetText16()) << c.what;
    EXPECT_EQ(c.a.ConvertToUTF8(), c.b.ConvertToUTF8()) << c.what;
  }
}

TEST(CATUnicodeStringTest, TextOutsideTheCodePage) {
  CATUnicodeString s = fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC.CATPart");  // two CJK characters
  EXPECT_EQ(s.GetLengthInChar(), 10);
  EXPECT_STREQ(s.CastToCharPtr(), "??.CATPart");
  EXPECT_EQ(s.SearchSubString(".CATPart"), 2);
  EXPECT_EQ(s.SearchSubString("CAT", -1, CATUnicodeString::CATSearchModeBackward), 3);
  // Both texts convert to the same bytes, so this holds only if the search compares characters and
  // not their converted form.
  EXPECT_EQ(CATUnicodeString("??.CATPart").SearchSubString(s), -1);
  EXPECT_EQ(s.Compare("??.CATPart"), 0);
  EXPECT_EQ(s.Compare(fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC.catpart")), 1);
  EXPECT_EQ(s.ConvertToUTF8(), "\xE6\x97\xA5\xE6\x9C\xAC.CATPart");

  // A character beyond 16 bits takes two units; a lone half converts to U+FFFD.
  CATUnicodeString face = fromUtf8("\xF0\x9F\x98\x80");
  EXPECT_EQ(face.GetLengthInChar(), 2);
  // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
  // ten, 0x200, to 0xDC00.
  EXPECT_EQ(face.GetChar(0), 0xD83D);
  EXPECT_EQ(face.GetChar(1), 0xDE00);
  EXPECT_EQ(face.ConvertToUTF8(), "\xF0\x9F\x98\x80");
  // SubString counts units and can therefore cut a pair in half.
  EXPECT_EQ(face.SubString(1, 1).ConvertToUTF8(), "\xEF\xBF\xBD");
  // Room for the two halves and the closing zero, which BuildFromWChar needs because it is given
  // no length.
  WCHAR units[3];
  face.ConvertToWChar(units);
  CATUnicodeString back;
  back.BuildFromWChar(units);
  EXPECT_TRUE(back == face);
  // 0xC3 opens a two-byte sequence that never ends; it gives one replacement character instead of
  // being dropped.
  EXPECT_EQ(fromUtf8("\xC3").GetText16(), std::u16string(u"\uFFFD"));
}

TEST(CATUnicodeStringTest, CaseBlindCompareAndFolding) {
  const std::string ascii40 = "Bracket-1001.CATPart Bracket-1002.CATPa";
  std::string upper40 = ascii40;
  for (char& c : upper40)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  std::string latin40 = ascii40, latinUpper40 = upper40;
  // The long texts have 39 characters. Index 20 is the space between the two names, and index 35
  // further down changes an 'A' near the end.
  latin40[20] = '\xE9';
  latinUpper40[20] = '\xC9';
  std::string late = upper40;
  late[35] = 'X';
  // 0xF7 and 0xD7 lie 32 apart just as a letter and its capital do, so folding by that distance
  // alone would wrongly match them.
  struct Case {
    std::string a, b;
    int expected;
  } cases[] = {
      {"Part", "pART", 1},
      {"\xE9t\xC9", "\xC9T\xE9", 1},                // Latin-1 letters
      {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F", 1},  // the code page's own: š œ ž ÿ
      {"\xF7", "\xD7", 0},                          // division and multiplication signs
      {"\xDF", "SS", 0},                            // no folding changes the length
      {ascii40, upper40, 1},
      {latin40, latinUpper40, 1},
      {ascii40, late, 0},
      {"", "", 2},
      {"a", "", 0},
  };
  for (const Case& c : cases) {
    // Each pair is compared both ways round, since the answer may not depend on which text comes
    // first.
    EXPECT_EQ(CATUnicodeString(c.a.c_str()).Compare(c.b.c_str()), c.expected) << c.a << " / " << c.b;
    EXPECT_EQ(CATUnicodeString(c.b.c_str()).Compare(c.a.c_str()), c.expected) << c.b << " / " << c.a;
  }
  CATUnicodeString folded(latin40.c_str());
  folded.ToUpper();
  EXPECT_TRUE(folded == latinUpper40.c_str());
  folded.ToLower();
  std::string lower40 = latin40;
  for (char& c : lower40)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  EXPECT_TRUE(folded == lower40.c_str());
  CATUnicodeString letters("\x9A\xFF\xE0");
  letters.ToUpper();
  EXPECT_TRUE(letters == "\x8A\x9F\xC0");
  // GetChar answers the character, U+0178, not its code-page byte 0x9F. This capital lies outside
  // Latin-1 although the small letter is in it.
  EXPECT_EQ(letters.GetChar(1), 0x178);
}

TEST(CATUnicodeStringTest, OrderFollowsTheUTF16Units) {
  std::string head(30, 'a');
  // The euro sign is byte 0x80 but character U+20AC: above every Latin-1 letter.
  EXPECT_TRUE(CATUnicodeString("\xFF") < CATUnicodeString("\x80"));
  // The thirty equal letters move the deciding character away from the start, where a comparison
  // by blocks may take another path.
  EXPECT_TRUE(CATUnicodeString((head + "\xFF").c_str()) < CATUnicodeString((head + "\x80").c_str()));
  EXPECT_TRUE(CATUnicodeString("\xFF") < fromUnits(u"\u0100"));
  EXPECT_TRUE(fromUnits(u"\u0100") < CATUnicodeString("\x80"));
  EXPECT_TRUE(CATUnicodeString("ab") < CATUnicodeString("abc"));
  EXPECT_TRUE(CATUnicodeString() < CATUnicodeString("a"));
  EXPECT_FALSE(CATUnicodeString("b") < CATUnicodeString("abc"));
  EXPECT_TRUE(CATUnicodeString("b") > CATUnicodeString("abc"));
}

TEST(CATUnicodeStringTest, CopiesChangeApart) {
  CATUnicodeString a("abc");
  // Taken before the copies change and checked after: a copy that wrote into shared storage would
  // show up here.
  const char* text = a.CastToCharPtr();
  CATUnicodeString b = a;
  b += "d";
  b.ToUpper();
  CATUnicodeString c = a;
  c.Append(c);
  CATUnicodeString d = a;
  // The replacement is the text being changed: 'a' gives way to "abc" and "bc" follows. It has to
  // be read before it is overwritten.
  d.ReplaceSubString(0, 1, d);
  EXPECT_STREQ(text, "abc");
  EXPECT_TRUE(a == "abc");
  EXPECT_TRUE(b == "ABCD");
  EXPECT_TRUE(c == "abcabc");
  EXPECT_TRUE(d == "abcbc");
  CATUnicodeString e("xy");
  // The argument comes from e itself, which may move while it grows. Two characters doubled five
  // times make 64.
  for (int i = 0; i < 5; ++i) e += e.CastToCharPtr();
  EXPECT_EQ(e.GetLengthInChar(), 64);
  // An unshared text appended to itself, in its room and growing.
  CATUnicodeString f("xy");
  f += "z";
  for (int i = 0; i < 4; ++i) f.Append(f);
  std::string sixteen;
  for (int i = 0; i < 16; ++i) sixteen += "xyz";
  EXPECT_TRUE(f == sixteen.c_str());
  CATUnicodeString moved(std::move(e));
  // The standard leaves a moved-from object's value open in general; this class promises an empty
  // text.
  EXPECT_TRUE(e.IsNull());
  EXPECT_EQ(moved.GetLengthInChar(), 64);
}

TEST(CATUnicodeStringTest, EmptyTextsAndZeroCharacters) {
  CATUnicodeString cut("abc");
  cut.Remove(0, 3);
  const CATUnicodeString empties[] = {CATUnicodeString(),
                                      "",
                                      CATUnicodeString("x", 0),
                                      cut,
                                      CATUnicodeString("abc").SubString(1, 0),
                                      fromUtf8(""),
                                      fromUnits(u"")};
  for (const CATUnicodeString& e : empties) {
    EXPECT_TRUE(e.IsNull());
    EXPECT_TRUE(e == "");
    EXPECT_EQ(e.Compare(CATUnicodeString()), 2);
    EXPECT_STREQ(e.CastToCharPtr(), "");
    EXPECT_EQ(e.SearchSubString(""), 0);
  }
  // The explicit length keeps the zero inside the text; without it the text would end after "a".
  CATUnicodeString zero("a\0b", 3);
  EXPECT_EQ(zero.GetLengthInChar(), 3);
  EXPECT_EQ(zero.GetChar(2), u'b');
  EXPECT_FALSE(zero == "a");
  char out[4] = {'x', 'x', 'x', 'x'};
  zero.ConvertToChar(out);  // a C text ends at its first zero
  EXPECT_STREQ(out, "a");
  // out[1] holds the closing zero, and nothing may be written behind it.
  EXPECT_EQ(out[2], 'x');
}

// Strip and Resize take their character as a Latin-1 code, the constructor
// from a character as a code-page byte.
TEST(CATUnicodeStringTest, CharactersGivenAsBytes) {
  // Strip looks for U+0080, but the byte 0x80 in the text became U+20AC, so nothing is removed.
  // The next text really holds U+0080.
  EXPECT_TRUE(CATUnicodeString("\x80x\x80").Strip(CATUnicodeString::CATStripModeBoth, '\x80') == "\x80x\x80");
  EXPECT_TRUE(fromUnits(u"\u0080x\u0080").Strip(CATUnicodeString::CATStripModeBoth, '\x80') == "x");
  EXPECT_TRUE(CATUnicodeString("  x ").Strip() == "x");
  EXPECT_TRUE(CATUnicodeString("\xE9x").Strip(CATUnicodeString::CATStripModeLeading, '\xE9') == "x");
  CATUnicodeString padded("a");
  padded.Resize(3, '\x80');
  EXPECT_EQ(padded.GetChar(1), 0x80);
  // U+0080 has no byte in the code page, so each of the two padding characters converts to '?'.
  EXPECT_STREQ(padded.CastToCharPtr(), "a??");
  padded.Resize(1);
  EXPECT_TRUE(padded == "a");
  EXPECT_EQ(CATUnicodeString('\x80', 2).GetText16(), std::u16string(u"\u20AC\u20AC"));
}

// The byte loops run over blocks and an overlapping last block: every length
// and every place of a difference must give what one character at a time gives.
TEST(CATUnicodeStringTest, LongTextsAgreeWithCharacterByCharacter) {
  for (size_t length = 1; length <= 100; ++length) {
    std::string base;
    for (size_t i = 0; i < length; ++i) base += static_cast<char>('a' + i % 26);
    const CATUnicodeString text(base.c_str());
    for (size_t at = 0; at < length; ++at) {
      // Subtracting 32 gives the capital, which differs only in case; '#' and the accented letter
      // differ outright.
      struct Variant {
        char c;
        int compare;
      } variants[] = {{static_cast<char>(base[at] - 32), 1}, {'#', 0}, {'\xE9', 0}};
      for (const Variant& v : variants) {
        std::string other = base;
        other[at] = v.c;
        const CATUnicodeString changed(other.c_str());
        ASSERT_EQ(text.Compare(changed), v.compare) << length << " " << at << " " << v.c;
        // std::string orders its bytes as unsigned, which for ASCII and 0xE9 is also the order of
        // the UTF-16 units.
        ASSERT_EQ(text < changed, base < other) << length << " " << at << " " << v.c;
        CATUnicodeString upper(other.c_str());
        upper.ToUpper();
        std::string expected = other;
        for (char& c : expected)
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (v.c == '\xE9') expected[at] = '\xC9';
        ASSERT_TRUE(upper == expected.c_str()) << length << " " << at;
      }
    }
    CATUnicodeString fromUtf8;
    fromUtf8.BuildFromUTF8(base);
    ASSERT_TRUE(fromUtf8 == text);
    std::string withZero = base;
    // For length 1 the zero falls on position 0, so the converted text must be empty.
    withZero[length / 2] = '\0';
    fromUtf8.BuildFromUTF8(withZero);
    char out[128];
    fromUtf8.ConvertToChar(out);
    ASSERT_EQ(std::string(out), base.substr(0, length / 2));
    CATUnicodeString dotted(base.c_str());
    // The alphabet repeats every 26 letters, so the number of 'a' is the length divided by 26,
    // rounded up: 27 letters hold two.
    ASSERT_EQ(dotted.ReplaceAll("a", "-+"), static_cast<int>((length + 25) / 26));
    std::string replaced;
    for (char c : base) replaced += c == 'a' ? std::string("-+") : std::string(1, c);
    ASSERT_TRUE(dotted == replaced.c_str());
  }
}

// Backward searches find what std::string::rfind finds, for every start.
TEST(CATUnicodeStringTest, BackwardSearchesAgreeWithRfind) {
  const std::string text = "a\\b/Part.1.CATPart\\..\\Part.CATPart";
  for (const char* word : {"\\", "/", ".", "Part", "Part.C", ".CATPart", "a", "t", "zz", "\\..\\", ""}) {
    for (int pos = -1; pos <= static_cast<int>(text.size()) + 1; ++pos) {
      // A start below zero or at or past the end means the whole text. rfind then answers the last
      // match beginning at or before the start.
      const size_t from = pos < 0 || pos >= static_cast<int>(text.size()) ? std::string::npos : pos;
      const size_t expected = text.rfind(word, from);
      EXPECT_EQ(
          expected == std::string::npos ? -1 : static_cast<int>(expected),
          CATUnicodeString(text.c_str()).SearchSubString(word, pos, CATUnicodeString::CATSearchModeBackward))
          << word << " from " << pos;
    }
  }
}
