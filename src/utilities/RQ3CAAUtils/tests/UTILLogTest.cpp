/*
 * Checks the log by writing messages and comparing the whole file byte for byte. UTILLog is used
 * through static calls, so the file name, the open file and the error flag are shared by the
 * tests, and the fixture resets them after each one. A message with a level or a heading opens the
 * file when needed, while a plain line goes only into a file that is already open.
 */
#include <gtest/gtest.h>

#include <string>

#include "RQ3TestSupport.h"
#include "UTILLog.h"

namespace {

class UTILLogTest : public rq3test::TempDirTest {
 protected:
  void TearDown() override {
    // Closing comes first because a new name does not close an open file; clearing the name alone
    // would leave the file open for the next test.
    UTILLog::closeLogFile();
    UTILLog::initLogFileName("");
    rq3test::TempDirTest::TearDown();
  }
};

TEST_F(UTILLogTest, WithoutNameNothingIsWritten) {
  UTILLog::initLogFileName("");
  EXPECT_EQ(UTILLog::openLogFile(), 502);
  EXPECT_EQ(UTILLog::writeInLogFile("text", "Error:"), 502);
  EXPECT_EQ(UTILLog::writeInLogFile("text", UTILLog::LOG_ERROR), 502);
  EXPECT_FALSE(UTILLog::isErrorMessageInLogFile());  // nothing written, no error recorded
  // A plain line reports 0 even though it is not written, unlike the two forms above, which pass
  // on the failure to open.
  EXPECT_EQ(UTILLog::writeInLogFile("text"), 0);
}

TEST_F(UTILLogTest, UnopenableFileGives501) {
  std::string file = path("no/such/dir/SaveProcess.log");
  // A name is set but its directory does not exist, which gives 501, where a missing name gives
  // 502.
  UTILLog::initLogFileName(file.c_str());
  EXPECT_EQ(UTILLog::openLogFile(), 501);
  EXPECT_EQ(UTILLog::writeInLogFile("text", "Info:"), 501);
  EXPECT_EQ(UTILLog::writeInLogFile("text", 2), 501);
  EXPECT_FALSE(UTILLog::isErrorMessageInLogFile());
  EXPECT_FALSE(rq3test::fileExists(file));
}

TEST_F(UTILLogTest, WritesHeadedLevelledAndPlainMessages) {
  std::string file = path("SaveProcess.log");
  // The old line must survive, which shows that the log is appended to.
  rq3test::writeFile(file, "old\r\n");
  UTILLog::initLogFileName(file.c_str());
  EXPECT_EQ(UTILLog::getLogFileName(), file.c_str());
  EXPECT_EQ(UTILLog::writeInLogFile("before open"), 0);  // plain lines need an open file
  EXPECT_EQ(UTILLog::writeInLogFile("a message", UTILLog::LOG_MESSAGE), 0);
  // Read while the log is still open, so each message must have reached the file by the time the
  // call returns.
  EXPECT_EQ(rq3test::readFile(file),
            "old\r\n\r\n\r\na message\r\n");  // empty line, empty prefix line, message
  EXPECT_EQ(UTILLog::writeInLogFile("careful", UTILLog::LOG_WARNING), 0);
  EXPECT_EQ(UTILLog::writeInLogFile("broken", 2), 0);
  EXPECT_EQ(UTILLog::writeInLogFile("Question text", "Question (YES by default):"), 0);
  EXPECT_EQ(UTILLog::writeInLogFile("plain"), 0);
  // A level without a prefix of its own is written like LOG_MESSAGE, with an empty prefix line.
  EXPECT_EQ(UTILLog::writeInLogFile("other level", 7), 0);
  EXPECT_EQ(UTILLog::closeLogFile(), 0);
  EXPECT_EQ(rq3test::readFile(file),
            "old\r\n"
            "\r\n\r\na message\r\n"
            "\r\nWarning : \r\ncareful\r\n"
            "\r\nError   : \r\nbroken\r\n"
            "\r\nQuestion (YES by default):\r\nQuestion text\r\n"
            "plain\r\n"
            "\r\n\r\nother level\r\n");
  // A plain line does not open the file again after the close.
  EXPECT_EQ(UTILLog::writeInLogFile("after close"), 0);
  EXPECT_EQ(rq3test::readFile(file).find("after close"), std::string::npos);
}

TEST_F(UTILLogTest, ErrorFlag) {
  UTILLog::initLogFileName(path("p.log").c_str());
  EXPECT_FALSE(UTILLog::isErrorMessageInLogFile());
  UTILLog::writeInLogFile("w", UTILLog::LOG_WARNING);
  UTILLog::writeInLogFile("h", "Error:");  // a heading is not a level
  EXPECT_FALSE(UTILLog::isErrorMessageInLogFile());
  UTILLog::writeInLogFile("e", UTILLog::LOG_ERROR);
  EXPECT_TRUE(UTILLog::isErrorMessageInLogFile());
  // A later warning does not take the error back; closing the file does.
  UTILLog::writeInLogFile("w", UTILLog::LOG_WARNING);
  EXPECT_TRUE(UTILLog::isErrorMessageInLogFile());
  UTILLog::closeLogFile();
  EXPECT_FALSE(UTILLog::isErrorMessageInLogFile());

  UTILLog::writeInLogFile("e", UTILLog::LOG_ERROR);
  EXPECT_TRUE(UTILLog::isErrorMessageInLogFile());
  // The file is still open here, so it is the new name that clears the flag.
  UTILLog::initLogFileName(path("q.log").c_str());
  EXPECT_FALSE(UTILLog::isErrorMessageInLogFile());
}

TEST_F(UTILLogTest, RenamingKeepsTheOpenFile) {
  std::string first = path("first.log"), second = path("second.log");
  UTILLog::initLogFileName(first.c_str());
  EXPECT_EQ(UTILLog::openLogFile(), 0);
  // Opening a file that is already open succeeds.
  EXPECT_EQ(UTILLog::openLogFile(), 0);
  // The new name counts from the next opening on: the message below still goes to the first file,
  // and the second does not exist until a message follows the close.
  UTILLog::initLogFileName(second.c_str());
  UTILLog::writeInLogFile("still first", "Info:");
  UTILLog::closeLogFile();
  EXPECT_EQ(rq3test::readFile(first), "\r\nInfo:\r\nstill first\r\n");
  EXPECT_FALSE(rq3test::fileExists(second));
  UTILLog::writeInLogFile("now second", "Info:");
  EXPECT_EQ(rq3test::readFile(second), "\r\nInfo:\r\nnow second\r\n");
}

}  // namespace
