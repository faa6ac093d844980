#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "CATUnicodeString.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAToolsSpreadsheet.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "ToolsTestWorld.h"
#include "WinError.h"
#include "WinPath.h"

namespace {

class RQ3CAAToolsSpreadsheetTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    rq3test::TempDirTest::SetUp();
    reset();
    _install = std::make_unique<rq3test::Installation>(dir());
    _install->errorCode(501, "ER", "Cannot open file : %1")
        .errorCode(9004, "ER", "Unknown value : %1")
        .errorCode(9101, "ER", "Argument out of range : %1")
        .errorCode(9112, "ER", "File without its first tag")
        .build();
    JNLManager::getInstance()->open(0, "YES", "win_b64", "test", "V5R28SP2", false);
    EMHManager::getInstance();
    ENVManager::createInstance();
    PROCManager::createInstance()->setCommand(9);
    ENVManagerTestPeer::set("Klix_import_spreadsheet_path", sheet());
  }
  void TearDown() override {
    reset();
    _install.reset();
    rq3test::TempDirTest::TearDown();
  }
  static void reset() {
    PROCManager::destroyInstance();
    ENVManager::destroyInstance();
    EMHManager::removeInstance();
    JNLManager::removeInstance();
  }

  std::string sheet() const { return dir() + "/import_spreadsheet.txt"; }
  void write(const std::string& text) { rq3test::writeFile(sheet(), text); }

  // The option, or "rc <result>" when it cannot be read (the value must then be empty).
  std::string option(int index) {
    CATUnicodeString value = "stale";
    HRESULT rc = RQ3CAAToolsSpreadsheet::getOptionValueFromImportSprdSht(index, value);
    if (FAILED(rc)) return "rc " + std::to_string(rc) + (value.IsNull() ? "" : " with a value");
    return value.CastToCharPtr();
  }
  std::string systemLog() { return journal(JNLManager::getInstance()->get_syslog_file_path()); }
  std::string xmlJournal() { return journal(JNLManager::getInstance()->get_xml_file_path()); }
  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
  }
  static std::string record(int code, const std::string& text) {
    return "RQ3CAAToolsSpreadsheet::getOptionValueFromImportSprdSht: " + std::to_string(code) +
           " - Error : " + text;
  }

 private:
  static std::string journal(const CATUnicodeString& path) {
    return rq3test::readFile(win::hostPath(path.CastToCharPtr()));
  }
  std::unique_ptr<rq3test::Installation> _install;
};

const std::string kFail = "rc " + std::to_string(E_FAIL);

TEST_F(RQ3CAAToolsSpreadsheetTest, OptionsAreTheMenuLinesNumberedFromOne) {
  EXPECT_EQ(RQ3CAAToolsSpreadsheet::_CteMENU_GEO_COMPUTE_OPTION_INDEX, 4);
  EXPECT_EQ(RQ3CAAToolsSpreadsheet::_CteMENU_MGTHIDESHOW_OPTION_INDEX, 10);
  write("<menu>\r\nfirst\r\n\r\nthird option\r\n1\r\n</menu>\r\n<doc>\r\nA.CATPart\r\n<opts>\r\n</opts>\r\n");
  EXPECT_EQ(option(1), "first");
  EXPECT_EQ(option(2), "");
  EXPECT_EQ(option(3), "third option");
  EXPECT_EQ(option(4), "1");
  EXPECT_EQ(systemLog().find(" - Error : "), std::string::npos);
  EXPECT_EQ(count(xmlJournal(), "<function id=\"RQ3CAAToolsSpreadsheet::getOptionValueFromImportSprdSht\">"),
            4);
}

TEST_F(RQ3CAAToolsSpreadsheetTest, AnOptionOutsideTheMenu) {
  write("<menu>\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n</menu>\r\n");
  EXPECT_EQ(option(9), "9");
  EXPECT_EQ(option(10), kFail);
  EXPECT_EQ(option(0), kFail);
  EXPECT_EQ(option(-1), kFail);
  EXPECT_EQ(count(systemLog(), record(9101, "Argument out of range : i_option")), 3);
}

TEST_F(RQ3CAAToolsSpreadsheetTest, FilesThatCannotBeRead) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
    std::string record;
  };
  const Case cases[] = {
      {"no file", nullptr, record(501, "Cannot open file : " + sheet())},
      {"empty file", "", record(9112, "File without its first tag")},
      {"no menu first", "<doc>\r\n<menu>\r\n1\r\n</menu>\r\n", record(9112, "File without its first tag")},
      {"indented menu tag", " <menu>\r\n1\r\n</menu>\r\n", record(9112, "File without its first tag")},
      {"menu not closed", "<menu>\r\n1\r\n2\r\n", record(9004, "Unknown value : readBaliseInfos")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(sheet().c_str());
    if (c.text) write(c.text);
    const std::string before = systemLog();
    EXPECT_EQ(option(1), kFail);
    EXPECT_EQ(count(systemLog(), c.record) - count(before, c.record), 1);
  }
}

}  // namespace
