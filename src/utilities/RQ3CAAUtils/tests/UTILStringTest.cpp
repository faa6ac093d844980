/*
 * Checks the text helpers with tables of small cases and, for XML escaping and short copies, with
 * sweeps over many lengths and positions. Many helpers return a code and give their result through
 * an argument; the tests often fill that argument with old content first, so that a result not
 * cleared would show. items() and tokens() convert between CATIA lists, which count from 1, and
 * standard containers. The tests of environment references share a fixture that holds the marks
 * around a reference.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "RQ3CAADebugOptions.h"
#include "RQ3TestSupport.h"
#include "UTILString.h"

namespace {

std::vector<std::string> items(const CATListValCATUnicodeString& list) {
  std::vector<std::string> out;
  for (int i = 1; i <= list.Size(); ++i) out.push_back(list[i].CastToCharPtr());
  return out;
}

CATListValCATUnicodeString tokens(std::initializer_list<const char*> values) {
  CATListValCATUnicodeString list;
  for (const char* v : values) list.Append(v);
  return list;
}

}  // namespace

TEST(UTILStringTest, StartsWithAndCase) {
  // The last argument tells whether case is ignored.
  EXPECT_TRUE(UTILString::startsWith("CATPart1", "CATPart", false));
  EXPECT_FALSE(UTILString::startsWith("catpart1", "CATPart", false));
  EXPECT_TRUE(UTILString::startsWith("catpart1", "CATPart", true));
  // A prefix longer than the text never matches, even though the text agrees as far as it goes.
  EXPECT_FALSE(UTILString::startsWith("CAT", "CATPart", true));
  EXPECT_TRUE(UTILString::startsWith("x", "", false));
  EXPECT_TRUE(UTILString::isEmpty(""));
  EXPECT_FALSE(UTILString::isEmpty(" "));

  // The conversion works in place, so it needs a writable array and not a literal.
  char text[] = "MiXeD 1";
  EXPECT_EQ(UTILString::toLowerCase(text), 0);
  EXPECT_STREQ(text, "mixed 1");
  EXPECT_EQ(UTILString::toUpperCase(text), 0);
  EXPECT_STREQ(text, "MIXED 1");
  char empty[] = "";
  EXPECT_EQ(UTILString::toLowerCase(empty), 201);
  EXPECT_EQ(UTILString::toUpperCase(nullptr), 201);
}

TEST(UTILStringTest, LinesAndCleaning) {
  CATUnicodeString line("a\tb\r\nc\n");
  EXPECT_EQ(UTILString::cleanReadLine(line), 0);
  EXPECT_EQ(line, "ab\rc");  // carriage returns stay
  EXPECT_EQ(UTILString::getFirstLine("one\r\ntwo"), "one");
  EXPECT_EQ(UTILString::getFirstLine("one\ntwo\n"), "one");
  // A text that begins with a line break has an empty first line.
  EXPECT_EQ(UTILString::getFirstLine("\nx"), "");
  EXPECT_EQ(UTILString::getFirstLine("only"), "only");
}

TEST(UTILStringTest, LeftAndRightOfTheLastSeparator) {
  CATUnicodeString out("stale"), left, right;
  EXPECT_EQ(UTILString::getLeftString("a.b.c", ".", out), 0);
  EXPECT_EQ(out, "a.b");
  EXPECT_EQ(UTILString::getRightString("a.b.c", ".", out), 0);
  // The right part keeps the separator, so left and right together give the whole text again.
  EXPECT_EQ(out, ".c");
  EXPECT_EQ(UTILString::getLeftString("abc", ".", out), 202);
  EXPECT_EQ(out, "");
  out = "stale";
  EXPECT_EQ(UTILString::getRightString("abc", ".", out), 202);
  EXPECT_EQ(out, "");
  EXPECT_EQ(UTILString::getLeftString("", ".", out), 201);
  EXPECT_EQ(UTILString::getRightString("", ".", out), 201);
  // A separator at the very start is found, so the code is 0 although the left part is empty; only
  // the code tells this from a missing separator.
  EXPECT_EQ(UTILString::getLeftString(".hidden", ".", out), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(UTILString::getLeftString("dir\\\\file", "\\\\", out), 0);  // several-character separator
  EXPECT_EQ(out, "dir");

  EXPECT_EQ(UTILString::getLeftAndRightStrings("name.v1.CATPart", ".", left, right), 0);
  EXPECT_EQ(left, "name.v1");
  EXPECT_EQ(right, ".CATPart");
  // Without a separator the whole text goes to the left, whereas getLeftString() empties its
  // output in that case.
  EXPECT_EQ(UTILString::getLeftAndRightStrings("name", ".", left, right), 202);
  EXPECT_EQ(left, "name");
  EXPECT_EQ(right, "");
  EXPECT_EQ(UTILString::getLeftAndRightStrings("", ".", left, right), 201);
  EXPECT_EQ(left, "");
  EXPECT_EQ(right, "");
}

TEST(UTILStringTest, SplitTexts) {
  struct Case {
    const char* text;
    const char* sep;
    std::vector<std::string> expected;
  } cases[] = {
      {"a;b;c", ";", {"a", "b", "c"}},
      {"a;;b", ";", {"a", "", "b"}},
      {"a;b;", ";", {"a", "b", ""}},
      {";a", ";", {"", "a"}},
      {"", ";", {""}},
      {"abc", ";", {"abc"}},
      {";", ";", {"", ""}},
      {"x__param__y__param__", "__param__", {"x", "y", ""}},
      {"abc", "", {"abc"}},  // an empty separator never occurs
  };
  for (const Case& c : cases) {
    // The old item must be gone afterwards: split() replaces the list and does not add to it.
    CATListValCATUnicodeString list = tokens({"stale"});
    EXPECT_EQ(UTILString::split(c.text, c.sep, list), 0);
    EXPECT_EQ(items(list), c.expected) << "\"" << c.text << "\" at \"" << c.sep << "\"";
  }
}

TEST(UTILStringTest, SplittingALongTextReadsItOnce) {
  // A fraction of a second for 4 MiB of short pieces; copying the rest of the
  // text for each piece took 8.5 s for one MiB, so minutes for four. The bound
  // leaves room for a heavily loaded machine and the sanitizers.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
  const double bound = 30.0;
#else
  const double bound = 10.0;
#endif
  std::string bytes;
  // The pieces run from 0 to 999 and start again, until the text has at least 4 MiB.
  for (int i = 0; bytes.size() < (4u << 20); ++i) bytes += std::to_string(i % 1000) + ";";
  std::u16string wide;
  // The bullet does not fit into one byte, so this variant makes split() work on 16-bit text.
  for (char c : bytes) wide += c == ';' ? u'\u2022' : static_cast<char16_t>(c);
  CATUnicodeString wideText;
  wideText.SetText16(wide);
  CATUnicodeString wideSep;
  wideSep.SetText16(u"\u2022");
  struct Case {
    CATUnicodeString text, sep;
  } cases[] = {{CATUnicodeString(bytes.c_str()), ";"}, {wideText, wideSep}};
  for (const Case& c : cases) {
    CATListValCATUnicodeString pieces;
    const auto start = std::chrono::steady_clock::now();
    UTILString::split(c.text, c.sep, pieces);
    // Taken before the checks and the joining below, so that the bound applies to split() alone.
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, bound);
    ASSERT_GT(pieces.Size(), 3);
    EXPECT_EQ(pieces[1], "0");
    // Lists count from 1, so this is the piece made with i = 1000, and 1000 % 1000 is 0.
    EXPECT_EQ(pieces[1001], "0");
    EXPECT_EQ(pieces[pieces.Size()], "");  // after the last separator
    CATUnicodeString joined;
    UTILString::concat(pieces, c.sep, joined);
    // Joining the pieces must give the text back, so none was lost, added or cut short.
    EXPECT_TRUE(joined == c.text);
  }
}

TEST(UTILStringTest, SplitNumbersAndConcat) {
  CATRawColldouble doubles;
  doubles.Append(9.0);
  // Pieces that are not numbers are left out, here "x" and the empty one, so positions in the list
  // need not match those in the text. The 9 from before is gone as well.
  UTILString::split("1.5,x,-2e3,,4", ",", doubles);
  EXPECT_EQ(doubles.values(), (std::vector<double>{1.5, -2000.0, 4.0}));
  CATRawCollint ints;
  UTILString::split("3 y -7", " ", ints);
  EXPECT_EQ(ints.values(), (std::vector<int>{3, -7}));

  CATUnicodeString out("stale");
  EXPECT_EQ(UTILString::concat(doubles, ";", out), 0);
  EXPECT_EQ(out, "1.5;-2000;4");
  EXPECT_EQ(UTILString::concat(ints, ", ", out), 0);
  EXPECT_EQ(out, "3, -7");
  EXPECT_EQ(UTILString::concat(tokens({"a", "", "c"}), "|", out), 0);
  EXPECT_EQ(out, "a||c");
  // An empty list gives an empty text and still returns 0.
  EXPECT_EQ(UTILString::concat(CATListValCATUnicodeString(), "|", out), 0);
  EXPECT_EQ(out, "");
  CATRawCollint none;
  EXPECT_EQ(UTILString::concat(none, ",", out), 0);
  EXPECT_EQ(out, "");
}

TEST(UTILStringTest, GetStringsCutsAtZeroBytes) {
  // Two zero bytes in a row give an empty text between them, and the last byte counts as a text
  // although no zero byte follows it.
  const unsigned char bytes[] = {'a', 'b', 0, 0, 'c', 0, 0xE9};
  CATListValCATUnicodeString list = tokens({"stale"});
  EXPECT_EQ(UTILString::getStrings(_SEQUENCE_octet(bytes, sizeof bytes), list), 0);
  EXPECT_EQ(items(list), (std::vector<std::string>{"ab", "", "c", "\xE9"}));
  // The first three bytes are "ab" and its closing zero. That zero ends the text and starts no new
  // one, whereas split() gives an empty last piece after a final separator.
  EXPECT_EQ(UTILString::getStrings(_SEQUENCE_octet(bytes, 3), list), 0);
  EXPECT_EQ(items(list), (std::vector<std::string>{"ab"}));
  EXPECT_EQ(UTILString::getStrings(_SEQUENCE_octet(), list), 0);
  EXPECT_EQ(list.Size(), 0);
}

TEST(UTILStringTest, OneLineEncodingAndDecoding) {
  // Both kinds of line break become @=@ and the tab becomes #=#; a carriage return without a
  // newline is kept.
  CATUnicodeString text("l1\r\nl2\nl3\tx\ry");
  EXPECT_EQ(UTILString::replaceNewLineForMappings(text), 0);
  EXPECT_EQ(text, "l1@=@l2@=@l3#=#x\ry");

  EXPECT_EQ(UTILString::decode("a%3Db%3Ac%2Fd%3Fe%26f+g"), "a=b:c/d?e&f g");
  EXPECT_EQ(UTILString::decode("%3d%20%2f"), "%3d%20%2f");  // lower case and other codes stay
  EXPECT_EQ(UTILString::decode(nullptr), "");
}

TEST(UTILStringTest, ReplaceForbiddenChar) {
  // Each forbidden character, the space included, becomes one underscore, so the length stays the
  // same: "[g]/p" turns into "_g__p".
  CATUnicodeString name("[g]/p?\\m<a>\"t|d:*&(x) y");
  EXPECT_EQ(UTILString::replaceForbiddenChar(name), 0);
  EXPECT_EQ(name, "_g__p__m_a__t_d____x__y");
  CATUnicodeString clean("Group1_Ply-2.Mat");
  UTILString::replaceForbiddenChar(clean);
  EXPECT_EQ(clean, "Group1_Ply-2.Mat");
}

TEST(UTILStringTest, NumbersForThePdmSideKeepTheirPointUnderACommaLocale) {
  rq3test::ScopedCommaLocale comma;
  ASSERT_TRUE(comma.active()) << "the comma locale is installed by tools/install-deps.sh";
  char native[32];
  std::snprintf(native, sizeof native, "%.1f", 1.5);
  // Makes sure that the locale really changes the decimal point; otherwise the checks below would
  // pass without proving anything.
  ASSERT_STREQ(native, "1,5");  // what the locale alone would write
  EXPECT_STREQ(UTILString::numberText(1.5, "%.15Le").CastToCharPtr(), "1.500000000000000e+00");
  EXPECT_STREQ(UTILString::numberText(-0.25, "%Lg").CastToCharPtr(), "-0.25");
  EXPECT_STREQ(UTILString::numberText(45, "%Lg").CastToCharPtr(), "45");
}

// The escape looks at sixteen bytes at a time: each character it must change,
// and each it must keep that looks alike, at every place of texts of every
// length around those sixteen bytes, against the escape written out one
// character at a time; the plain prefix ends at the first it may change.
TEST(UTILStringTest, XmlEscapeChangesEachMarkupCharacterWhereverItStands) {
  // The reference for one character. Quotes change only inside attributes and newlines only when
  // crlf is asked for; control characters other than tab, newline and carriage return become a
  // question mark.
  const auto escaped = [](char c, bool attribute, bool crlf) -> std::string {
    switch (c) {
      case '&':
        return "&amp;";
      case '<':
        return "&lt;";
      case '>':
        return "&gt;";
      case '"':
        return attribute ? "&quot;" : "\"";
      case '\'':
        return attribute ? "&apos;" : "'";
      case '\n':
        return crlf ? "\r\n" : "\n";
      case '\t':
      case '\r':
        return std::string(1, c);
    }
    // The cast matters where char is signed: '\xe9' would be negative there, thus below 0x20, and
    // would wrongly become a question mark.
    return static_cast<unsigned char>(c) < 0x20 ? "?" : std::string(1, c);
  };
  const auto oneByOne = [&](const std::string& text, bool attribute, bool crlf) {
    std::string out;
    for (const char c : text) out += escaped(c, attribute, crlf);
    return out;
  };
  // Besides the characters that change, this holds their neighbours, such as '=' between '<' and
  // '>', and 0xa2, 0xbc and 0xbe, which are the double quote, '<' and '>' with the top bit set. A
  // comparison that is off by one or drops that bit would fail on them.
  const char specials[] = {'&', '<', '>', '"', '\'', '\n',   '\t',   '\r',   '\x01', '\x1f', '#',
                           '!', ' ', '=', '?', ';',  '\x7f', '\xe9', '\xa2', '\xbc', '\xbe'};
  // Up to 40 covers texts shorter than one block of sixteen, exactly one or two blocks, and blocks
  // with a rest.
  for (size_t length = 1; length <= 40; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (const char special : specials) {
        std::string text;
        // Capital letters are never escaped, so the special character and the ampersand below are
        // all that can change.
        for (size_t i = 0; i < length; ++i) text += static_cast<char>('A' + i % 26);
        text[at] = special;
        // A second character to escape shows that the scan goes on correctly after the first.
        // Often it is in the same block; with the first at 14 it is at 17, in the next one.
        if (at + 3 < length) text[at + 3] = '&';
        // Counted with both options on, because xmlPlainPrefix() takes neither and has to stop at
        // a character that either could change. For '#' the prefix runs on to the ampersand three
        // places later, or to the end if there is none.
        size_t plain = 0;
        while (plain < length && escaped(text[plain], true, true) == std::string(1, text[plain])) ++plain;
        ASSERT_EQ(plain, UTILString::xmlPlainPrefix(text.c_str(), length))
            << "length " << length << ", at " << at << ", byte " << static_cast<int>(special);
        for (const bool attribute : {false, true}) {
          for (const bool crlf : {false, true}) {
            // Text already in the output must stay in front, since the function appends.
            std::string out = "kept:";
            UTILString::appendEscapedXml(out, text.c_str(), attribute, crlf);
            ASSERT_EQ("kept:" + oneByOne(text, attribute, crlf), out)
                << "length " << length << ", at " << at << ", byte " << static_cast<int>(special)
                << (attribute ? ", attribute" : "") << (crlf ? ", crlf" : "");
          }
        }
      }
    }
  }
  EXPECT_EQ("", UTILString::escapeXml(nullptr, true));
  EXPECT_EQ("", UTILString::escapeXml("", true));
  EXPECT_EQ("a &lt;b&gt; &amp; \"c\"\n", UTILString::escapeXml("a <b> & \"c\"\n", false));
  EXPECT_EQ("&quot;x&apos;", UTILString::escapeXml("\"x'", true));
}

TEST(UTILStringTest, CleanedFullFilename) {
  // The prefix is dropped and the name is cut at its last percent sign, so %3 goes and %12 stays.
  EXPECT_EQ(UTILString::getCleanedFullFilename("SMARTEAM://_STFILE_C:\\v\\a.CATPart%12%3"),
            "C:\\v\\a.CATPart%12");
  // With the prefix but no percent sign the name comes back whole, prefix included.
  EXPECT_EQ(UTILString::getCleanedFullFilename("SMARTEAM://_STFILE_a.CATPart"),
            "SMARTEAM://_STFILE_a.CATPart");
  EXPECT_EQ(UTILString::getCleanedFullFilename("C:\\a%b"), "C:\\a%b");
  // The prefix is matched with its case, so this name keeps even its percent sign.
  EXPECT_EQ(UTILString::getCleanedFullFilename("smarteam://_STFILE_a%"), "smarteam://_STFILE_a%");
}

TEST(UTILStringTest, ExtractOccUID) {
  struct Case {
    const char* description;
    const char* expected;
  } cases[] = {
      {"TAVO_ID_1234", "1234"},
      {"Context TAVO_ID_1234\r\nuser text", "1234"},
      {"TAVO_ID_ab\nmore", "ab"},
      {"no identifier", ""},
      {"", ""},
  };
  // The identifier ends at the line break or at the end of the text. A description without one is
  // no error: the code is 0 and the old output is emptied.
  for (const Case& c : cases) {
    CATUnicodeString out("stale");
    EXPECT_EQ(UTILString::extractOccUID(c.description, out), 0);
    EXPECT_EQ(out, c.expected) << c.description;
  }
}

TEST(UTILStringTest, RemoveContextKeyWord) {
  struct Case {
    const char* description;
    const char* expected;
  } cases[] = {
      {"Context\r\nuser text", "user text"},
      {"Context\nuser text", "user text"},
      {"Context", ""},
      {"Context TAVO_ID_42\nuser", "TAVO_ID_42\nuser"},
      {"context tavo_id_42", "tavo_id_42"},  // the key line ignores case
      {"Contextual note", "Contextual note"},
      {"context\nx", "context\nx"},  // the lone key word is exact
      {"Context TAVO_I", "Context TAVO_I"},
      {"", ""},
  };
  // The key word goes when it is the whole first line or when the full identifier mark follows it.
  // "Contextual note" only begins with the same letters and "Context TAVO_I" has an incomplete
  // mark, so both stay as they are.
  for (const Case& c : cases)
    EXPECT_EQ(UTILString::removeContextKeyWord(c.description), c.expected) << c.description;
}

class UTILStringEnvTest : public rq3test::TempDirTest {
 protected:
  // The opening mark is given in two parts, which together make the "${" of the texts below.
  CATListValCATUnicodeString open_ = tokens({"$", "{"});
  CATListValCATUnicodeString close_ = tokens({"}"});
};

TEST_F(UTILStringEnvTest, ExpandsReferences) {
  env().set("RQ3_ROOT", "C:\\cache");
  // A value may hold a reference itself: ${RQ3_NESTED}\x first becomes ${RQ3_ROOT}\sub\x and then
  // C:\cache\sub\x.
  env().set("RQ3_NESTED", "${RQ3_ROOT}\\sub");
  env().unset("RQ3_UNSET");
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"${RQ3_ROOT}\\cgr", "C:\\cache\\cgr"},
      {"${RQ3_NESTED}\\x", "C:\\cache\\sub\\x"},
      {"a${RQ3_UNSET}b", "ab"},
      {"${RQ3_ROOT};${RQ3_ROOT}", "C:\\cache;C:\\cache"},
      {"no reference", "no reference"},
      {"${RQ3_ROOT", "${RQ3_ROOT"},
      {"%RQ3_ROOT%", "%RQ3_ROOT%"},
  };
  // An unset variable gives an empty text, and a reference that is never closed stays as written;
  // both still return 0.
  for (const Case& c : cases) {
    CATUnicodeString text(c.text);
    EXPECT_EQ(UTILString::replaceEnvironmentVarInString(&text, open_, close_), 0) << c.text;
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST_F(UTILStringEnvTest, RejectsEmptyInputs) {
  CATUnicodeString empty;
  // A missing or empty text gives 201, and an empty list of opening or closing marks gives 202
  // with the text left alone.
  EXPECT_EQ(UTILString::replaceEnvironmentVarInString(&empty, open_, close_), 201);
  EXPECT_EQ(UTILString::replaceEnvironmentVarInString(nullptr, open_, close_), 201);
  CATUnicodeString text("${X}");
  EXPECT_EQ(UTILString::replaceEnvironmentVarInString(&text, CATListValCATUnicodeString(), close_), 202);
  EXPECT_EQ(UTILString::replaceEnvironmentVarInString(&text, open_, CATListValCATUnicodeString()), 202);
  EXPECT_EQ(text, "${X}");
}

TEST_F(UTILStringEnvTest, SelfReferenceEndsWithAnError) {
  // Three kinds of endless expansion: a value that yields itself, one that grows with each round,
  // and two variables that name each other.
  env().set("RQ3_SELF", "${RQ3_SELF}");
  env().set("RQ3_GROWS", "a${RQ3_GROWS}");
  env().set("RQ3_PING", "${RQ3_PONG}");
  env().set("RQ3_PONG", "x${RQ3_PING}");
  for (const char* given : {"${RQ3_SELF}", "pre ${RQ3_GROWS} post", "${RQ3_PING}"}) {
    CATUnicodeString text(given);
    EXPECT_EQ(UTILString::replaceEnvironmentVarInString(&text, open_, close_), 203) << given;
    EXPECT_EQ(text, given);  // nothing half-expanded
  }

  // The console names the variable, only with the utilities' console switch on.
  CATUnicodeString text("${RQ3_SELF}");
  testing::internal::CaptureStdout();
  UTILString::replaceEnvironmentVarInString(&text, open_, close_);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The text still holds its reference after the failed call above, so the same call now reaches
  // the message.
  RQ3CAADebugOptions::setDebugSettingsValue("CATIA_INDEPENDENT_OUTPUT=true");
  testing::internal::CaptureStdout();
  UTILString::replaceEnvironmentVarInString(&text, open_, close_);
  std::string console = testing::internal::GetCapturedStdout();
  // Switched off again before the check, because the setting would otherwise remain for the tests
  // that follow in this process.
  RQ3CAADebugOptions::setDebugSettingsValue("");
  EXPECT_EQ(console,
            "UTILString::replaceEnvironmentVarInString : Environment variable RQ3_SELF refers to itself, "
            "expansion stopped\n");
}

TEST(UTILStringTest, GenUuidIsDigitsOnly) {
  CATUnicodeString a = UTILString::genUuid();
  CATUnicodeString b = UTILString::genUuid();
  // Two calls in direct succession must already differ.
  EXPECT_NE(a, b);
  for (const CATUnicodeString& u : {a, b}) {
    std::string text = u.CastToCharPtr();
    EXPECT_GE(text.size(), 16u);
    EXPECT_LE(text.size(), 48u);
    EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
  }
}

// Every length on both sides of each move's width, and past the widest: the
// bytes copied and not one beside them.
TEST(UTILStringTest, CopyShortCopiesExactlyTheBytesAsked) {
  char from[80];
  // The pattern runs from 'A' to 'r' and never contains the '.' that fills the target, so a byte
  // written out of place can be told from an untouched one.
  for (size_t i = 0; i < sizeof from; ++i) from[i] = static_cast<char>('A' + i % 50);
  for (size_t n = 0; n <= 70; ++n) {
    SCOPED_TRACE(n);
    char to[80];
    std::memset(to, '.', sizeof to);
    // Starting at 2 leaves bytes to check on both sides; with the longest copy of 70 there are
    // still 80 - 2 - 70 = 8 behind it.
    UTILString::copyShort(to + 2, from, n);
    EXPECT_EQ(std::string(to, 2), "..");
    EXPECT_EQ(std::string(to + 2, n), std::string(from, n));
    EXPECT_EQ(std::string(to + 2 + n, sizeof to - 2 - n), std::string(sizeof to - 2 - n, '.'));
  }
}
