/*
 * Checks when the web client's log gets a file, how that file is named and what its lines look
 * like after masking. The log is a singleton and the debug option is global, so the fixture resets
 * both around a test. A test sets the option first, because createInstance reads it only when it
 * makes the log, and then reads the file back from the temporary folder.
 */
#include <dirent.h>
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "QVDebugLogFile.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3TestSupport.h"

namespace {

class QVDebugLogFileTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    rq3test::TempDirTest::SetUp();
    // A log left by earlier code in this process would be returned by createInstance as it is,
    // with or without a file, and the test would not see a new one being made.
    QVDebugLogFile::destroyInstance();
  }
  void TearDown() override {
    QVDebugLogFile::destroyInstance();
    // The option outlives the test, so it is emptied here to keep the next one from starting with
    // output on.
    RQ3CAADebugOptions::setDebugSettingsValue("");
    rq3test::TempDirTest::TearDown();
  }

  // The log files in the test's folder (TEMP).
  std::vector<std::string> logFiles() const {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir().c_str())) {
      while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        // Searching backwards from position 0 matches the prefix only at the very start of the
        // name.
        if (name.rfind("klix_qvhosted_out_", 0) == 0) names.push_back(name);
      }
      closedir(d);
    }
    return names;
  }
};

TEST_F(QVDebugLogFileTest, WithoutIndependentOutputNoFileIsMadeAndLinesAreDropped) {
  QVDebugLogFile* log = QVDebugLogFile::createInstance();
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(QVDebugLogFile::createInstance(), log);
  EXPECT_EQ(log->writeMsg("Enter %s", "QVManager::"), 0);
  EXPECT_TRUE(logFiles().empty());

  // Switching the option on later changes nothing for this log.
  RQ3CAADebugOptions::setDebugSettingsValue("CATIA_INDEPENDENT_OUTPUT=true");
  EXPECT_EQ(QVDebugLogFile::createInstance(), log);
  log->writeMsg("line");
  EXPECT_TRUE(logFiles().empty());
}

TEST_F(QVDebugLogFileTest, FileIsNamedAfterTheTimeInTempAndTakesOneLinePerMessage) {
  RQ3CAADebugOptions::setDebugSettingsValue("CATIA_INDEPENDENT_OUTPUT=true");
  // The times taken before and after enclose the moment the name is made, so the stamp can be
  // checked without knowing the exact second.
  const long before = static_cast<long>(std::time(nullptr));
  testing::internal::CaptureStdout();
  QVDebugLogFile* log = QVDebugLogFile::createInstance();
  const std::string console = testing::internal::GetCapturedStdout();
  const long after = static_cast<long>(std::time(nullptr));
  const std::vector<std::string> files = logFiles();
  ASSERT_EQ(files.size(), 1u);
  const std::string& name = files[0];
  ASSERT_EQ(name.substr(name.size() - 4), ".log");
  // The prefix has 18 characters and ".log" has 4, so the digits start at 18 and number the length
  // less 22: a name of 32 characters holds a stamp of 10 digits.
  const long stamp = std::stol(name.substr(18, name.size() - 22));
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, after);
  EXPECT_EQ(console, "debug log file created : " + dir() + "\\" + name + "\n");

  log->writeMsg("Enter %s : %p", "QVManager::", static_cast<void*>(nullptr));
  log->writeMsg("Reload returns %d", 0);
  // The writer ends a line with "\r\n" itself; the messages carry no line end.
  EXPECT_EQ(rq3test::readFile(path(name)), "Enter QVManager:: : (nil)\r\nReload returns 0\r\n");

  EXPECT_EQ(QVDebugLogFile::destroyInstance(), 0);
  // A second call finds no instance and still returns 0.
  EXPECT_EQ(QVDebugLogFile::destroyInstance(), 0);
}

TEST_F(QVDebugLogFileTest, TokensAreMaskedInEveryLine) {
  RQ3CAADebugOptions::setDebugSettingsValue("CATIA_INDEPENDENT_OUTPUT=true");
  testing::internal::CaptureStdout();
  QVDebugLogFile* log = QVDebugLogFile::createInstance();
  // The console line about the new file is captured only to keep it out of the test output.
  testing::internal::GetCapturedStdout();
  // A "tokens=" list is masked item by item: tok1secret keeps its first four characters and gets a
  // star for each of the other six. The names and separators around the values stay readable.
  log->writeMsg(
      "Enter %s : %s", "QVManager::setConfigurations",
      "qv_url=https://qv/app?x=1__param__tokens=tok1secret tok2secret__param__active_token=tok1secret");
  log->writeMsg("%s", "{\"op\":\"qvhClosing\",\"token\":\"abcdefgh\",\"data\":null}");
  log->writeMsg("Request resource url=[%s]", "https://qv/QVHostedKlix/index.html?token=zyxwvuts&v=2");
  // A line cut at its end keeps the token masked.
  log->writeMsg("%s%s", std::string(1000, 'a').c_str(), " token=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

  const std::vector<std::string> files = logFiles();
  ASSERT_EQ(files.size(), 1u);
  const std::string text = rq3test::readFile(path(files[0]));
  // These four look for the parts behind the first four characters of the tokens, which must not
  // appear anywhere in the file.
  EXPECT_EQ(text.find("secret"), std::string::npos) << text;
  EXPECT_EQ(text.find("efgh"), std::string::npos) << text;
  EXPECT_EQ(text.find("wvuts"), std::string::npos) << text;
  EXPECT_EQ(text.find("EFGHIJ"), std::string::npos) << text;
  EXPECT_NE(text.find("tokens=tok1****** tok2******__param__active_token=tok1******"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\"token\":\"abcd****\""), std::string::npos) << text;
  EXPECT_NE(text.find("index.html?token=zyxw****&v=2]"), std::string::npos) << text;
  // The text is 1000 letters, " token=" and 36 characters of token, 1043 in all. It is kept up to
  // 1018, which leaves ABCD and seven stars, and "(...)" marks the cut. Cutting before masking
  // would give the masking only part of the token.
  EXPECT_NE(text.find(" token=ABCD*******(...)\r\n"), std::string::npos) << text;
}

TEST_F(QVDebugLogFileTest, GetInstanceBeforeCreateWarnsOnceAndStaysWithoutFile) {
  RQ3CAADebugOptions::setDebugSettingsValue("CATIA_INDEPENDENT_OUTPUT=true");
  testing::internal::CaptureStdout();
  // The first call makes the log and warns; the second finds it and is silent. createInstance then
  // returns the same log and opens no file, although the option is on.
  QVDebugLogFile* early = QVDebugLogFile::getInstance();
  EXPECT_EQ(QVDebugLogFile::getInstance(), early);
  EXPECT_EQ(QVDebugLogFile::createInstance(), early);
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(console, "Warning : QVDebugLogFile was not created\n");
  early->writeMsg("dropped");
  EXPECT_TRUE(logFiles().empty());
}

TEST_F(QVDebugLogFileTest, WithoutTempTheFileGoesUnderTheRootTempFolder) {
  RQ3CAADebugOptions::setDebugSettingsValue("CATIA_INDEPENDENT_OUTPUT=true");
  // Without TEMP the path falls back to \temp\. The text searched for starts at " : ", so it fits
  // whichever message comes before it.
  env().unset("TEMP");
  testing::internal::CaptureStdout();
  QVDebugLogFile::createInstance();
  const std::string console = testing::internal::GetCapturedStdout();
  // Either line of the base, depending on whether /temp exists here.
  EXPECT_NE(console.find(" : \\temp\\\\klix_qvhosted_out_"), std::string::npos) << console;
}

}  // namespace
