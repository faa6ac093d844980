/*
 * Tests the debug log base class through a small subclass that opens its file on construction.
 * Temporary files are read back to check appending, line endings, cutting and closing, and
 * captured standard output shows the message printed when a file is opened or cannot be. Messages
 * written with no open file are expected to be dropped with result 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "RQ3TestSupport.h"
#include "UTILAbstractDebugLogFile.h"
#include "WinTypes.h"

namespace {

// The smallest subclass: names its file and opens it, as the system's logs do.
class SampleDebugLog : public UTILAbstractDebugLogFile {
 public:
  explicit SampleDebugLog(const std::string& path) {
    // The path must be set before initFile, which opens the file it names.
    p_file_path = path.c_str();
    initResult = initFile();
  }
  HRESULT close() { return closeFile(); }
  bool isOpen() const { return p_file != nullptr; }
  HRESULT initResult;
};

// Passes its variable arguments on as a va_list, to reach that form of writeMsg rather than the
// variadic one.
HRESULT writeThroughVaList(UTILAbstractDebugLogFile& log, const char* format, ...) {
  va_list args;
  va_start(args, format);
  HRESULT rc = log.writeMsg(format, args);
  va_end(args);
  return rc;
}

class UTILAbstractDebugLogFileTest : public rq3test::TempDirTest {};

TEST_F(UTILAbstractDebugLogFileTest, AppendsFlushedCrlfLines) {
  std::string file = path("debug.log");
  rq3test::writeFile(file, "earlier\r\n");
  testing::internal::CaptureStdout();
  SampleDebugLog* log = new SampleDebugLog(file);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "debug log file created : " + file + "\n");
  EXPECT_EQ(log->initResult, 0);
  EXPECT_EQ(log->writeMsg("%s : %d", "ctx", 7), 0);
  EXPECT_EQ(rq3test::readFile(file), "earlier\r\nctx : 7\r\n");  // flushed at once
  EXPECT_EQ(writeThroughVaList(*log, "%s-%s", "a", "b"), 0);
  EXPECT_EQ(log->writeMsg("count %d", 0), 0);  // a literal 0 is a number, not a va_list
  log->Release();
  EXPECT_EQ(rq3test::readFile(file), "earlier\r\nctx : 7\r\na-b\r\ncount 0\r\n");
}

TEST_F(UTILAbstractDebugLogFileTest, CutsLinesLongerThan1023Characters) {
  std::string file = path("long.log");
  SampleDebugLog log(file);
  // 1018 characters and the five of the marker make 1023, the longest line kept: 1022 and 1023
  // pass whole, 1024 and 5000 are cut.
  std::string expectedCut = std::string(1018, 'x') + "(...)";
  for (size_t length : {1022u, 1023u, 1024u, 5000u}) {
    std::string message(length, 'x');
    EXPECT_EQ(log.writeMsg("%s", message.c_str()), 0);
  }
  std::string expected = std::string(1022, 'x') + "\r\n" + std::string(1023, 'x') + "\r\n" + expectedCut +
                         "\r\n" + expectedCut + "\r\n";
  EXPECT_EQ(rq3test::readFile(file), expected);
  EXPECT_EQ(expectedCut.size(), 1023u);
}

// An empty path is no error: initFile returns 0, prints nothing and leaves p_file null.
TEST_F(UTILAbstractDebugLogFileTest, EmptyPathOpensNothing) {
  testing::internal::CaptureStdout();
  SampleDebugLog log("");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(log.initResult, 0);
  EXPECT_FALSE(log.isOpen());
  EXPECT_EQ(log.writeMsg("%s", "dropped"), 0);
}

TEST_F(UTILAbstractDebugLogFileTest, UnopenableFileDropsMessages) {
  // The parent directories do not exist, so opening fails; initResult is E_FAIL, yet writeMsg
  // still returns 0.
  std::string file = path("missing/dir/x.log");
  testing::internal::CaptureStdout();
  SampleDebugLog log(file);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "unable to create debug log file : " + file + "\n");
  EXPECT_EQ(log.initResult, E_FAIL);
  EXPECT_EQ(log.writeMsg("%s", "dropped"), 0);
  EXPECT_FALSE(rq3test::fileExists(file));
}

TEST_F(UTILAbstractDebugLogFileTest, CloseFileStopsWriting) {
  std::string file = path("closed.log");
  SampleDebugLog log(file);
  log.writeMsg("%s", "one");
  EXPECT_EQ(log.close(), 0);
  // Closing a log that is already closed must also return 0.
  EXPECT_EQ(log.close(), 0);
  EXPECT_EQ(log.writeMsg("%s", "two"), 0);
  EXPECT_EQ(rq3test::readFile(file), "one\r\n");
}

TEST_F(UTILAbstractDebugLogFileTest, DeclaredToTheObjectModel) {
  EXPECT_STREQ(UTILAbstractDebugLogFile::ClassName(), "UTILAbstractDebugLogFile");
  EXPECT_EQ(UTILAbstractDebugLogFile::CreateItself(), nullptr);
  SampleDebugLog log("");
  EXPECT_TRUE(log.IsAKindOf("CATBaseUnknown"));
}

}  // namespace
