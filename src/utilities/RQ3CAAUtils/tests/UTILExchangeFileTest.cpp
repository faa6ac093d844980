/*
 * Checks that UTILExchangeFile makes a write all or nothing: the text goes to a partial file
 * beside the target, and commit() alone puts it in the target's place. The main test runs a table
 * of cases, each of which prepares the folder, writes, commits and then compares the result, the
 * name of the failed step and the bytes a reader finds. The other tests cover a partial file that
 * cannot be opened, binary mode, repeated commits and a writer destroyed without one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "RQ3TestSupport.h"
#include "UTILExchangeFile.h"

namespace {

namespace fs = std::filesystem;

class UTILExchangeFileTest : public rq3test::TempDirTest {
 protected:
  // The same file in two spellings: target() has the backslash the class under test is given,
  // targetFile() the slash that std::filesystem needs here. partialFile() repeats the writer's own
  // naming rule, so the two must change together.
  CATUnicodeString target() const { return CATUnicodeString(path("out\\desc.xml").c_str()); }
  std::string targetFile() const { return path("out/desc.xml"); }
  std::string partialFile() const { return targetFile() + ".partial"; }
  void SetUp() override {
    TempDirTest::SetUp();
    // The folder is made beforehand because the writer creates none, as the missing\folder case
    // below shows.
    fs::create_directories(path("out"));
  }
};

// What a reader of the target finds after each way a write can end.
TEST_F(UTILExchangeFileTest, TheTargetIsTheWholeNewFileOrWhatItWasBefore) {
  // 65536 bytes against the 4096-byte limit of the full disk case, sixteen times too many, so the
  // failure comes while writing.
  const std::string big(64 * 1024, 'x');
  struct Case {
    const char* name;
    std::function<void(const std::string& target)> before;  // the world before the write
    std::function<void(UTILExchangeFile&)> write;           // what the writer does
    bool committed;                                         // commit() answers success
    std::string failure;                                    // the step named
    std::string after;                                      // the target's bytes ("-": absent)
  };
  const Case cases[] = {
      {"a new file", nullptr,
       [](UTILExchangeFile& f) {
         // The default mode is text, which stores each \n as CR LF; the two calls together give
         // <DESCFILE>\r\n9\r\n.
         f.write("<DESCFILE>\n");
         f.printf("%d\n", 9);
       },
       true, "", "<DESCFILE>\r\n9\r\n"},
      {"an older file replaced", [](const std::string& t) { rq3test::writeFile(t, "old\r\n"); },
       [](UTILExchangeFile& f) { f.write("new\n"); }, true, "", "new\r\n"},
      {"a partial file left by a crash is written over",
       [](const std::string& t) { rq3test::writeFile(t + ".partial", "half of an old one"); },
       [](UTILExchangeFile& f) { f.write("whole\n"); }, true, "", "whole\r\n"},
      {"a folder in the target's place", [](const std::string& t) { fs::create_directories(t + "/inside"); },
       [](UTILExchangeFile& f) { f.write("lost\n"); }, false, "MoveFileExA", "-"},
      {"the writer's own failure", [](const std::string& t) { rq3test::writeFile(t, "old\r\n"); },
       [](UTILExchangeFile& f) {
         f.write("begun\n");
         // The word given to fail() is what failure() answers later, and it makes commit() refuse.
         f.fail("count");
         EXPECT_FALSE(f.write("more\n")) << "nothing is written after a failure";
       },
       false, "count", "old\r\n"},
      {"a disk that fills up", [](const std::string& t) { rq3test::writeFile(t, "old\r\n"); },
       [&big](UTILExchangeFile& f) {
         // The limit ends with this lambda, so the commit has to be tried inside it. The commit in
         // the loop below is then the second one and must still answer the first failure.
         rq3test::ScopedFileSizeLimit limit(4096);
         f.write(big.c_str());
         f.commit();
       },
       false, "fputs", "old\r\n"},
      {"discarded", [](const std::string& t) { rq3test::writeFile(t, "old\r\n"); },
       [](UTILExchangeFile& f) {
         f.write("never\n");
         f.discard();
       },
       false, "discarded", "old\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder; otherwise the directory one case puts in the target's
    // place would be met by the next.
    fs::remove_all(path("out"));
    fs::create_directories(path("out"));
    if (c.before) c.before(targetFile());
    HRESULT rc = E_FAIL;
    std::string failure;
    {
      // The block destroys the writer before the files are looked at, so what its destructor does
      // is part of what is checked.
      UTILExchangeFile file(target());
      ASSERT_NE(file.stream(), nullptr);
      c.write(file);
      rc = file.commit();
      // Copied into a std::string while the writer lives, since it is compared after the writer is
      // gone.
      failure = file.failure();
    }
    EXPECT_EQ(SUCCEEDED(rc), c.committed);
    EXPECT_EQ(failure, c.failure);
    if (c.after == "-")
      EXPECT_FALSE(fs::is_regular_file(targetFile()));
    else
      EXPECT_EQ(rq3test::readFile(targetFile()), c.after);
    EXPECT_FALSE(fs::exists(partialFile())) << "the partial file is gone";
  }
  EXPECT_TRUE(fs::is_directory(path("out"))) << "the folder in the target's place was never touched";
}

TEST_F(UTILExchangeFileTest, AFileThatCannotBeOpenedFailsEveryStepAndTouchesNothing) {
  // The partial file's name is taken by a folder: nothing can be written, and
  // neither that folder nor the target is removed.
  rq3test::writeFile(targetFile(), "old\r\n");
  fs::create_directories(partialFile());
  UTILExchangeFile file(target());
  EXPECT_EQ(file.stream(), nullptr);
  EXPECT_FALSE(file.write("x"));
  EXPECT_FALSE(file.printf("%s", "y"));
  EXPECT_EQ(file.commit(), E_FAIL);
  // The first step that failed keeps its name: write, printf and commit were refused since, and
  // the answer is still fopen.
  EXPECT_EQ(std::string(file.failure()), "fopen");
  EXPECT_EQ(file.commit(), E_FAIL) << "a second commit answers the same";
  EXPECT_TRUE(fs::is_directory(partialFile()));
  EXPECT_EQ(rq3test::readFile(targetFile()), "old\r\n");

  UTILExchangeFile nowhere(CATUnicodeString(path("missing\\folder\\file.txt").c_str()));
  EXPECT_EQ(nowhere.commit(), E_FAIL);
  EXPECT_FALSE(fs::exists(path("missing")));
}

TEST_F(UTILExchangeFileTest, BinaryModeKeepsTheBytesACommitIsFinalAndNoCommitChangesNothing) {
  UTILExchangeFile file(target(), "wb");
  // With "wb" nothing is translated, so the lone \n stays as it is; text mode would have stored it
  // as CR LF.
  file.write("a\nb\r\n");
  ASSERT_EQ(file.commit(), S_OK);
  EXPECT_EQ(std::string(file.failure()), "");
  file.discard();  // after the commit: nothing to undo
  EXPECT_EQ(rq3test::readFile(targetFile()), "a\nb\r\n");
  // A commit that has succeeded goes on answering S_OK, even with a discard() in between.
  EXPECT_EQ(file.commit(), S_OK);
  {
    UTILExchangeFile dropped(target());
    dropped.write("never");
  }
  EXPECT_EQ(rq3test::readFile(targetFile()), "a\nb\r\n") << "a writer gone without commit changes nothing";
  EXPECT_FALSE(fs::exists(partialFile()));
}

}  // namespace
