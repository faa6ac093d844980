/*
 * Checks the UTILFile helpers for reading lines, file dates, splitting and comparing Windows
 * paths, listing, copying and deleting, run on a POSIX file system. Tests that touch the disk
 * mostly prepare it with direct POSIX or std::filesystem calls, then reach the same entries
 * through UTILFile under the backslash spelling that win() gives. Tests of names and path strings
 * work from tables and need no directory. The later tests turn on which entry a name really
 * reaches: links, second names, bind mounts, and what a deletion has to leave alone.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "RQ3TestSupport.h"
#include "UTILConsoleCapture.h"
#include "UTILFile.h"
#include "WinBase.h"
#include "WinCRT.h"
#include "WinFileHook.h"

namespace {

std::vector<std::string> items(const CATListValCATUnicodeString& list) {
  std::vector<std::string> out;
  // The CATIA list counts from 1, so the loop includes Size(). A std::vector lets a whole listing
  // be compared at once, its order included.
  for (int i = 1; i <= list.Size(); ++i) out.push_back(list[i].CastToCharPtr());
  return out;
}

class UTILFileTest : public rq3test::TempDirTest {
 protected:
  // The Windows spelling of a path of the test directory.
  CATUnicodeString win(const std::string& name = std::string()) const {
    // Without a name this is the test directory itself, which the tests use wherever a path must
    // be a directory and not a file.
    std::string p = name.empty() ? dir() : path(name);
    for (char& c : p)
      if (c == '/') c = '\\';
    return CATUnicodeString(p.c_str());
  }

  // Every line readLine gives for the file's bytes, read in text mode.
  std::vector<std::string> lines(const std::string& bytes) {
    rq3test::writeFile(path("lines.txt"), bytes);
    FILE* f = win_fopen(win("lines.txt").CastToCharPtr(), "r");
    EXPECT_NE(f, nullptr);
    std::vector<std::string> out;
    char buffer[512];
    // feof turns true only after a read has met the end, so bytes that finish with a line end give
    // one more, empty line: "a\n\nb\n" reads as a, empty, b, empty.
    while (f && !std::feof(f)) {
      UTILFile::readLine(buffer, f);
      out.push_back(buffer);
    }
    if (f) std::fclose(f);
    return out;
  }

  // Sets access and modification time alike. A failing ASSERT leaves only this helper, and the
  // test that called it goes on.
  void setMtime(const std::string& name, time_t seconds, long nanoseconds = 0) {
    struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path(name).c_str(), times, 0), 0);
  }

  time_t mtime(const std::string& name) {
    struct stat st;
    // A file that cannot be examined gives -1, which differs from the dates the tests expect.
    return ::stat(path(name).c_str(), &st) == 0 ? st.st_mtime : -1;
  }
};

}  // namespace

TEST_F(UTILFileTest, ReadLineCutsAt511AndRemovesLineEnds) {
  // A 512-byte buffer keeps one place for the ending zero, so 600 bytes come back as 511 and 89.
  // The b at index 510 is the last byte that fits, which makes a cut one byte too early or too
  // late visible.
  std::string long600(600, 'a');
  long600[510] = 'b';  // last byte of the first piece
  EXPECT_EQ(lines(long600 + "\r\nnext\r\n"),
            (std::vector<std::string>{long600.substr(0, 511), std::string(89, 'a'), "next", ""}));

  // Exactly 511 bytes and its line end make one line; the next line is whole.
  std::string full(511, 'x');
  // If the line end were left in the stream after the full buffer, an empty line would appear
  // between full and yz.
  EXPECT_EQ(lines(full + "\r\nyz\r\n"), (std::vector<std::string>{full, "yz", ""}));
  EXPECT_EQ(lines(full + "\nyz"), (std::vector<std::string>{full, "yz"}));

  // A last line without line break comes back (and ends the file); LF alone and empty lines.
  EXPECT_EQ(lines("one\r\ntwo"), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(lines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(lines(""), (std::vector<std::string>{""}));
}

TEST_F(UTILFileTest, ReadLineInBinaryModeTakesCrLfAsOneLineEnd) {
  // 510 bytes and the CR fill the 511 usable places, so the LF would be left over. The second read
  // must give ab, and neither an empty line here nor a CR at the end of the first.
  std::string line510(510, 'x');
  rq3test::writeFile(path("bin.txt"), line510 + "\r\nab\r\n");
  FILE* f = win_fopen(win("bin.txt").CastToCharPtr(), "rb");
  ASSERT_NE(f, nullptr);
  char buffer[512];
  UTILFile::readLine(buffer, f);
  EXPECT_EQ(std::string(buffer), line510);
  UTILFile::readLine(buffer, f);
  EXPECT_STREQ(buffer, "ab");
  std::fclose(f);
}

// This form answers whether there was a line, so an empty file gives none, where the buffer form
// gives one empty text. It has no 511-byte limit and keeps zero bytes, which a char buffer could
// not show.
TEST_F(UTILFileTest, AWholeLineComesBackWhateverItsLengthAndBytes) {
  const std::string long70k = std::string(70000, 'q') + "end";
  // The length is given because a string built from the literal alone would stop at the zero byte,
  // after a.
  const std::string withZero("a\0b", 3);
  const struct {
    const char* name;
    std::string bytes;
    const char* mode;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty file", "", "r", {}},
      {"LF and CR LF", "one\ntwo\r\nthree\r\n", "r", {"one", "two", "three"}},
      {"empty lines", "\n\r\n\n", "r", {"", "", ""}},
      {"no last line end", "one\r\ntwo", "r", {"one", "two"}},
      {"a CR inside stays", "a\rb\r\n", "r", {"a\rb"}},
      {"a CR that ends the file", "a\r", "r", {"a"}},
      {"CR CR LF in text mode", "a\r\r\n", "r", {"a"}},
      {"CR CR LF in binary mode keeps one CR", "a\r\r\n", "rb", {"a\r"}},
      {"a zero byte inside", withZero + "\nnext\n", "r", {withZero, "next"}},
      {"a zero byte last", withZero + std::string(1, '\0'), "r", {withZero + std::string(1, '\0')}},
      {"511, 512 and 513 bytes",
       std::string(511, 'x') + "\n" + std::string(512, 'y') + "\r\n" + std::string(513, 'z'),
       "r",
       {std::string(511, 'x'), std::string(512, 'y'), std::string(513, 'z')}},
      {"longer than the stream's buffer", long70k + "\r\nnext\r\n", "r", {long70k, "next"}},
      {"binary mode takes CR LF as one end", "ab\r\ncd\n", "rb", {"ab", "cd"}},
  };
  for (const auto& c : cases) {
    rq3test::writeFile(path("whole.txt"), c.bytes);
    FILE* f = win_fopen(win("whole.txt").CastToCharPtr(), c.mode);
    ASSERT_NE(f, nullptr) << c.name;
    std::vector<std::string> read;
    // Begins with text so that the check after the loop proves the last, failing read emptied it.
    std::string line = "left over";
    while (UTILFile::readLine(f, line)) read.push_back(line);
    EXPECT_EQ(read, c.lines) << c.name;
    EXPECT_TRUE(line.empty()) << c.name;
    EXPECT_TRUE(std::feof(f)) << c.name;
    // Nothing more once the end was met.
    EXPECT_FALSE(UTILFile::readLine(f, line)) << c.name;
    std::fclose(f);
  }
  // Lines go on from where the stream stands, and the other form reads the same.
  rq3test::writeFile(path("mixed.txt"), "first\r\nsecond\r\n");
  FILE* f = win_fopen(win("mixed.txt").CastToCharPtr(), "r");
  ASSERT_NE(f, nullptr);
  CATUnicodeString text;
  EXPECT_TRUE(UTILFile::readLine(f, text));
  EXPECT_EQ(text, "first");
  char buffer[512];
  UTILFile::readLine(buffer, f);
  EXPECT_STREQ(buffer, "second");
  EXPECT_FALSE(UTILFile::readLine(f, text));
  EXPECT_TRUE(text.IsNull());
  std::fclose(f);
}

TEST_F(UTILFileTest, ExistingLineInFile) {
  rq3test::writeFile(path("f.txt"), "first\r\n\r\nsecond line\r\nlast");
  EXPECT_TRUE(UTILFile::existingLineInFile(win("f.txt"), "first"));
  EXPECT_TRUE(UTILFile::existingLineInFile(win("f.txt"), "second line"));
  EXPECT_TRUE(UTILFile::existingLineInFile(win("f.txt"), "last"));
  // Found because of the empty second line, not because of the end of the file, as g.txt below
  // shows.
  EXPECT_TRUE(UTILFile::existingLineInFile(win("f.txt"), ""));
  // The whole line has to match, and case counts, as the next check with First shows.
  EXPECT_FALSE(UTILFile::existingLineInFile(win("f.txt"), "second"));
  EXPECT_FALSE(UTILFile::existingLineInFile(win("f.txt"), "First"));
  EXPECT_FALSE(UTILFile::existingLineInFile(win("missing.txt"), "first"));
  // The empty text of the read that meets the end is not a line of the file.
  rq3test::writeFile(path("g.txt"), "a\r\n");
  EXPECT_FALSE(UTILFile::existingLineInFile(win("g.txt"), ""));
}

TEST_F(UTILFileTest, FileDatesTravelAsUtcTextWithoutLeadingZeros) {
  rq3test::writeFile(path("a.txt"), "a");
  rq3test::writeFile(path("b.txt"), "b");
  // The 0.7 seconds are there to be dropped: the text carries whole seconds, so b.txt ends up at
  // exactly 1614935220.
  setMtime("a.txt", 1614935220, 700000000);  // 5 March 2021 09:07:00.7 UTC
  CATUnicodeString text;
  ASSERT_EQ(UTILFile::getLastModifiedDate(win("a.txt"), text), S_OK);
  // The day comes before the month, so 5/3 is 5 March; reading it the other way round would set
  // b.txt to 3 May.
  EXPECT_EQ(text, "5/3/2021 9:7:0");
  ASSERT_EQ(UTILFile::setLastModifiedDate(win("b.txt"), text), S_OK);
  EXPECT_EQ(mtime("b.txt"), 1614935220);

  EXPECT_EQ(UTILFile::getLastModifiedDate(win("missing.txt"), text), E_FAIL);
  EXPECT_TRUE(text.IsNull());
  EXPECT_EQ(UTILFile::getLastModifiedDate(win(), text), E_FAIL);  // a directory
}

TEST_F(UTILFileTest, SetLastModifiedDateChecksEachField) {
  rq3test::writeFile(path("a.txt"), "a");
  struct Case {
    const char* text;
    const char* message;
  };
  // Most rows put one field just outside its range, and the message must name that field and its
  // value. Another leaves out the seconds, so the text cannot be read at all, and 31 February
  // passes each field by itself but is no date.
  const Case cases[] = {
      {"0/1/2021 10:0:0", "Invalid day: 0"},
      {"32/1/2021 10:0:0", "Invalid day: 32"},
      {"1/0/2021 10:0:0", "Invalid month: 0"},
      {"1/1/1600 10:0:0", "Invalid year: 1600"},
      {"1/1/2021 24:0:0", "Invalid hour: 24"},
      {"1/1/2021 10:60:0", "Invalid minute: 60"},
      {"1/1/2021 10:0:60", "Invalid second: 60"},
      {"1/1/2021 10:0", "Cannot read last modified date: 1/1/2021 10:0"},
      // Passes the field checks, fails in the conversion.
      {"31/2/2021 10:0:0", "Unable to get file time for"},
  };
  for (const Case& c : cases) {
    // A new capture for each row, so that the message of an earlier row cannot satisfy this one.
    UTILConsoleCapture console;
    EXPECT_EQ(UTILFile::setLastModifiedDate(win("a.txt"), c.text), E_FAIL) << c.text;
    std::string out = console.text();
    EXPECT_NE(out.find("UTILFile::setLastModifiedDate : "), std::string::npos) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.text << " -> " << out;
  }
  UTILConsoleCapture console;
  // The date is a valid one, so the failure can only come from the missing file.
  EXPECT_EQ(UTILFile::setLastModifiedDate(win("missing.txt"), "1/1/2021 10:0:0"), E_FAIL);
  EXPECT_NE(console.text().find("Unable to access file"), std::string::npos);
}

TEST_F(UTILFileTest, ModificationTimeInSeconds) {
  rq3test::writeFile(path("a.txt"), "a");
  ASSERT_EQ(UTILFile::setLastModificationDateOnFile(win("a.txt").CastToCharPtr(), 1614935220), S_OK);
  EXPECT_EQ(UTILFile::getLastModificationDateOnFile(win("a.txt").CastToCharPtr()), 1614935220);
  char out[30] = "junk";
  EXPECT_EQ(UTILFile::readLastModDateFile(win("a.txt"), true, out), 0);
  // Year first and padded with zeros, unlike getLastModifiedDate, which writes the same moment as
  // 5/3/2021 9:7:0.
  EXPECT_STREQ(out, "2021-03-05-09.07.00");
  EXPECT_EQ(UTILFile::readLastModDateFile(win("missing"), true, out), -1);
  EXPECT_STREQ(out, "");
  // The time itself is the return value here, so -1 is the only sign of a missing file; the setter
  // answers with an HRESULT instead.
  EXPECT_EQ(UTILFile::getLastModificationDateOnFile(win("missing").CastToCharPtr()), -1);
  EXPECT_EQ(UTILFile::setLastModificationDateOnFile(win("missing").CastToCharPtr(), 0), E_FAIL);
}

TEST(UTILFileNameTest, SplitPathAndDirOrFileName) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
  };
  const Case cases[] = {
      {"name", "name", ""},
      {"\\\\server\\share\\dir\\", "\\\\server\\share", "dir"},
      {"\\\\server", "\\\\server", ""},
      {"C:\\stage\\sub\\\\", "C:\\stage", "sub"},
      {"C:\\stage", "C:", "stage"},
      {"/tmp/x/y/", "/tmp/x", "y"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    CATUnicodeString dir("junk"), name("junk");
    EXPECT_EQ(UTILFile::splitPathAndDirOrFileName(c.path, dir, name), S_OK);
    EXPECT_EQ(dir, c.dir) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
  }
  CATUnicodeString dir, file;
  // Once the path holds a backslash, only backslashes split it, so b/c.txt stays together as the
  // file name. The next path has none and is split at its last slash.
  UTILFile::splitPathAndFileName("C:\\a\\b/c.txt", dir, file);
  EXPECT_EQ(dir, "C:\\a");
  EXPECT_EQ(file, "b/c.txt");
  UTILFile::splitPathAndFileName("/a/b.txt", dir, file);
  EXPECT_EQ(dir, "/a");
  // Without a separator the text is the file name and the directory is empty, the opposite of
  // splitPathAndDirOrFileName.
  UTILFile::splitPathAndFileName("b.txt", dir, file);
  EXPECT_TRUE(dir.IsNull());
  EXPECT_EQ(file, "b.txt");
  // A name outside the code page (held as UTF-16) splits alike.
  CATUnicodeString wide;
  wide.BuildFromUTF8("C:\\\xce\xb1\\\xce\xb2.txt");
  UTILFile::splitPathAndFileName(wide, dir, file);
  CATUnicodeString alpha, beta;
  alpha.BuildFromUTF8("C:\\\xce\xb1");
  beta.BuildFromUTF8("\xce\xb2.txt");
  EXPECT_EQ(dir, alpha);
  EXPECT_EQ(file, beta);
  // The path may be one of the outputs.
  CATUnicodeString path("C:\\a\\b.txt");
  // Storing the folder before the file name has been taken would read the name out of C:\a and
  // give a instead of b.txt.
  UTILFile::splitPathAndFileName(path, path, file);
  EXPECT_EQ(path, "C:\\a");
  EXPECT_EQ(file, "b.txt");
  path = "C:\\a\\b.txt";
  UTILFile::splitPathAndFileName(path, dir, path);
  EXPECT_EQ(dir, "C:\\a");
  EXPECT_EQ(path, "b.txt");
}

TEST(UTILFileNameTest, ExtensionsAndNames) {
  struct Case {
    const char* name;
    HRESULT rc;
    const char* out;
  };
  // 303 means no extension and 304 an empty name. Both are positive, so SUCCEEDED() accepts them,
  // and a caller who needs to know must compare with S_OK. With 303 the name comes back unchanged,
  // and a dot in first place does not begin an extension.
  const Case without[] = {{"part.CATPart", 0, "part"},
                          {"a.b.c", 0, "a.b"},
                          {"noext", 303, "noext"},
                          {".hidden", 303, ".hidden"},
                          {"", 304, ""}};
  for (const Case& c : without) {
    CATUnicodeString out("junk");
    EXPECT_EQ(UTILFile::getFileNameWithoutExtension(c.name, out), c.rc) << c.name;
    EXPECT_EQ(out, c.out) << c.name;
  }
  CATUnicodeString left, right;
  // The last dot is the one that counts, and here it stays with the extension; getExtension
  // further down answers without it.
  EXPECT_EQ(UTILFile::getFileNameAndExtension("a.b.c", left, right), S_OK);
  EXPECT_EQ(left, "a.b");
  EXPECT_EQ(right, ".c");
  // A leading dot does begin an extension for this call, unlike getFileNameWithoutExtension, which
  // answers 303 for .hidden.
  EXPECT_EQ(UTILFile::getFileNameAndExtension(".c", left, right), S_OK);
  EXPECT_TRUE(left.IsNull());
  EXPECT_EQ(UTILFile::getFileNameAndExtension("abc", left, right), 301);
  EXPECT_EQ(left, "abc");
  EXPECT_TRUE(right.IsNull());
  EXPECT_EQ(UTILFile::getFileNameAndExtension("", left, right), 304);

  EXPECT_EQ(UTILFile::getExtension("C:\\d.x\\a.CATPart"), "CATPart");
  EXPECT_TRUE(UTILFile::getExtension("abc").IsNull());

  struct Type {
    const char* name;
    const char* type;
  };
  // The spelling comes from the function and not from the name: x.catpart gives CATPart and x.JT
  // gives jt. An unknown extension is no error, so a caller has to compare the text with
  // UnknowDocType.
  const Type types[] = {{"x.catpart", "CATPart"},       {"x.CATProduct", "CATProduct"},
                        {"C:\\a\\x.JT", "jt"},          {"x.CATAnalysisResults", "CATAnalysisResults"},
                        {"x.catalog", "UnknowDocType"}, {"noext", "UnknowDocType"}};
  for (const Type& t : types) {
    CATUnicodeString type;
    EXPECT_EQ(UTILFile::getDocumentRealTypeFromFileName(t.name, type), S_OK);
    EXPECT_EQ(type, t.type) << t.name;
  }
  EXPECT_TRUE(UTILFile::isACATPart("a.catPART"));
  // An extension passed as second argument decides in place of the one in the name, which is why
  // a.txt counts as a part here.
  EXPECT_TRUE(UTILFile::isACATPart("a.txt", "CATPart"));
  EXPECT_FALSE(UTILFile::isACATPart("a.CATProduct"));
  EXPECT_TRUE(UTILFile::isACatalog("a.CATALOG"));
  EXPECT_TRUE(UTILFile::isACATDrawing("d.CATDrawing"));
  // The extension is the text after the last dot, of the word's length, in any case.
  struct Named {
    const char* name;
    const char* ext;
    bool product;
  };
  // Near misses: one letter too many, a wrong letter near the end, a dot inside ten characters
  // that otherwise fit (CAT.roduct), and a separator behind the word. The last rows pass an
  // extension of their own, which overrules the name in both directions.
  for (const Named& c :
       {Named{"a.CATPRODUCT", "", true}, Named{".CATProduct", "", true}, Named{"a.b.CATProduct", "", true},
        Named{"a.CATProducts", "", false}, Named{"a.CATProduxt", "", false}, Named{"a.CAT.roduct", "", false},
        Named{"x.CATProduct\\a", "", false}, Named{"a.", "", false}, Named{"CATProduct", "", false},
        Named{"", "", false}, Named{"a.CATPart", "catproduct", true}, Named{"a.CATProduct", "CATPart", false},
        Named{"a.CATProduct", "CATProduct.", false}}) {
    EXPECT_EQ(UTILFile::isACATProduct(c.name, c.ext), c.product) << c.name << " / " << c.ext;
  }
}

TEST(UTILFileNameTest, PathStrings) {
  struct Pair {
    const char* in;
    const char* out;
  };
  // The pair that opens a server path is kept while later pairs shrink to one. A single backslash
  // at the start is doubled, so \tmp\x becomes \\tmp\x.
  for (const Pair& p : {Pair{"C:\\a\\\\b", "C:\\a\\b"}, Pair{"\\\\srv\\share\\\\x", "\\\\srv\\share\\x"},
                        Pair{"\\tmp\\x", "\\\\tmp\\x"}, Pair{"a", "a"}}) {
    CATUnicodeString out;
    EXPECT_EQ(UTILFile::replaceDoubleBackSlash(p.in, out), S_OK);
    EXPECT_EQ(out, p.out) << p.in;
  }
  CATUnicodeString out("junk");
  EXPECT_EQ(UTILFile::replaceDoubleBackSlash("", out), E_FAIL);
  EXPECT_TRUE(out.IsNull());

  UTILFile::deleteSeparatorsAtEndOfPath("C:\\a\\\\", out);
  EXPECT_EQ(out, "C:\\a");

  EXPECT_TRUE(UTILFile::isPathValid("C:\\a\\b"));
  EXPECT_TRUE(UTILFile::isPathValid("a:"));
  // A second colon beyond the first position makes a path invalid, which also catches one absolute
  // path appended to another, as in the next line.
  EXPECT_FALSE(UTILFile::isPathValid("C:\\a:b"));
  EXPECT_FALSE(UTILFile::isPathValid("C:\\a\\C:\\b"));
  EXPECT_TRUE(UTILFile::isPathValid(":a:"));  // the first ":" at position 0 does not count

  // These files need not exist: the answer here comes from the two spellings, with case ignored.
  EXPECT_TRUE(UTILFile::filesAreEqual("C:\\A\\x.CATPart", "c:\\a\\X.catpart"));
  EXPECT_FALSE(UTILFile::filesAreEqual("C:\\A\\x", "C:\\A\\y"));
  EXPECT_EQ(UTILFile::getPathSeparator(), "\\");
  EXPECT_EQ(UTILFile::getPathSeparatorAsCharacter(), 92);
}

TEST(UTILFileNameTest, InsideADirectoryNeedsASeparatorBoundary) {
  struct Case {
    const char* file;
    const char* dir;
    bool inside;
  };
  // A bare comparison of beginnings would place c:\stage2\x.CATPart and c:\stagex.CATPart inside
  // c:\stage. The directory's text has to be followed by a separator, or end in one itself, and
  // case is ignored.
  const Case cases[] = {
      {"c:\\stage\\x.CATPart", "c:\\stage", true},   {"C:\\Stage\\sub\\x.CATPart", "c:\\stage", true},
      {"c:\\stage\\x.CATPart", "c:\\stage\\", true}, {"c:\\stage2\\x.CATPart", "c:\\stage", false},
      {"c:\\stagex.CATPart", "c:\\stage", false},    {"c:\\other\\x.CATPart", "c:\\stage", false},
      {"/tmp/stage/x.CATPart", "/tmp/stage", true},  {"/tmp/stage2/x", "/tmp/stage", false},
  };
  for (const Case& c : cases) {
    // Set to the opposite of the expected answer, so a call that never writes the flag fails the
    // check.
    bool flag = !c.inside;
    EXPECT_EQ(UTILFile::isInDir(c.file, c.dir, flag), S_OK);
    EXPECT_EQ(flag, c.inside) << c.file << " in " << c.dir;
    unsigned char byte = c.inside ? 0 : 1;  // the byte form answers alike
    EXPECT_EQ(UTILFile::isInDir(c.file, c.dir, byte), S_OK);
    EXPECT_EQ(byte, c.inside ? 1 : 0) << c.file << " in " << c.dir;
  }

  struct Rel {
    const char* path;
    const char* base;
    const char* rest;
  };
  // The rest keeps its leading separator when the base has none at its end: \a\b.txt against
  // a\b.txt. A path outside the base, or equal to it, gives an empty text and still S_OK, so a
  // caller must look at the text and not at the code.
  const Rel rels[] = {{"C:\\stage\\a\\b.txt", "c:\\STAGE", "\\a\\b.txt"},
                      {"C:\\stage\\a\\b.txt", "C:\\stage\\", "a\\b.txt"},
                      {"C:\\stage2\\x", "C:\\stage", ""},
                      {"C:\\stage", "C:\\stage", ""},
                      {"C:\\other\\x", "C:\\stage", ""}};
  for (const Rel& r : rels) {
    CATUnicodeString out("junk");
    EXPECT_EQ(UTILFile::getRelativePath(r.path, r.base, out), S_OK);
    EXPECT_EQ(out, r.rest) << r.path << " below " << r.base;
  }
}

TEST_F(UTILFileTest, LongPathAndMappedDrives) {
  rq3test::writeFile(path("d/f.txt"), "x");
  CATUnicodeString p = win("d/f.txt");
  EXPECT_EQ(UTILFile::getLongPath(p), S_OK);
  EXPECT_EQ(p, win("d/f.txt"));
  // The ending backslash has to survive. So does whatever cannot be resolved, be it the last parts
  // of the path, as below d, or the whole of it, as on Q:.
  p = win("d") + "\\";
  UTILFile::getLongPath(p);
  EXPECT_EQ(p, win("d") + "\\");
  p = win("d/new/none.txt");  // resolves up to d only
  UTILFile::getLongPath(p);
  EXPECT_EQ(p, win("d/new/none.txt"));
  p = "Q:\\nowhere\\x";
  UTILFile::getLongPath(p);
  EXPECT_EQ(p, "Q:\\nowhere\\x");

  CATUnicodeString unc("junk");
  EXPECT_EQ(UTILFile::getRealPathFromMappedDrive("Z:\\share\\x", unc), E_FAIL);  // no network drives here
  EXPECT_TRUE(unc.IsNull());
  EXPECT_EQ(UTILFile::getRealPathFromMappedDrive("relative\\x", unc), E_FAIL);
}

TEST_F(UTILFileTest, ExistenceSizeAndFiles) {
  rq3test::writeFile(path("a.txt"), "12345");
  EXPECT_TRUE(UTILFile::existingFile(win("a.txt")));
  // existingFile is true for a directory as well; isAnExistingDirectory is the call that tells the
  // two apart.
  EXPECT_TRUE(UTILFile::existingFile(win()));
  EXPECT_FALSE(UTILFile::isAnExistingDirectory(win("a.txt")));
  EXPECT_TRUE(UTILFile::isAnExistingDirectory(win()));
  EXPECT_TRUE(UTILFile::readableFolder(win()));
  EXPECT_FALSE(UTILFile::readableFolder(win("none")));
  LONG size = -1;
  EXPECT_EQ(UTILFile::getFileSize(win("a.txt"), size), S_OK);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(UTILFile::getFileSize(win(), size), E_FAIL);
  // size still held 5 from the call above, so 0 shows that a failing call resets it.
  EXPECT_EQ(size, 0);
  EXPECT_EQ(UTILFile::getFileSize(win("none"), size), E_FAIL);

  EXPECT_EQ(UTILFile::createFile(win("new.txt")), S_OK);
  EXPECT_EQ(rq3test::readFile(path("new.txt")), "");
  // Only the sign is checked: the call has to report a failure, whichever code it picks.
  EXPECT_LT(UTILFile::createFile(win("no/dir/new.txt")), 0);
  // An existing target is not replaced, unlike with the POSIX rename, and new.txt has to be still
  // there for the next call.
  EXPECT_EQ(UTILFile::renameFile(win("new.txt"), win("a.txt")), E_FAIL);  // the target exists
  EXPECT_EQ(UTILFile::renameFile(win("new.txt"), win("moved.txt")), S_OK);
  EXPECT_EQ(UTILFile::deleteFile(win("moved.txt")), S_OK);
  EXPECT_FALSE(rq3test::fileExists(path("moved.txt")));
  // Deleting a file that is already absent counts as success. A directory gives 308, a positive
  // code that SUCCEEDED() would accept.
  EXPECT_EQ(UTILFile::deleteFile(win("moved.txt")), S_OK);  // absent
  EXPECT_EQ(UTILFile::deleteFile(win()), 308);              // a directory
}

TEST_F(UTILFileTest, DirectoryListings) {
  // The tree has entries directly in t, one level below in s and a_dir, and two levels below in
  // s/deep, so each listing shows how far down it goes.
  rq3test::writeFile(path("t/a.cgr"), "");
  rq3test::writeFile(path("t/b.txt"), "");
  rq3test::writeFile(path("t/s/a_1.cgr"), "");
  rq3test::writeFile(path("t/s/deep/a_2.cgr"), "");
  rq3test::writeFile(path("t/s/deep/z.txt"), "");
  rq3test::writeFile(path("t/a_dir/x"), "");

  CATListValCATUnicodeString list;
  // This entry must be gone afterwards: the call replaces the list's content instead of adding to
  // it.
  list.Append("stale");
  EXPECT_EQ(UTILFile::getAllFilesInDir(win("t"), list), S_OK);
  EXPECT_EQ(items(list), (std::vector<std::string>{"a.cgr", "b.txt"}));
  EXPECT_EQ(UTILFile::getAllFilesInDir(win("none"), list), E_FAIL);

  CATListValCATUnicodeString files, dirs;
  // The entries here are full paths, while getAllFilesInDir gives bare names.
  EXPECT_EQ(UTILFile::getListOfFilesAndDirectories(win("t"), &files, &dirs, false), S_OK);
  std::string t = win("t").CastToCharPtr();
  EXPECT_EQ(items(files), (std::vector<std::string>{t + "\\a.cgr", t + "\\b.txt"}));
  EXPECT_EQ(items(dirs), (std::vector<std::string>{t + "\\a_dir", t + "\\s"}));
  files.RemoveAll();
  dirs.RemoveAll();
  // A null pointer is accepted for the list the caller does not want. With true the files of the
  // direct subfolders come as well.
  EXPECT_EQ(UTILFile::getListOfFilesAndDirectories(win("t"), &files, nullptr, true), S_OK);
  EXPECT_EQ(items(files), (std::vector<std::string>{t + "\\a.cgr", t + "\\a_dir\\x", t + "\\b.txt",
                                                    t + "\\s\\a_1.cgr"}));  // one level below only
  EXPECT_EQ(UTILFile::getListOfFilesAndDirectories(win("none"), &files, &dirs, true), E_FAIL);

  CATListValCATUnicodeString cgr;
  // Unlike the listing above, this search reaches every level of the tree, so a_2.cgr from s/deep
  // is found, and the entries of t come first. The names are bare, so their folder cannot be told
  // from the list. A missing folder gives -1 and not E_FAIL.
  EXPECT_EQ(UTILFile::getCGRFiles(win("t"), "a", cgr), S_OK);
  EXPECT_EQ(items(cgr), (std::vector<std::string>{"a.cgr", "a_dir", "a_1.cgr", "a_2.cgr"}));
  EXPECT_EQ(UTILFile::getCGRFiles(win("none"), "a", cgr), -1);
}

TEST_F(UTILFileTest, CreateDirectoriesAndCheckWriteAccess) {
  EXPECT_EQ(UTILFile::createDirectories(win("x/y/z")), S_OK);
  EXPECT_TRUE(UTILFile::isAnExistingDirectory(win("x/y/z")));
  // A folder that already exists is a success, also when it is written with a separator at its
  // end.
  EXPECT_EQ(UTILFile::createDirectories(win("x/y/z") + "\\"), S_OK);
  rq3test::writeFile(path("file"), "");
  // A file in the way is an error, whether it has the last name of the path or stands in the
  // middle of it.
  EXPECT_EQ(UTILFile::createDirectories(win("file")), E_FAIL);
  EXPECT_EQ(UTILFile::createDirectories(win("file/sub")), E_FAIL);

  bool writable = false;
  EXPECT_EQ(UTILFile::checkAndMkdirs(win("m/n"), writable), S_OK);
  EXPECT_TRUE(writable);
  EXPECT_TRUE(UTILFile::isAnExistingDirectory(win("m/n")));
  EXPECT_EQ(UTILFile::checkAndMkdirs(win("m/n"), writable), S_OK);
  EXPECT_TRUE(writable);
  EXPECT_EQ(UTILFile::checkAndMkdirs(win("file/sub"), writable), E_FAIL);
  // A name without any folder part is refused instead of being made in the working folder, and the
  // flag must then be false.
  EXPECT_EQ(UTILFile::checkAndMkdirs("bare", writable), E_FAIL);
  EXPECT_FALSE(writable);
  // The second form reports through a byte, 1 or 0, and must reset it on failure just as the bool
  // form does.
  unsigned char byte = 0;
  EXPECT_EQ(UTILFile::checkAndMkdirs(win("m/o"), byte), S_OK);
  EXPECT_EQ(byte, 1);
  EXPECT_EQ(UTILFile::checkAndMkdirs("bare", byte), E_FAIL);
  EXPECT_EQ(byte, 0);
}

// A file past 2 GiB (sparse, so nothing is written): only the 64-bit form can tell its size.
TEST_F(UTILFileTest, SizesPastTwoGigabytesNeedTheWideForm) {
  // 3 GiB are 3221225472 bytes, more than 2147483647, the largest value of a 32-bit LONG. The type
  // of the second argument picks the form: long is 64 bits wide on this platform.
  const long long big = 3LL << 30;
  rq3test::writeFile(path("big.bin"), "");
  std::filesystem::resize_file(path("big.bin"), static_cast<std::uintmax_t>(big));
  long wide = 0;
  EXPECT_EQ(UTILFile::getFileSize(win("big.bin"), wide), S_OK);
  EXPECT_EQ(wide, big);
  LONG narrow = -1;
  // The narrow form fails and answers 0; cutting the size to 32 bits would have given -1073741824.
  EXPECT_EQ(UTILFile::getFileSize(win("big.bin"), narrow), E_FAIL);
  EXPECT_EQ(narrow, 0);
  EXPECT_EQ(UTILFile::getFileSize(win(), wide), E_FAIL);
  EXPECT_EQ(wide, 0);
}

TEST_F(UTILFileTest, WriteAccessProbeIsNamedAfterTimeMachineUserAndFolder) {
  // Both variables become part of the probe's file name, so they are fixed here to make the name
  // predictable.
  env().set("COMPUTERNAME", "PC1");
  env().set("USERNAME", "JDOE");
  rq3test::writeFile(path("stage/keep.txt"), "k");
  EXPECT_EQ(UTILFile::check_write_access(win("stage")), S_OK);
  EXPECT_EQ(UTILFile::check_write_access(win("stage") + "\\"), S_OK);
  EXPECT_EQ(rq3test::readFile(path("stage/keep.txt")), "k");
  CATListValCATUnicodeString left;
  UTILFile::getAllFilesInDir(win("stage"), left);
  EXPECT_EQ(items(left), std::vector<std::string>{"keep.txt"});  // the probe is gone

  // Folders in the place of the probes of the next seconds make the probe fail:
  // so the probe has exactly that name.
  time_t now = std::time(nullptr);
  // Three seconds are covered because the clock may move on between reading now and the probe. A
  // folder cannot be opened as a file, so write access looks missing although the folder itself is
  // writable.
  for (time_t t = now; t < now + 3; ++t)
    ASSERT_EQ(::mkdir(path("stage/" + std::to_string(t) + "_PC1_JDOE_stage_temoin.txt").c_str(), 0777), 0);
  EXPECT_EQ(UTILFile::check_write_access(win("stage")), E_FAIL);
  EXPECT_EQ(UTILFile::check_write_access(win("missing")), E_FAIL);
}

TEST_F(UTILFileTest, DeleteDirectoryAndContentsLeavesLinkTargetsAlone) {
  rq3test::writeFile(path("outside/precious.txt"), "p");
  rq3test::writeFile(path("tree/a.txt"), "a");
  rq3test::writeFile(path("tree/sub/b.txt"), "b");
  // Three kinds of link: to a folder, to a file and to nothing. Following the first would empty
  // outside, and missing the third because its target is absent would leave tree undeletable.
  ASSERT_EQ(::symlink(path("outside").c_str(), path("tree/sub/dirlink").c_str()), 0);
  ASSERT_EQ(::symlink(path("outside/precious.txt").c_str(), path("tree/filelink").c_str()), 0);
  ASSERT_EQ(::symlink(path("gone").c_str(), path("tree/dangling").c_str()), 0);

  EXPECT_EQ(UTILFile::deleteDirectoryAndContents(win("tree")), S_OK);
  EXPECT_FALSE(rq3test::fileExists(path("tree")));
  EXPECT_EQ(rq3test::readFile(path("outside/precious.txt")), "p");

  // An absent folder is an error here, unlike deleteFile, which answers S_OK for an absent file.
  EXPECT_EQ(UTILFile::deleteDirectoryAndContents(win("tree")), E_FAIL);
  EXPECT_EQ(UTILFile::deleteDirectoryAndContents(""), E_FAIL);

  // A link named as the folder goes itself, however it is written; one on the way is followed.
  rq3test::ScopedWorkingFolder here(dir());
  // tree was deleted above, so tree\.. has to be folded as text; asking the file system for it
  // would fail. The link is made anew in each round because a successful deletion removes it.
  for (const char* name : {"alias", "./alias/", "tree\\..\\alias\\\\"}) {
    ASSERT_EQ(::symlink(path("outside").c_str(), path("alias").c_str()), 0);
    EXPECT_EQ(UTILFile::deleteDirectoryAndContents(name), S_OK) << name;
    EXPECT_FALSE(std::filesystem::is_symlink(path("alias"))) << name;
    EXPECT_EQ(rq3test::readFile(path("outside/precious.txt")), "p") << name;
  }
  rq3test::writeFile(path("outside/sub/c.txt"), "c");
  ASSERT_EQ(::symlink(path("outside").c_str(), path("alias").c_str()), 0);
  // alias stands in the middle of the path this time, so it is followed, and the real folder
  // outside/sub goes.
  EXPECT_EQ(UTILFile::deleteDirectoryAndContents("alias/sub"), S_OK);
  EXPECT_FALSE(rq3test::fileExists(path("outside/sub")));
  EXPECT_EQ(rq3test::readFile(path("outside/precious.txt")), "p");
  // A link to a file is no folder.
  EXPECT_EQ(UTILFile::deleteDirectoryAndContents("alias/precious.txt"), E_FAIL);
  ASSERT_EQ(::symlink(path("outside/precious.txt").c_str(), path("filelink").c_str()), 0);
  EXPECT_EQ(UTILFile::deleteDirectoryAndContents("filelink"), E_FAIL);
  EXPECT_TRUE(std::filesystem::is_symlink(path("filelink")));

  ASSERT_EQ(::mkdir(path("empty").c_str(), 0777), 0);
  EXPECT_EQ(UTILFile::deleteEmptyDirectory(win("empty")), S_OK);
  // outside still holds precious.txt, and this call removes a folder only if it is empty.
  EXPECT_EQ(UTILFile::deleteEmptyDirectory(win("outside")), E_FAIL);
}

TEST_F(UTILFileTest, AResolvedPathIsTheEntryTheFileSystemReaches) {
  namespace fs = std::filesystem;
  rq3test::writeFile(path("home/file.txt"), "h");
  fs::create_directories(path("real/sub"));
  fs::create_directories(path("work"));
  // A relative link counts from the folder that holds it: ../home seen from work is the home
  // beside work.
  fs::create_directory_symlink("../home", path("work/to-home"));
  fs::create_directory_symlink(path("real"), path("work/to-real"));
  // Two links that name each other. Such a link can still be named as an entry, but a path through
  // it never arrives, so loop-a\x has to fail.
  fs::create_directory_symlink(path("work/loop-b"), path("work/loop-a"));
  fs::create_directory_symlink(path("work/loop-a"), path("work/loop-b"));
  rq3test::ScopedWorkingFolder here(path("work"));
  // The temporary directory may itself be reached through a link, so the expected paths are built
  // on its link-free form.
  std::string top = fs::canonical(dir()).string();
  for (char& c : top)
    if (c == '/') c = '\\';
  // Links on the way are followed, the last one only with followLast, and missing parts are kept
  // as text. The parts . and .. are folded before links are followed: to-home\..\x is work\x,
  // where following the link first would give x beside home. A separator at the end does not make
  // the last link count as one on the way.
  const struct {
    std::string name;
    bool followLast;
    std::string resolved;  // empty: E_FAIL
  } cases[] = {
      {"home", false, top + "\\work\\home"},
      {"..\\home", false, top + "\\home"},
      {"./to-home", false, top + "\\work\\to-home"},
      {"to-home\\", false, top + "\\work\\to-home"},
      {"to-home\\.", false, top + "\\work\\to-home"},
      {"to-home", true, top + "\\home"},
      {"to-home/file.txt", false, top + "\\home\\file.txt"},
      {"to-home\\..\\x", false, top + "\\work\\x"},
      {"to-real\\sub\\missing\\deeper\\", false, top + "\\real\\sub\\missing\\deeper"},
      {"\\\\?\\" + top + "\\work\\to-home\\file.txt", false, top + "\\home\\file.txt"},
      {"\\", false, "\\"},
      {"\\\\server\\share\\", false, "\\\\server\\share"},
      {"C:", false, "C:\\"},
      {"loop-a", false, top + "\\work\\loop-a"},
      {"loop-a\\x", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    // Holds text beforehand, so the rows that expect E_FAIL also prove that the output is emptied.
    CATUnicodeString resolved = "stale";
    EXPECT_EQ(UTILFile::getResolvedPath(c.name.c_str(), resolved, c.followLast),
              c.resolved.empty() ? E_FAIL : S_OK)
        << c.name;
    EXPECT_EQ(std::string(resolved.CastToCharPtr()), c.resolved) << c.name;
  }
}

TEST_F(UTILFileTest, DeleteDirectoryAndContentsGoesOnPastAnUndeletableFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from deleting";
  rq3test::writeFile(path("tree/a.txt"), "a");
  rq3test::writeFile(path("tree/z.txt"), "z");
  rq3test::writeFile(path("tree/locked/keep.txt"), "k");
  rq3test::writeFile(path("tree/locked/inner/x.txt"), "x");
  rq3test::writeFile(path("tree/other/c.txt"), "c");
  // Mode 0555 takes away the right to write in locked, so its entries cannot be removed. inner has
  // its own mode, so x.txt can still go although inner itself stays.
  ASSERT_EQ(::chmod(path("tree/locked").c_str(), 0555), 0);

  // One entry that stays makes the whole call fail, but the deletion does not stop there: a.txt,
  // z.txt and other must be gone. The mode is set back right afterwards, so that the tree can be
  // removed again.
  EXPECT_EQ(UTILFile::deleteDirectoryAndContents(win("tree")), E_FAIL);
  ::chmod(path("tree/locked").c_str(), 0755);
  EXPECT_TRUE(rq3test::fileExists(path("tree/locked/keep.txt")));
  EXPECT_TRUE(rq3test::fileExists(path("tree/locked/inner")));  // its entry in the locked folder stays
  EXPECT_FALSE(rq3test::fileExists(path("tree/locked/inner/x.txt")));
  EXPECT_FALSE(rq3test::fileExists(path("tree/a.txt")));
  EXPECT_FALSE(rq3test::fileExists(path("tree/z.txt")));
  EXPECT_FALSE(rq3test::fileExists(path("tree/other")));
}

// One file or folder is one identity whatever name reaches it; a link named
// last is itself unless followed; a missing name has none.
TEST_F(UTILFileTest, AnEntryIsOneIdentityWhateverNameReachesIt) {
  namespace fs = std::filesystem;
  rq3test::writeFile(path("files/PRT-100234_A.CATPart"), "a");
  rq3test::writeFile(path("files/PRT-100235_A.CATPart"), "b");
  // A hard link plays the part of a short name: a second entry in the folder that leads to the
  // same file.
  ASSERT_EQ(::link(path("files/PRT-100234_A.CATPart").c_str(), path("files/PRT-10~1.CAT").c_str()), 0);
  fs::create_directory_symlink(path("files"), path("alias"));
  // Turns a failed lookup into a default Identity, which the comparisons below could mistake for a
  // match if it came up on both sides.
  const auto identity = [](const CATUnicodeString& name, bool follow = true) {
    UTILFile::Identity out;
    return SUCCEEDED(UTILFile::getFileIdentity(name, out, follow)) ? out : UTILFile::Identity();
  };
  const UTILFile::Identity part = identity(win("files/PRT-100234_A.CATPart"));
  // Without this check, lookups that failed for every name would compare equal and the loop below
  // would pass.
  ASSERT_NE(part, UTILFile::Identity());
  for (const char* name :
       {"files/PRT-10~1.CAT", "alias/PRT-100234_A.CATPart", "files\\..\\alias\\PRT-10~1.CAT"})
    EXPECT_EQ(identity(win(name)), part) << name;
  EXPECT_NE(identity(win("files/PRT-100235_A.CATPart")), part);
  EXPECT_EQ(identity(win("alias")), identity(win("files")));
  // Unfollowed, the link is an entry of its own and differs from the folder it leads to.
  EXPECT_NE(identity(win("alias"), false), identity(win("files")));
  UTILFile::Identity none;
  // Changed from its default so that the comparison after the failing call shows it was reset.
  none.index = 7;
  EXPECT_EQ(UTILFile::getFileIdentity(win("files/missing.CATPart"), none), E_FAIL);
  EXPECT_EQ(none, UTILFile::Identity());
  EXPECT_EQ(UTILFile::getFileIdentity("", none), E_FAIL);
}

// What the caller keeps, by identity, is neither deleted nor emptied: named
// as the folder, nothing goes; met inside, it stays with the folders above
// it, and the rest goes.
TEST_F(UTILFileTest, DeleteDirectoryAndContentsLeavesWhatIsKeptWhateverItsName) {
  namespace fs = std::filesystem;
  rq3test::writeFile(path("home/file.txt"), "h");
  rq3test::writeFile(path("tree/a.txt"), "a");
  rq3test::writeFile(path("tree/sub/keep/k.txt"), "k");
  rq3test::writeFile(path("tree/sub/b.txt"), "b");
  fs::create_directory_symlink(path("home"), path("tree/to-home"));
  fs::create_directory_symlink(path("home"), path("to-home"));
  std::vector<UTILFile::Identity> kept(2);
  // One kept folder lies outside tree and is reached there only by a link; the other lies two
  // levels down inside it.
  ASSERT_EQ(UTILFile::getFileIdentity(win("home"), kept[0]), S_OK);
  ASSERT_EQ(UTILFile::getFileIdentity(win("tree/sub/keep"), kept[1]), S_OK);

  for (const char* name : {"home", "home\\", "tree/../home", "to-home\\..\\home"}) {
    // E_ACCESSDENIED says that the named folder itself is kept and nothing was touched, while
    // E_FAIL further down stands for a deletion that removed only a part.
    EXPECT_EQ(UTILFile::deleteDirectoryAndContents(win(name), kept), E_ACCESSDENIED) << name;
    EXPECT_EQ(rq3test::readFile(path("home/file.txt")), "h") << name;
  }
  // A link named as the folder is no second name of the home: it goes itself.
  EXPECT_EQ(UTILFile::deleteDirectoryAndContents(win("to-home"), kept), S_OK);
  // symlink_status looks at the entry itself. A plain exists() would follow the link and so judge
  // its target instead.
  EXPECT_FALSE(fs::exists(fs::symlink_status(path("to-home"))));

  // keep has to stay, and with it sub and tree, hence the failure. tree/to-home goes although it
  // leads to the kept home, because a link has its own identity.
  EXPECT_EQ(UTILFile::deleteDirectoryAndContents(win("tree"), kept), E_FAIL);
  EXPECT_EQ(rq3test::readFile(path("tree/sub/keep/k.txt")), "k");
  EXPECT_EQ(rq3test::readFile(path("home/file.txt")), "h");
  for (const char* gone : {"tree/a.txt", "tree/sub/b.txt", "tree/to-home"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(path(gone)))) << gone;
}

// A bind mount is a second name of a folder, with its identity: the home
// reached through one is kept, named as the folder or met inside.
TEST_F(UTILFileTest, DeleteDirectoryAndContentsKeepsAFolderReachedThroughABindMount) {
  namespace fs = std::filesystem;
  rq3test::writeFile(path("home/file.txt"), "h");
  rq3test::writeFile(path("staging/work/w.txt"), "w");
  fs::create_directories(path("staging/alias"));
  std::vector<UTILFile::Identity> kept(1);
  ASSERT_EQ(UTILFile::getFileIdentity(win("home"), kept[0]), S_OK);
  std::string why;
  // The steps run while home is mounted at staging/alias and answer the number of the first one
  // that failed, or 0. If the result holds no value, the test is skipped with the reason left in
  // why.
  const std::optional<int> code = rq3test::runWithBindMount(
      path("home"), path("staging/alias"),
      [&] {
        UTILFile::Identity alias;
        if (FAILED(UTILFile::getFileIdentity(win("staging/alias"), alias)) || alias != kept[0]) return 1;
        if (UTILFile::deleteDirectoryAndContents(win("staging/alias"), kept) != E_ACCESSDENIED) return 2;
        // The mounted folder inside has to stay, so the result is E_FAIL, yet staging/work beside
        // it must be gone, which the next line checks.
        if (UTILFile::deleteDirectoryAndContents(win("staging"), kept) != E_FAIL) return 3;
        return fs::exists(path("staging/work")) ? 4 : 0;
      },
      why);
  if (!code) GTEST_SKIP() << why;
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(rq3test::readFile(path("home/file.txt")), "h");
}

// A folder swapped for a link to the home between its check and its
// deletion, or an entry swapped so between the reading of its folder and
// its open: the walk holds what it opened, so only the link goes.
TEST_F(UTILFileTest, DeleteDirectoryAndContentsRemovesOnlyALinkSwappedInDuringTheDeletion) {
  namespace fs = std::filesystem;
  const struct {
    const char* swapped;  // swapped for a link to the home when the deletion opens it
    HRESULT result;
    const char* gone;
  } cases[] = {{"tree", S_OK, "tree"}, {"tree/sub", S_OK, "tree"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.swapped);
    rq3test::writeFile(path("home/keep/file.txt"), "h");
    rq3test::writeFile(path("tree/sub/s.txt"), "s");
    rq3test::writeFile(path("tree/a.txt"), "a");
    // Index 4 is the character behind "tree": the ending zero in the first case and the slash in
    // the second, so the target is tree or tree/sub. The path is made canonical because the hook
    // compares it as text with the one being opened.
    const std::string target = fs::canonical(path("tree")).string() + (c.swapped[4] ? "/sub" : "");
    int swaps = 0;
    {
      win::files::ScopedOpenHook hook([&](const std::string& at, DWORD access) {
        // Acts on the first open that asks for the right to delete the target. The order matters,
        // because swaps is counted up only once path and access both match; later matching opens
        // are counted but swap nothing.
        if (at != target || !(access & DELETE) || swaps++) return;
        fs::rename(target, path("aside"));
        fs::create_directory_symlink(path("home"), target);
      });
      EXPECT_EQ(UTILFile::deleteDirectoryAndContents(win("tree")), c.result);
    }
    // 0 would mean that the swap never took place and the test proved nothing, 2 that the name was
    // opened for deletion again after the swap.
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(rq3test::readFile(path("home/keep/file.txt")), "h");
    EXPECT_FALSE(fs::exists(fs::symlink_status(path(c.gone))));
    // A rename onto a folder that is not empty fails, so what was put aside must not be there in
    // the next round.
    fs::remove_all(path("aside"));
  }
}

TEST_F(UTILFileTest, CopyFileSkipsTheSameFileSeenThroughTwoDirectories) {
  rq3test::writeFile(path("real/x.CATPart"), "content");
  ASSERT_EQ(::symlink(path("real").c_str(), path("alias").c_str()), 0);

  bool needed = true;
  // The two paths differ as text and meet only through the link, so comparing strings is not
  // enough. A copy done anyway would open its own source for writing.
  EXPECT_EQ(UTILFile::manageFilePathBeforeCopying(win("alias/x.CATPart"), win("real/x.CATPart"), needed),
            S_OK);
  EXPECT_FALSE(needed);
  EXPECT_EQ(UTILFile::copyFile(win("alias/x.CATPart"), win("real/x.CATPart")), S_OK);
  EXPECT_EQ(rq3test::readFile(path("real/x.CATPart")), "content");
  CATListValCATUnicodeString left;
  UTILFile::getAllFilesInDir(win("real"), left);
  EXPECT_EQ(items(left), std::vector<std::string>{"x.CATPart"});  // no probe left behind

  // Same strings ignoring case: no copy; other folder or other name: copied.
  EXPECT_EQ(UTILFile::manageFilePathBeforeCopying(win("real/x.CATPart"), win("real/X.catpart"), needed),
            S_OK);
  EXPECT_FALSE(needed);
  // Writing this file also makes the folder other, the target of the two copies that follow.
  rq3test::writeFile(path("other/keep"), "");
  EXPECT_EQ(UTILFile::copyFile(win("real/x.CATPart"), win("other/x.CATPart")), S_OK);
  EXPECT_EQ(rq3test::readFile(path("other/x.CATPart")), "content");
  EXPECT_EQ(UTILFile::copyFile(win("real/x.CATPart"), win("other/y.CATPart")), S_OK);
  EXPECT_EQ(rq3test::readFile(path("other/y.CATPart")), "content");

  // A missing source and a target folder that does not exist both give 306. It is a positive code,
  // so SUCCEEDED() does not reveal that nothing was copied.
  EXPECT_EQ(UTILFile::copyFile(win("real/none.CATPart"), win("other/none2.CATPart")), 306);
  // A target folder that cannot hold the probe: nothing copied, and said so.
  EXPECT_EQ(UTILFile::copyFile(win("real/x.CATPart"), win("missing/x.CATPart")), 306);
  EXPECT_FALSE(rq3test::fileExists(path("missing")));
}

TEST(UTILFilePlainName, OnlyANameOfTheFolderItselfIsPlain) {
  // Device names are judged by the part before the first dot, ignoring case and blanks at its end:
  // nul.tar.gz and "CON .txt" are refused, CONSOLE.pdf and Xcon.pdf are not. COM and LPT need
  // exactly one digit behind them, so LPT.pdf and COM10.pdf are plain; the superscripts 1, 2 and 3
  // (bytes b9, b2 and b3) count as digits, while bd does not.
  const struct {
    // Names are bytes of the 8-bit code page. The literal with \xe8 is written in two pieces
    // because a hex escape takes in all hex digits that follow, and would swallow the c and e of
    // "ce".
    const char* name;
    bool plain;
  } cases[] = {
      {"Sheet.1.pdf", true},
      {"DRAWING_PDF_Sheet_1.pdf", true},
      {"a..b.igs", true},
      {"..\\outside.pdf", false},
      {"../outside.pdf", false},
      {"sub\\x.pdf", false},
      {"C:x.pdf", false},
      {"C:\\x.pdf", false},
      {"\\\\server\\share\\x.pdf", false},
      {"..", false},
      {".", false},
      {"", false},
      {"x.pdf:stream", false},
      {"tab\there.pdf", false},
      // Windows' own rules: what it drops or reads as something else than a file here.
      {"...", false},
      {"x.CATPart.", false},
      {"x.CATPart ", false},
      {" leading blank.pdf", true},
      {".hidden", true},
      {"x<y.pdf", false},
      {"x>y.pdf", false},
      {"say\"hi\".pdf", false},
      {"a|b.pdf", false},
      {"why?.pdf", false},
      {"all*.pdf", false},
      {"del\x7f.pdf", false},
      {"C:", false},
      {"//server/share/x.pdf", false},
      {"\\\\?\\C:\\x.pdf", false},
      {"CON", false},
      {"con.txt", false},
      {"Aux.CATPart", false},
      {"nul.tar.gz", false},
      {"PRN ", false},
      {"CON .txt", false},
      {"com1.pdf", false},
      {"LPT9", false},
      {"COM0.pdf", false},
      {"lpt0", false},
      {"COM\xb9.pdf", false},
      {"com\xb2", false},
      {"LPT\xb3.CATPart", false},
      {"LPT\xb3 .txt", false},
      {"COM\xbd.pdf", true},
      {"COM10.pdf", true},
      {"LPT.pdf", true},
      {"CONSOLE.pdf", true},
      {"Xcon.pdf", true},
      {"PRT-100234_A.CATPart", true},
      {"Pi\xe8"
       "ce.CATPart",
       true},
  };
  for (const auto& c : cases) EXPECT_EQ(UTILFile::isPlainFileName(c.name), c.plain) << c.name;
}

// The file is opened by the name's 8-bit form: a name with a character that
// form lacks (it would open as "?", or on Windows as a look-alike "\\" or
// "/") is refused; one that the code page holds whole is judged as it is.
TEST(UTILFilePlainName, ANameMustBeItsOwnEightBitForm) {
  // "€" is 0x80 of the code page; Windows reads "∕" as "/" and "＼" as "\".
  const struct {
    // Two reasons for refusal meet in these rows: the code page holds COM² whole, so that name
    // falls under the device rule, while Ω and the emoji are refused simply because the code page
    // lacks them.
    const char* utf8;
    bool plain;
  } cases[] = {
      {"Pièce.CATPart", true}, {"€uro.pdf", true},  {"COM².pdf", false}, {"Ωmega.CATPart", false},
      {"a∕b.pdf", false},      {"x＼y.pdf", false}, {"📄.pdf", false},
  };
  for (const auto& c : cases) {
    CATUnicodeString name;
    // Built from UTF-8 because the 8-bit names of the test above could not express the characters
    // that matter here.
    name.BuildFromUTF8(c.utf8);
    EXPECT_EQ(UTILFile::isPlainFileName(name), c.plain) << c.utf8;
  }
}
