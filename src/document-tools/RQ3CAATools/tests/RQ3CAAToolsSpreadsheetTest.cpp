/*
 * Checks how RQ3CAAToolsSpreadsheet reads the import spreadsheet, a text file with a <menu> block
 * of numbered option lines followed by <doc> blocks. The fixture sets up an installation with its
 * message texts in a temporary directory, creates the process-wide managers and points
 * Klix_import_spreadsheet_path at a sheet that the tests write. The calls under test take no path,
 * so they depend on that setting. option() and mainBody() fold result code and output into one
 * string, so a single comparison covers both. Errors are checked by counting records in the system
 * log and the XML journal, which keep growing during a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CATUnicodeString.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAToolsSpreadsheet.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPMapCATUnicodeStringPVoidIterator.h"
#include "ToolsTestWorld.h"
#include "WinError.h"
#include "WinPath.h"

namespace {

class RQ3CAAToolsSpreadsheetTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    rq3test::TempDirTest::SetUp();
    // The managers are process-wide, so one left over from earlier code would keep its old state;
    // they are dropped before new ones are created.
    reset();
    _install = std::make_unique<rq3test::Installation>(dir());
    // The tests compare rendered records, so codes and texts here must agree with those passed to
    // record(). With %1 filled in, 501 becomes "Cannot open file : " plus the sheet's path.
    _install->errorCode(501, "ER", "Cannot open file : %1")
        .errorCode(9004, "ER", "Unknown value : %1")
        .errorCode(9101, "ER", "Argument out of range : %1")
        .errorCode(9112, "ER", "File without its first tag")
        .build();
    JNLManager::getInstance()->open(0, "YES", "win_b64", "test", "V5R28SP2", false);
    EMHManager::getInstance();
    ENVManager::createInstance();
    PROCManager::createInstance()->setCommand(9);
    ENVManagerTestPeer::text("Klix_import_spreadsheet_path", sheet());
  }
  void TearDown() override {
    // The managers go first, while the installation and the temporary directory they were set up
    // with still exist.
    reset();
    _install.reset();
    rq3test::TempDirTest::TearDown();
  }
  // Destroys the managers in the reverse of the order in which SetUp creates them, with the
  // journal last.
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
    // Starts non-empty so that a failing call which leaves the value untouched shows up as " with
    // a value".
    CATUnicodeString value = "stale";
    HRESULT rc = RQ3CAAToolsSpreadsheet::getOptionValueFromImportSprdSht(index, value);
    if (FAILED(rc)) return "rc " + std::to_string(rc) + (value.IsNull() ? "" : " with a value");
    return value.CastToCharPtr();
  }
  std::string systemLog() { return journal(JNLManager::getInstance()->get_syslog_file_path()); }
  std::string xmlJournal() { return journal(JNLManager::getInstance()->get_xml_file_path()); }
  // Counts matches that do not overlap, since the search resumes behind each hit. The searched
  // text must not be empty, or the position would never advance.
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
    // The records after the last message wait in the journal: written and
    // flushed as at the process's end.
    JNLManager::getInstance()->writeWaitingRecords();
    // A null argument flushes every open output stream, so the file read next also holds what was
    // still buffered.
    std::fflush(nullptr);
    return rq3test::readFile(win::hostPath(path.CastToCharPtr()));
  }
  std::unique_ptr<rq3test::Installation> _install;
};

// Has no " with a value" suffix, so comparing option() with it also proves that the value was
// emptied.
const std::string kFail = "rc " + std::to_string(E_FAIL);

TEST_F(RQ3CAAToolsSpreadsheetTest, OptionsAreTheMenuLinesNumberedFromOne) {
  EXPECT_EQ(RQ3CAAToolsSpreadsheet::_CteMENU_GEO_COMPUTE_OPTION_INDEX, 4);
  EXPECT_EQ(RQ3CAAToolsSpreadsheet::_CteMENU_MGTHIDESHOW_OPTION_INDEX, 10);
  // The blank line keeps its number: it is option 2 with an empty value, and "third option" stays
  // 3. The line ends are CR LF, and neither character may appear in a value.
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
  // Nine lines make 9 the last valid index and 10 the first one beyond it. With 0 and -1 that
  // gives three failures, hence three records below.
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
    // Several cases expect the same 9112 record and the log carries over between them, so only the
    // increase during this one call is checked.
    const std::string before = systemLog();
    EXPECT_EQ(option(1), kFail);
    EXPECT_EQ(count(systemLog(), c.record) - count(before, c.record), 1);
  }
}

// The main-body options by part, "name=value" in the map's order sorted; "rc
// <result>" when the map could not be made (it must then be empty).
std::string mainBody() {
  TYPMapCATUnicodeStringPVoid map("MAIN_BODY");
  HRESULT rc = RQ3CAAToolsSpreadsheet::getCATPartMainBodyOption(map);
  std::vector<std::string> pairs;
  for (TYPMapCATUnicodeStringPVoidIterator it = map.beginIterator(); !it.end(); it.next()) {
    // The map holds untyped pointers; the class name stored with each entry is what confirms this
    // cast.
    auto* value = static_cast<CATUnicodeString*>(it.getObject());
    EXPECT_EQ(std::string(it.getObjectClassName().CastToCharPtr()), "CATUnicodeString");
    pairs.push_back(std::string(it.getKey().CastToCharPtr()) + "=" + value->CastToCharPtr());
    // The strings belong to the caller. Each is deleted once its text has been copied, and the map
    // must not be read afterwards.
    delete value;
  }
  std::sort(pairs.begin(), pairs.end());
  std::string out;
  for (const std::string& p : pairs) out += (out.empty() ? "" : ",") + p;
  if (FAILED(rc)) return "rc " + std::to_string(rc) + (out.empty() ? "" : " with " + out);
  return out;
}

// The ninth line is DEFAULT, the value a part gets when its own block is empty; it matches the
// menu index 9 checked at the end of the test.
const std::string kMenu = "<menu>\n1\n2\n3\n0\n5\n6\n7\n8\nDEFAULT\n0\n</menu>\n";
// The value must bring its own line end: "1\n" makes a block of one line, while "" puts the
// closing tag directly after the opening one.
std::string doc(const std::string& name, const std::string& value) {
  return "<doc>\n" + name + "\nline\n<opts>\nx\n<main_body_only>\n" + value + "</main_body_only>\n</opts>\n";
}

TEST_F(RQ3CAAToolsSpreadsheetTest, TheMainBodyOptionOfEachPart) {
  // When A.CATPart has no <opts>, reading runs on into B.CATPart's block and takes its 1, which
  // leaves no entry for B. An unclosed block fails the whole call, so even the good value read
  // before it for A.CATPart must be gone from the map.
  const struct {
    const char* what;
    std::string text, map;
  } cases[] = {
      {"one value each", kMenu + doc("C:\\w\\A.CATPart", "1\n") + doc("C:\\w\\B.catpart", "0\nignored\n"),
       "C:\\w\\A.CATPart=1,C:\\w\\B.catpart=0"},
      {"the first block of a part counts", kMenu + doc("A.CATPart", "1\n") + doc("A.CATPart", "0\n"),
       "A.CATPart=1"},
      {"a product adds nothing", kMenu + doc("Top.CATProduct", "1\n") + doc("A.CATPart", "0\n"),
       "A.CATPart=0"},
      {"an empty block takes the menu's default", kMenu + doc("A.CATPart", ""), "A.CATPart=DEFAULT"},
      {"a block without its option takes the next one's",
       kMenu + "<doc>\nA.CATPart\n</opts>\n" + doc("B.CATPart", "1\n"), "A.CATPart=1"},
      {"no document", kMenu, ""},
      {"no options before the end", kMenu + "<doc>\nA.CATPart\nline\n", ""},
      {"options without main body", kMenu + "<doc>\nA.CATPart\n<opts>\n</opts>\n", ""},
      {"a main-body block not closed",
       kMenu + doc("A.CATPart", "1\n") + "<doc>\nB.CATPart\n<opts>\n<main_body_only>\n1\n",
       "rc " + std::to_string(E_FAIL)},
      {"no menu first", "<doc>\n" + kMenu, "rc " + std::to_string(E_FAIL)},
      {"a menu not closed", "<menu>\n1\n", "rc " + std::to_string(E_FAIL)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write(c.text);
    EXPECT_EQ(mainBody(), c.map);
  }
  // The message names the part with the import path in front, although the sheet holds the bare
  // name. The journal covers the whole loop, so exactly one case may log it.
  EXPECT_EQ(count(xmlJournal(), "There is non balise main_body_only for [" +
                                    std::string(ENVManager::getInstance()->getImportPath().CastToCharPtr()) +
                                    "A.CATPart]"),
            1);
  // Three of the cases fail, but only two of them log this message.
  EXPECT_EQ(count(xmlJournal(), "Invalid spreadsheet format"), 2);
  std::remove(sheet().c_str());
  EXPECT_EQ(mainBody(), "rc " + std::to_string(E_FAIL));
  EXPECT_EQ(count(xmlJournal(), "Cannot open file " + sheet()), 1);
  EXPECT_EQ(RQ3CAAToolsSpreadsheet::_CteMENU_MAIN_BODY_OPTION_INDEX, 9);
  EXPECT_EQ(RQ3CAAToolsSpreadsheet::_CteOPTS_MAIN_BODY_INDEX, 1);
}

}  // namespace
