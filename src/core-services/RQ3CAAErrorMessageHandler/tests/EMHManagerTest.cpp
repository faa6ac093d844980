/*
 * Tests the error handler against catalogues written into a temporary installation, and the
 * catalogue element by itself. A handler test declares its entries on install(), calls start() to
 * build the installation and create the handler, and then compares return codes, console output
 * and the lines read back from the system log and the XML journal. Handler and journal are
 * process-wide singletons, so each test's teardown destroys them, and only the very first test can
 * see a journal that was never opened.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "EMHManager.h"
#include "EMHMapElement.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "RQ3CoreServicesTest.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "RQ3TextLines.h"
#include "TYPMapIntPVoid.h"
#include "WinPath.h"

namespace {

using rq3test::hasLine;
using rq3test::lines;

class ErrorHandlerTest : public rq3test::CoreServicesTest {
 protected:
  void SetUp() override {
    rq3test::CoreServicesTest::SetUp();
    _install = std::make_unique<rq3test::Installation>(dir());
  }

  void TearDown() override {
    // The reverse of the set-up: the singletons go first, then the installation they were started
    // from, then the base fixture.
    destroySingletons();
    _install.reset();
    rq3test::CoreServicesTest::TearDown();
  }

  rq3test::Installation& install() { return *_install; }

  // Builds the installation, opens the journal at this level (none: the handler
  // opens it itself) and creates the handler; the handler's console lines go to out().
  EMHManager* start(const char* level) {
    // The order matters: the handler reads its catalogue once, when it is created, so the files
    // must be built by then. A journal opened beforehand keeps the constructor from opening its
    // own.
    install().build();
    if (level) JNLManager::getInstance()->open(5, level, "win_b64", "1.0", "V5R28", false);
    testing::internal::CaptureStdout();
    EMHManager* handler = EMHManager::getInstance();
    _out = testing::internal::GetCapturedStdout();
    return handler;
  }

  std::vector<std::string> syslog() const {
    return lines(
        rq3test::readFile(win::hostPath(JNLManager::getInstance()->get_syslog_file_path().CastToCharPtr())));
  }
  std::vector<std::string> xml() const {
    // The records after the last message wait in the journal: written and
    // flushed as at the process's end.
    JNLManager::getInstance()->writeWaitingRecords();
    std::fflush(nullptr);
    return lines(
        rq3test::readFile(win::hostPath(JNLManager::getInstance()->get_xml_file_path().CastToCharPtr())));
  }

  // The catalogue as the handler prints it.
  static std::vector<std::string> catalogue(EMHManager* handler) {
    // A temporary stream that is removed on closing. The rewind between writing and reading is
    // required when a C stream changes direction.
    FILE* f = std::tmpfile();
    handler->print(f);
    std::rewind(f);
    std::string text;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return lines(text);
  }

  std::unique_ptr<rq3test::Installation> _install;
  std::string _out;
};

// First in the file: the journal has never been opened in this process yet.
TEST_F(ErrorHandlerTest, FirstHandlerOpensTheSystemLogForEarlyReports) {
  // The constructor opens the journal only when no instance exists, so after any use of the
  // journal this case could not be observed.
  if (JNLManager::get_nb_instance() != 0) GTEST_SKIP() << "the journal was opened by an earlier test";
  install().errorCode(4501, "ER", "Missing %1").errorCode(4502, "WG", "Check %1");
  EMHManager* handler = start(nullptr);
  JNLManager* journal = JNLManager::getInstance();
  // The handler opened the journal with 0 and empty texts. That level lies outside the range in
  // which write() lets warnings through.
  EXPECT_EQ(0, journal->get_journal_level());
  EXPECT_TRUE(std::regex_match(journal->get_file_name().CastToCharPtr(), std::regex("klix_catia_.*_init")));

  EXPECT_EQ(0, handler->writeMsg("A::b", 4501, "x"));
  // Level 0 takes errors only.
  EXPECT_EQ(0, handler->writeMsg("A::b", 4502, "y"));
  std::vector<std::string> s = syslog();
  EXPECT_TRUE(hasLine(s, "A::b: 4501 - Error : Missing x"));
  // The header's memory lines may hold the same digits ("... : 4502Mb").
  for (const std::string& line : s) EXPECT_EQ(std::string::npos, line.find("4502 - "));
}

// At level YES each severity is journalled: errors go to the system log and are copied to the XML
// journal, while warnings and information are looked for in the XML journal alone.
TEST_F(ErrorHandlerTest, ReportsReachTheJournalByTheirSeverity) {
  install()
      .errorCode(4501, "ER", "Missing %1")
      .errorCode(4502, "WG", "Check %1")
      .errorCode(4503, "IF", "Done")
      .errorCode(4504, "ER", "No placeholder")
      .errorCode(4505, "ER", "Path %1 & <x>");
  EMHManager* handler = start("YES");

  // A null line means that this output is not checked for the case, not that the line must be
  // absent. The empty argument stands for a message written without arguments, which is why 4504
  // returns 0 with it but an error with "z".
  struct Case {
    int code;
    const char* argument;
    int rc;
    const char* syslogLine;  // also copied to the XML journal
    const char* xmlLine;
  } cases[] = {
      {4501, "x", 0, "A::b: 4501 - Error : Missing x", "<syslog> A::b: 4501 - Error : Missing x </syslog>"},
      {4502, "y", 0, nullptr, "<msg> A::b: 4502 - Warning : Check y </msg>"},
      {4503, "", 0, nullptr, "<msg> A::b: 4503 - Information : Done </msg>"},
      // An argument without its placeholder is still written, after the text.
      {4504, "z", EMHManager::_CteERR_CHARACTER_NOT_FOUND, "A::b: 4504 - Error : No placeholder z", nullptr},
      {4504, "", 0, "A::b: 4504 - Error : No placeholder", nullptr},
      {4505, "<p>", 0, "A::b: 4505 - Error : Path <p> & <x>",
       "<syslog> A::b: 4505 - Error : Path &lt;p&gt; &amp; &lt;x&gt; </syslog>"},
  };
  testing::internal::CaptureStdout();
  for (const Case& c : cases) EXPECT_EQ(c.rc, handler->writeMsg("A::b", c.code, c.argument)) << c.code;
  // This code is not in the catalogue, so write() returns before it reaches the journal; the
  // search for "4599" in the system log below relies on that.
  EXPECT_EQ(EMHManager::_CteERR_UNABLE_TO_RETRIEVE, handler->writeMsg("A::b", 4599, "x"));
  std::string out = testing::internal::GetCapturedStdout();

  std::vector<std::string> s = syslog();
  std::vector<std::string> x = xml();
  for (const Case& c : cases) {
    if (c.syslogLine) {
      EXPECT_TRUE(hasLine(s, c.syslogLine)) << c.syslogLine;
    }
    if (c.xmlLine) {
      EXPECT_TRUE(hasLine(x, c.xmlLine)) << c.xmlLine;
    }
  }
  for (const std::string& line : s) EXPECT_EQ(std::string::npos, line.find("4599"));
  // There is no space between "found" and "char=" because write() joins the two pieces directly.
  EXPECT_NE(std::string::npos, out.find("EMHManager::writeMsg : Warning - Character not foundchar='%1'"));
  EXPECT_NE(std::string::npos, out.find("EMHManager::writeMsg : Error - Unable to retrieve error"));
}

// Placeholder %10 must be read as the tenth, not as %1 followed by a zero: the expected line
// starts with "j", where the other reading would give "a0".
TEST_F(ErrorHandlerTest, TenArgumentsEachTakeTheirOwnPlaceholder) {
  install().errorCode(4510, "ER", "%10|%1|%2|%3|%4|%5|%6|%7|%8|%9").errorCode(4511, "ER", "%1 then %2");
  // These entries are all errors, which write() passes on at any level, so NO is enough here.
  EMHManager* handler = start("NO");
  EXPECT_EQ(0, handler->writeMsg("V::ten", 4510, 10, "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"));
  // The first argument looks like a placeholder itself. Filling the text in repeated passes would
  // give "two then two" instead of "%2 then two".
  CATUnicodeString args[] = {"%2", "two"};
  EXPECT_EQ(0, handler->writeMsg("V::array", 4511, args, 2));
  // Two arguments, one placeholder each is missing: both still reach the journal.
  testing::internal::CaptureStdout();
  EXPECT_EQ(EMHManager::_CteERR_CHARACTER_NOT_FOUND,
            handler->writeMsg("V::more", 4511, 3, "x", "y", "extra"));
  // The array overload is used on purpose, as it alone prints the "la cle" line checked below.
  EXPECT_EQ(EMHManager::_CteERR_UNABLE_TO_RETRIEVE, handler->writeMsg("V::none", 4599, args, 2));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("la cle : 4599"));

  std::vector<std::string> s = syslog();
  EXPECT_TRUE(hasLine(s, "V::ten: 4510 - Error : j|a|b|c|d|e|f|g|h|i"));
  // An argument's own text is not read for placeholders.
  EXPECT_TRUE(hasLine(s, "V::array: 4511 - Error : %2 then two"));
  EXPECT_TRUE(hasLine(s, "V::more: 4511 - Error : x then y extra"));
}

TEST_F(ErrorHandlerTest, CatalogueIsReadPastEmptyAndBrokenLines) {
  // Nine lines, of which two hold no field and one repeats a code, so six entries remain. The line
  // without a code is stored under 0, and 4504 loses its message for want of a closing semicolon.
  // The last line has no line end, so the end of the file is met while reading it and it must
  // still be kept.
  install().errorCatalog(
      "4501;ER;First;\r\n"
      "\r\n"
      ";;;\r\n"
      "4502;er;Second %1;\r\n"
      "4503;;No severity;\r\n"
      "4504;WG;Unclosed\r\n"
      ";if;No code;\r\n"
      "4501;WG;Duplicate;\r\n"
      "4505;If;Last;ignored after the third field");
  EMHManager* handler = start("NO");
  // Sorted by code, so the entry under 0 comes first although it stood near the end. Code 4501
  // keeps its first text, not the later duplicate.
  std::vector<std::string> expected = {
      "0;Information : No code",  "4501;Error : First", "4502;Error : Second %1",
      "4503;Error : No severity", "4504;Warning : ",    "4505;Information : Last",
  };
  EXPECT_EQ(expected, catalogue(handler));
  EXPECT_EQ(6, handler->get_error_list()->size());

  // These warnings were printed while the catalogue was loaded, during start(), which kept them in
  // _out.
  std::vector<std::string> out = lines(_out);
  EXPECT_TRUE(hasLine(out, "EMHManager::readLine Warning - Empty line"));
  EXPECT_TRUE(hasLine(out, "EMHManager::readLine Warning - Severity unknown"));
  EXPECT_TRUE(hasLine(out, "EMHManager::readLine Warning - Message unknown"));
  EXPECT_TRUE(hasLine(out, "EMHManager::readLine Error - Error code unknown"));
  EXPECT_TRUE(hasLine(out, "Error - Error code already defined"));
  EXPECT_TRUE(hasLine(out, "cle=4501"));

  CATUnicodeString all;
  EXPECT_EQ(0, handler->print(&all));
  // Entries follow each other without a separator, so "Second %1" and the next code 4503 run
  // together as "%14503".
  EXPECT_EQ(CATUnicodeString("0;Information : No code4501;Error : First4502;Error : Second %14503;Error : No "
                             "severity4504;Warning : 4505;Information : Last"),
            all);
}

TEST_F(ErrorHandlerTest, MissingCatalogueLeavesAnEmptyHandler) {
  install().omit("messages/syslog/error_codes_catia.csv");
  EMHManager* handler = start("NO");
  std::vector<std::string> out = lines(_out);
  // One line comes from init() for the file and one from getInstance() for the empty map. The
  // count is asserted because both are indexed below.
  ASSERT_EQ(2u, out.size()) << _out;
  // The backslashes are escaped twice, for the C++ literal and for the regular expression; ".*"
  // covers the installation's directory, which differs between runs.
  EXPECT_TRUE(std::regex_match(out[0], std::regex("EMHManager::init Error - Error opening file : .*"
                                                  "messages\\\\syslog\\\\error_codes_catia\\.csv")))
      << out[0];
  EXPECT_EQ("--- Error - Cannot start Error Message Handler... Aborting ! ---", out[1]);
  testing::internal::CaptureStdout();
  // The handler exists without entries, so a report is answered with an error code. The capture
  // only keeps its console lines out of the test output.
  EXPECT_EQ(EMHManager::_CteERR_UNABLE_TO_RETRIEVE, handler->writeMsg("A::b", 6001, "x"));
  testing::internal::GetCapturedStdout();
}

TEST_F(ErrorHandlerTest, LooksUpEntriesAndPrintsThemOnTheConsole) {
  install().errorCode(4501, "ER", "Missing %1");
  EMHManager* handler = start("NO");
  // Starts with a text so that the check below proves that a failed lookup clears it.
  CATUnicodeString text("stale");
  EXPECT_EQ(EMHManager::_CteERR_CODE_NOT_FOUND, handler->getElement(4599, text));
  EXPECT_TRUE(text.IsNull());
  EMHMapElement* element = nullptr;
  EXPECT_EQ(0, handler->getElement(4501, element, text));
  ASSERT_NE(nullptr, element);
  EXPECT_EQ(CATUnicodeString("Error : Missing %1"), text);

  testing::internal::CaptureStdout();
  // The map still owns this element. The refused call neither stores nor deletes it, so it is
  // freed once, with the handler.
  EXPECT_EQ(EMHManager::_CteERR_CODE_ALREADY_DEFINED, handler->addElement(4501, element));
  EXPECT_EQ(0, handler->writeMsgStdCout("plain"));
  EXPECT_EQ(0, handler->writeMsgStdCout("C::d", 4501));
  EXPECT_EQ(0, handler->writeMsgStdCout("C::d", 4501, "more"));
  EXPECT_EQ(EMHManager::_CteERR_CODE_NOT_FOUND, handler->writeMsgStdCout("C::d", 4599));
  std::vector<std::string> out = lines(testing::internal::GetCapturedStdout());
  // Five lines for five printing calls: the lookup of 4599 prints nothing and only returns its
  // code. The %1 stays because the console versions fill no placeholders.
  std::vector<std::string> expected = {"Error - Error code already defined", "cle=4501", "plain",
                                       "C::d: 4501 - Error : Missing %1",
                                       "C::d: 4501 - Error : Missing %1 more"};
  EXPECT_EQ(expected, out);
}

// The element needs neither journal nor installation, so this test runs without the fixture.
TEST(EMHMapElementTest, SeverityTexts) {
  // The rc column is what printSeverity() and print() return. In the last row the empty severity
  // leaves the value unset, so the word is the number -1 and the code form is empty.
  struct Case {
    const char* given;
    const char* code;
    const char* word;
    int rc;
  } cases[] = {
      {"IF", "IF", "Information", 0}, {"if", "IF", "Information", 0}, {"wg", "WG", "Warning", 0},
      {"ER", "ER", "Error", 0},       {"XX", "ER", "Error", 0},       {"", "", "-1", 3004},
  };
  for (const Case& c : cases) {
    EMHMapElement element(c.given, "text");
    CATUnicodeString code, word, line;
    element.getSeverity(code);
    EXPECT_EQ(CATUnicodeString(c.code), code) << c.given;
    EXPECT_EQ(c.rc, element.printSeverity(word)) << c.given;
    EXPECT_EQ(CATUnicodeString(c.word), word) << c.given;
    EXPECT_EQ(c.rc, element.print(line));
    EXPECT_EQ(CATUnicodeString(c.word) + " : text", line);
  }
}

TEST_F(ErrorHandlerTest, RemovingTheHandlerClosesTheJournal) {
  install().errorCode(4502, "WG", "Check %1");
  EMHManager* handler = start("YES");
  handler->writeMsg("A::b", 4502, "y");
  // Copied before the removal, since a journal created afterwards no longer knows the path.
  std::string xmlPath = JNLManager::getInstance()->get_xml_file_path().CastToCharPtr();
  // Compared as a difference, so the test does not depend on how many handlers are counted at this
  // point.
  int count = EMHManager::get_nb_instance();
  EMHManager::removeInstance();
  EXPECT_EQ(count - 1, EMHManager::get_nb_instance());
  std::vector<std::string> x = lines(rq3test::readFile(win::hostPath(xmlPath)));
  ASSERT_FALSE(x.empty());
  EXPECT_TRUE(hasLine(x, "<msg> A::b: 4502 - Warning : Check y </msg>"));
  // The second line opens the root element; putting "</" in place of its "<" gives the closing
  // tag, which must be the last line once the journal is closed.
  EXPECT_EQ("</" + std::string(x[1].substr(1)), x.back());
  // The journal was closed and destroyed: a new one has no file.
  EXPECT_EQ(0, JNLManager::getInstance()->get_journal_level());
  EXPECT_TRUE(JNLManager::getInstance()->get_xml_file_path().IsNull());
}

}  // namespace
