/*
 * Drives the JNLManager journal through its public calls and checks the files it leaves behind,
 * byte by byte where line ends matter. Each fixture test opens a journal in a temporary
 * installation, writes records, usually closes it, and then reads the system log, XML, timing
 * trace or CSV file back from TEMP. The journal is a single shared instance, so the fixture
 * removes it before and after each test, and tests that compare two runs remove it in between.
 * Text that varies from run to run, such as times and memory, is matched by pattern or cut away
 * before comparing. XML output also goes through a separate well-formedness check, which has a
 * test of its own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CATLib.h"
#include "JNLManager.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "RQ3TextLines.h"
#include "SysInfoApi.h"
#include "WinPath.h"
#include "XmlWellFormed.h"

namespace {

using rq3test::hasLine;
using rq3test::lines;

// Position of the first line equal to `line` at or after `from`; -1 when absent.
int indexOf(const std::vector<std::string>& all, const std::string& line, int from = 0) {
  // Returning int lets -1 mean absent, so callers assert a lower bound before they cast the result
  // back to size_t and index with it.
  for (size_t i = static_cast<size_t>(from); i < all.size(); ++i)
    if (all[i] == line) return static_cast<int>(i);
  return -1;
}

// Holds the temporary installation and the paths of the last journal opened. The paths are copies
// because close() ends the journal that knew them, while most tests read the files only after
// that.
class JournalTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    rq3test::TempDirTest::SetUp();
    // A journal left by an earlier test would still be open under its old name, so it goes before
    // anything else is set up.
    JNLManager::removeInstance();
    // The login and the machine name are fixed before any open(), since the file name and the
    // header are made from them. The blank, the colon and the capitals give the file name
    // something to replace.
    catlib::setLoginName(std::string("Jo Doe:x"));
    win::system::setComputerName(std::string("BOX"));
    _install = std::make_unique<rq3test::Installation>(dir());
  }

  // The login, machine and processor settings are made through free functions and outlive the
  // fixture object, so each is reset here for the next test. The journal goes first, while its
  // installation and folder still exist.
  void TearDown() override {
    JNLManager::removeInstance();
    catlib::setLoginName(std::nullopt);
    catlib::setLoginNameUnavailable(false);
    win::system::setComputerName(std::nullopt);
    win::system::setComputerNameUnavailable(false);
    win::system::setProcessorType(std::nullopt);
    _install.reset();
    rq3test::TempDirTest::TearDown();
  }

  rq3test::Installation& install() { return *_install; }

  // Opens the journal and notes its return code, paths and name in the fixture. The default
  // command 5 gives names ending in "_save". Calling it again after a close() starts a new journal
  // and overwrites the noted paths, so a test that still needs the old ones copies them first.
  JNLManager* open(const char* level, int command = 5, bool debug = false, const char* os = "win_b64") {
    install().build();
    JNLManager* journal = JNLManager::getInstance();
    // Kept rather than asserted, so that each test decides whether the result matters to it.
    _openRc = journal->open(command, level, os, "1.0", "V5R28", debug);
    _xml = journal->get_xml_file_path().CastToCharPtr();
    _syslog = journal->get_syslog_file_path().CastToCharPtr();
    _pjl = journal->get_pjl_file_path().CastToCharPtr();
    _csv = journal->get_csv_file_path().CastToCharPtr();
    _name = journal->get_file_name().CastToCharPtr();
    return journal;
  }

  // The names of the journal files in TEMP.
  std::vector<std::string> journalFiles() const {
    // Directory iteration has no set order, so the names are sorted; lists compared with this one
    // must be in alphabetical order too. The rfind at position 0 is a prefix test that leaves out
    // other files in TEMP.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_install->tempDir()))
      if (entry.path().filename().string().rfind("klix_catia", 0) == 0)
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The journal reports its paths in Windows form, and win::hostPath turns them into paths the
  // host can open.
  static std::string read(const std::string& path) { return rq3test::readFile(win::hostPath(path)); }
  // Reads the file afresh on each call, so two calls around a write show what has reached the disk
  // in between.
  std::vector<std::string> xml() const { return lines(read(_xml)); }
  std::vector<std::string> syslog() const { return lines(read(_syslog)); }

  std::unique_ptr<rq3test::Installation> _install;
  // Starts at -1 so that a test reading it without having called open() does not see a success.
  int _openRc = -1;
  std::string _xml, _syslog, _pjl, _csv, _name;
};

// The check itself finds what would break a reader.
TEST(XmlWellFormed, FindsBrokenJournals) {
  // An empty answer means the text is well-formed; anything else describes the problem. This
  // sample has a declaration, escaped text and an escaped attribute, so a checker that rejects
  // everything fails here.
  EXPECT_EQ("", xmlcheck::problem("<?xml version=\"1.0\" ?>\n<r>\n<f id=\"a&amp;b\">x &lt; y</f>\n</r>\n"));
  // Each sample breaks one rule: a bare ampersand or less-than sign, an unclosed element, a second
  // root, a quote inside an attribute, text before the root, or a forbidden control character. The
  // last two are properly written references, but XML 1.0 forbids the characters 11 and 31 in that
  // form as well.
  for (const char* bad :
       {"<r>a & b</r>", "<r>a < b</r>", "<r><f></r>", "<r></r><s></s>", "<r><f id=\"a\"b\"></f></r>", "<r>",
        "text<r></r>", "<r>a\x01z</r>", "<r>\x1f</r>", "<r>&#11;</r>", "<r>&#x1F;</r>"})
    EXPECT_NE("", xmlcheck::problem(bad)) << bad;
}

// The level read without the journal follows the journal getInstance answers
// through its life: none, created, opened, closed, removed.
TEST_F(JournalTest, TheLevelOfTheInstanceFollowsTheJournal) {
  // The pointer is fetched once and read after every change below, so it has to stay valid while
  // instances come and go.
  const int* level = JNLManager::levelOfInstance();
  JNLManager::removeInstance();
  EXPECT_EQ(*level, -1);
  JNLManager::getInstance();
  // Creating the journal is enough to move the level from -1 to the level that writes no journal.
  // A reader can thus tell a missing instance from one that is not yet open.
  EXPECT_EQ(*level, JNLManager::_CteLEVEL_NO);
  // "NO" follows "PERF" without a close in between, so the level must also follow a second open on
  // a running journal. Both closes must bring back -1, the value for no instance.
  struct Step {
    const char* open;  // the level opened, or null for a close
    int expected;
  } steps[] = {
      {"YES", JNLManager::_CteLEVEL_YES}, {nullptr, -1}, {"PERF", JNLManager::_CteLEVEL_PERF},
      {"NO", JNLManager::_CteLEVEL_NO},   {nullptr, -1}, {"perf_csv", JNLManager::_CteLEVEL_PERF_CSV}};
  for (const Step& step : steps) {
    if (step.open)
      open(step.open);
    else
      JNLManager::getInstance()->close();
    EXPECT_EQ(*level, step.expected) << (step.open ? step.open : "close");
  }
  // The last step leaves its journal open, so this covers removal without a close.
  JNLManager::removeInstance();
  EXPECT_EQ(*level, -1);
}

// ---------------------------------------------------------------------------
// Files and their names

TEST_F(JournalTest, WritesTheFilesOfItsLevelInTemp) {
  // The extensions stand in alphabetical order because they are compared with the sorted list from
  // journalFiles(). Lower case works like upper case, and an empty or unknown level behaves like
  // "NO".
  struct Case {
    const char* level;
    std::vector<std::string> extensions;
  } cases[] = {
      {"NO", {".syslog"}},
      {"YES", {".syslog", ".xml"}},
      {"yes", {".syslog", ".xml"}},
      {"PERF", {".pjl", ".syslog"}},
      {"PERF_CSV", {".csv", ".syslog", ".xml"}},
      {"perf_csv", {".csv", ".syslog", ".xml"}},
      {"", {".syslog"}},
      {"LOUD", {".syslog"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Takes away the files of the previous case, which would otherwise show up in the comparison.
    // The folder itself goes as well; the build() inside open() has to provide it again before the
    // journal can write there.
    std::filesystem::remove_all(install().tempDir());
    JNLManager* journal = open(c.level);
    EXPECT_EQ(0, _openRc);
    journal->writeFunctionBegin("A::run");
    journal->writeFunctionEnd("A::run", 0);
    EXPECT_EQ(0, journal->close());

    // "klix_catia", the login (blank and colon replaced, lower case), the time, the keyword.
    EXPECT_TRUE(std::regex_match(_name, std::regex("klix_catia_jo_doe_x_[0-9]+_save"))) << _name;
    // The whole list is compared, so a file that belongs to another level fails the case just as a
    // missing one does.
    std::vector<std::string> expected;
    for (const std::string& ext : c.extensions) expected.push_back(_name + ext);
    EXPECT_EQ(expected, journalFiles());
    EXPECT_EQ(install().tempDir() + "/" + _name + ".syslog", win::hostPath(_syslog));
    if (std::find(c.extensions.begin(), c.extensions.end(), ".xml") != c.extensions.end()) {
      EXPECT_EQ("", xmlcheck::problem(read(_xml)));
    }
  }
}

// Covers the two parts of the name that can change. Without a login the name has neither login nor
// time, and the end of the name follows the command: 1 gives "load", 121 gives
// "start_quill_view_hosted".
TEST_F(JournalTest, NamesWithoutLoginAndForOtherCommands) {
  catlib::setLoginNameUnavailable(true);
  // The complaint about the login is printed during open(), so the capture has to surround that
  // call.
  testing::internal::CaptureStdout();
  open("NO", 1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ("klix_catia_load", _name);
  EXPECT_NE(std::string::npos, out.find("Error - Can not get user name"));
  EXPECT_TRUE(rq3test::fileExists(install().tempDir() + "/klix_catia_load.syslog"));
  // No "User Name : " line in the header without a login.
  for (const std::string& line : syslog()) EXPECT_EQ(std::string::npos, line.find("User Name"));
  JNLManager::getInstance()->close();

  catlib::setLoginNameUnavailable(false);
  // Each replaced character gives one underscore, so ")|" becomes two of them and the whole login
  // becomes "a_b__c_d_e".
  catlib::setLoginName(std::string("A(b)|C*d?e"));
  open("NO", 121);
  EXPECT_TRUE(std::regex_match(_name, std::regex("klix_catia_a_b__c_d_e_[0-9]+_start_quill_view_hosted")))
      << _name;
}

// ---------------------------------------------------------------------------
// Level 1

TEST_F(JournalTest, Level1WritesNestedFunctionsAndEscapedMessages) {
  // Two nested calls with messages, chosen so that the full list of records shows nesting,
  // escaping, an empty text and both kinds of end.
  JNLManager* journal = open("YES");
  EXPECT_EQ(JNLManager::_CteLEVEL_YES, journal->get_journal_level());
  EXPECT_EQ(0, journal->writeFunctionBegin("A::run", "first & <best>"));
  EXPECT_EQ(0, journal->writeMsg("value <%d> & \"co\"", 3));
  EXPECT_EQ(0, journal->writeFunctionBegin("B::step"));
  EXPECT_EQ(0, journal->writeMsg("%s", ""));  // empty texts are not written
  // The code -1 stands for no return value: this end writes no <return> record, while the 0 given
  // for A::run below writes "failcode=0".
  EXPECT_EQ(0, journal->writeFunctionEnd("B::step", -1));
  EXPECT_EQ(0, journal->writeFunctionEnd("A::run", 0));
  EXPECT_EQ(0, journal->close());

  std::vector<std::string> x = xml();
  ASSERT_GE(x.size(), 3u);
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>", x[0]);
  EXPECT_EQ("<" + _name + ">", x[1]);
  EXPECT_EQ("<config>", x[2]);
  EXPECT_EQ("</" + _name + ">", x.back());
  // The header between <config> and </config> depends on the machine, so only the lines after it
  // are compared. The slice also drops the last line, the closing tag of the root, which was
  // checked above.
  int body = indexOf(x, "</config>");
  ASSERT_GT(body, 0);
  std::vector<std::string> records(x.begin() + body + 1, x.end() - 1);
  // Quotes stay as they are inside message and info texts. The blank after </return> belongs to
  // the record.
  std::vector<std::string> expected = {
      "<function id=\"A::run\">",
      "<info> first &amp; &lt;best&gt; </info>",
      "<msg> value &lt;3&gt; &amp; \"co\" </msg>",
      "<function id=\"B::step\">",
      "<info> exit function id=\"B::step\" </info>",
      "</function>",
      "<return>failcode=0</return> ",
      "<info> exit function id=\"A::run\" </info>",
      "</function>",
  };
  EXPECT_EQ(expected, records);
  EXPECT_EQ("", xmlcheck::problem(read(_xml)));
}

// Sends one record of each remaining kind through level "YES" and checks both files: the XML
// journal holds the escaped text, the system log the text as it was given.
TEST_F(JournalTest, Level1ErrorsReturnsSyslogAndDebugBlocks) {
  JNLManager* journal = open("YES");
  EXPECT_EQ(0, journal->writeError("bad %s", "a<b"));
  EXPECT_EQ(0, journal->writeReturn("rc = %d", 4));
  EXPECT_EQ(0, journal->writeMsgSyslog("seen & %s", "logged"));
  // The body of a debug block goes in as markup and is not escaped, unlike the texts of the other
  // records. The caller must therefore pass a body that is itself well-formed.
  EXPECT_EQ(0, journal->writeMsgDbg("<ENVManagerValues>\n<KEY>\nv\n</KEY>\n</ENVManagerValues>", "Values"));
  // Returns success although nothing is written at this level; the last loop of the test makes
  // sure that the system log has no trace of it.
  EXPECT_EQ(0, journal->writeMsgDev("dev line only at the performance levels"));
  EXPECT_EQ(0, journal->writeFunctionBegin("Q::\"quoted\""));
  EXPECT_EQ(0, journal->writeFunctionEnd("Q::\"quoted\"", 7));
  journal->close();

  std::vector<std::string> x = xml();
  EXPECT_TRUE(hasLine(x, "<error> bad a&lt;b </error>"));
  EXPECT_TRUE(hasLine(x, "<return> rc = 4 </return>"));
  EXPECT_TRUE(hasLine(x, "<syslog> seen &amp; logged </syslog>"));
  // The block takes eight lines: <dbg> at dbg, the title at dbg + 1, the five lines of the body
  // from dbg + 2 to dbg + 6, and </dbg> at dbg + 7.
  int dbg = indexOf(x, "<dbg>");
  ASSERT_GE(dbg, 0);
  EXPECT_EQ("<info>Values</info>", x[static_cast<size_t>(dbg + 1)]);
  EXPECT_EQ("<ENVManagerValues>", x[static_cast<size_t>(dbg + 2)]);
  EXPECT_EQ("</dbg>", x[static_cast<size_t>(dbg + 7)]);
  // In an attribute the quotes must be escaped, since a bare one would end the value.
  EXPECT_TRUE(hasLine(x, "<function id=\"Q::&quot;quoted&quot;\">"));
  EXPECT_TRUE(hasLine(x, "<return>failcode=7</return> "));
  EXPECT_EQ("", xmlcheck::problem(read(_xml)));

  std::vector<std::string> s = syslog();
  EXPECT_TRUE(hasLine(s, "Error: bad a<b"));
  EXPECT_TRUE(hasLine(s, "seen & logged"));
  for (const std::string& line : s) EXPECT_EQ(std::string::npos, line.find("dev line"));
}

// The return codes differ by kind of call at this level. Function records count as done although
// nothing is written, message and debug records report that no file is open, and system log lines
// and errors still reach their file.
TEST_F(JournalTest, LevelZeroWritesOnlyTheSystemLog) {
  JNLManager* journal = open("NO");
  EXPECT_EQ(0, journal->writeFunctionBegin("A::run"));
  EXPECT_EQ(0, journal->writeFunctionEnd("A::run", 1));
  EXPECT_EQ(JNLManager::_CteERR_FILE_NOT_OPEN, journal->writeMsg("no journal"));
  EXPECT_EQ(JNLManager::_CteERR_FILE_NOT_OPEN, journal->writeMsgDbg("body", ""));
  EXPECT_EQ(0, journal->writeMsgSyslog("to the system log"));
  EXPECT_EQ(0, journal->writeError("an error"));
  EXPECT_EQ(0, journal->close());
  std::vector<std::string> s = syslog();
  EXPECT_TRUE(hasLine(s, "to the system log"));
  EXPECT_TRUE(hasLine(s, "Error: an error"));
}

// A line that may come between command runs opens the system log when no
// journal is open; the next command's journal goes on in that file.
TEST_F(JournalTest, ALineBetweenRunsOpensTheSystemLogTheNextRunContinues) {
  // The installation is built by hand because the open() helper would also open the journal, and
  // this test needs the line to come first.
  install().build();
  JNLManager* journal = JNLManager::getInstance();
  EXPECT_EQ(0, journal->writeMsgSyslogAnyTime("between runs: %s", "Mav2Nothing"));
  const std::string between = journal->get_syslog_file_path().CastToCharPtr();
  // No one has called open() yet, so a path here shows that the line opened the system log by
  // itself. The journal level stays at 0 all the same.
  ASSERT_FALSE(between.empty());
  EXPECT_EQ(0, journal->get_journal_level());
  EXPECT_TRUE(hasLine(lines(read(between)), "between runs: Mav2Nothing"));

  open("YES", 5);
  // The run must take over the file that is already there; a new path would split the log in two.
  EXPECT_EQ(between, _syslog);
  EXPECT_EQ(0, journal->writeMsgSyslogAnyTime("within the run"));
  EXPECT_EQ(0, journal->close());
  std::vector<std::string> s = syslog();
  EXPECT_LT(indexOf(s, "between runs: Mav2Nothing"), indexOf(s, "within the run"));
  // With a journal open, the call writes its line once to the system log and once to the XML
  // journal. A second copy in the log would mean that it also took the way meant for lines between
  // runs.
  EXPECT_EQ(1, static_cast<int>(std::count(s.begin(), s.end(), "within the run")));
  EXPECT_TRUE(hasLine(xml(), "<syslog> within the run </syslog>"));
  EXPECT_EQ("", xmlcheck::problem(read(_xml)));
  EXPECT_EQ(2u, journalFiles().size()) << "one system log and the run's XML journal";
}

TEST_F(JournalTest, SyslogHeaderNamesTheRunAndTheMachine) {
  // The type 586 must appear as "Intel Pentium" and the language "de" in its own line; the debug
  // flag given to open() adds the block checked at the end.
  win::system::setProcessorType(586);
  install().language("de");
  open("NO", 5, true);
  JNLManager::getInstance()->close();
  std::vector<std::string> s = syslog();
  // The same marker line opens and closes the log, so front and back are compared with one string.
  std::string marker = "-------- " + _name + " --------";
  ASSERT_GE(s.size(), 2u);
  EXPECT_EQ(marker, s.front());
  EXPECT_EQ(marker, s.back());
  // Takes the six lines after the opening marker. The login appears here as it was set, with its
  // blank, colon and capitals, unlike in the file name. Values that depend on the machine running
  // the test are matched by pattern.
  std::vector<std::string> header(s.begin() + 1, s.begin() + 7);
  EXPECT_EQ("User Name : Jo Doe:x", header[0]);
  EXPECT_EQ("Machine Name : BOX", header[1]);
  EXPECT_TRUE(std::regex_match(header[2], std::regex("# Processors : [1-9][0-9]*"))) << header[2];
  EXPECT_EQ("Machine Type : Intel Pentium", header[3]);
  EXPECT_EQ("OS : Windows (win_b64)", header[4]);
  EXPECT_TRUE(std::regex_match(header[5], std::regex("Memory Structure \\(bytes long\\) : [0-9]+")))
      << header[5];
  EXPECT_TRUE(std::regex_match(s[7], std::regex("Total Physical Memory : [0-9]+Mb"))) << s[7];
  EXPECT_TRUE(hasLine(s, "Klix Version : 1.0"));
  EXPECT_TRUE(hasLine(s, "CATIA Version : V5R28"));
  EXPECT_TRUE(hasLine(s, "CATIA Language : de"));
  int debug = indexOf(s, "Debug mode : activated.");
  ASSERT_GT(debug, 0);
  EXPECT_EQ("    - \"SocketV5.out\" file must be created.", s[static_cast<size_t>(debug + 1)]);
  EXPECT_EQ("    - debug file exist : ", s[static_cast<size_t>(debug + 2)]);
  EXPECT_EQ("        + \"export_tmp\" directory would not be deleted.", s[static_cast<size_t>(debug + 3)]);
  EXPECT_EQ("        + Vek output files must be created : RQ3CAAVekSession_printAll_end_phase_{1,2,3}.xml",
            s[static_cast<size_t>(debug + 4)]);
  // The debug line is followed by four lines and the closing marker at debug + 5, so the log must
  // have debug + 6 lines. This shows that nothing else comes after the debug block.
  EXPECT_EQ(static_cast<size_t>(debug + 6), s.size());
}

// Covers the values the header cannot fill in. The lines for the machine name and the system stay
// with nothing after the colon, a processor type of 0 gives "(unknown)", and the open goes through
// in spite of the warning.
TEST_F(JournalTest, HeaderWithoutMachineNameAndForAnotherSystem) {
  win::system::setComputerNameUnavailable(true);
  win::system::setProcessorType(0);
  testing::internal::CaptureStdout();
  open("YES", 5, false, "linux");
  std::string out = testing::internal::GetCapturedStdout();
  JNLManager::getInstance()->close();
  EXPECT_NE(std::string::npos, out.find("Warning - Can not get machine name"));
  std::vector<std::string> x = xml();
  EXPECT_TRUE(hasLine(x, "Machine Name : "));
  EXPECT_TRUE(hasLine(x, "Machine Type : (unknown)"));
  EXPECT_TRUE(hasLine(x, "OS : "));
  EXPECT_TRUE(hasLine(x, "User Name : Jo Doe:x"));
  EXPECT_EQ("", xmlcheck::problem(read(_xml)));
}

TEST_F(JournalTest, LoginNameThatIsNoXmlNameKeepsTheJournalWellFormed) {
  // The apostrophe, semicolon and '#' are kept in the file name, but an XML element name cannot
  // hold them. With a plain login the root element bears the file name, so here the journal needs
  // another root to stay well-formed.
  catlib::setLoginName(std::string("o'brien;#1&<x>"));
  JNLManager* journal = open("YES");
  journal->writeFunctionBegin("A::run");
  journal->writeFunctionEnd("A::run", 0);
  journal->close();
  // The '&', '<' and '>' each become an underscore, and one more separates the login from the
  // time, which gives "#1__x__" before the digits.
  EXPECT_TRUE(std::regex_match(_name, std::regex("klix_catia_o'brien;#1__x__[0-9]+_save"))) << _name;
  EXPECT_EQ("", xmlcheck::problem(read(_xml)));
  EXPECT_TRUE(hasLine(xml(), "User Name : o'brien;#1&amp;&lt;x&gt;"));
}

// ---------------------------------------------------------------------------
// Level 3: times, memory and statistics

TEST_F(JournalTest, Level3WritesTimesMemoryAndStatistics) {
  // Builds a small call tree whose numbers are checked twice, in the XML records and in the CSV
  // rows: A::run holds two calls of B::step, one corvane wait and one nested pair of C::again.
  JNLManager* journal = open("PERF_CSV");
  EXPECT_EQ(0, journal->writeFunctionBegin("A::run", "info"));
  // Succeeds without writing: messages are left out at this level, unlike at level "YES".
  EXPECT_EQ(0, journal->writeMsg("not at level 3"));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(0, journal->writeFunctionBegin("B::step"));
    EXPECT_EQ(0, journal->writeFunctionEnd("B::step", -1));
  }
  EXPECT_EQ(0, journal->writeCorvaneTimeBegin("request"));
  EXPECT_EQ(0, journal->writeCorvaneTimeEnd());
  // The same function twice in a row: one element, the first end only lowers its depth.
  EXPECT_EQ(0, journal->writeFunctionBegin("C::again"));
  EXPECT_EQ(0, journal->writeFunctionBegin("C::again"));
  EXPECT_EQ(0, journal->writeFunctionEnd("C::again", -1));
  EXPECT_EQ(0, journal->writeFunctionEnd("C::again", -1));
  EXPECT_EQ(0, journal->writeFunctionEnd("A::run", 0));
  EXPECT_EQ(0, journal->close());

  std::vector<std::string> x = xml();
  EXPECT_FALSE(hasLine(x, "<msg> not at level 3 </msg>"));
  // Only A::run ends with a code, so this line is found once and marks its end. The memory and
  // time records come directly before it; memory is the difference of two readings and may be
  // negative.
  int end = indexOf(x, "<return>failcode=0</return> ");
  ASSERT_GE(end, 2);
  EXPECT_TRUE(std::regex_match(x[static_cast<size_t>(end - 2)], std::regex("<memory> -?[0-9]+ </memory>")));
  EXPECT_TRUE(
      std::regex_match(x[static_cast<size_t>(end - 1)], std::regex("<time> [0-9]+\\.[0-9]{6} </time>")));
  // Every begin writes its function line, every end closes one.
  EXPECT_EQ(2, std::count(x.begin(), x.end(), std::string("<function id=\"C::again\">")));
  EXPECT_EQ(1, std::count(x.begin(), x.end(), std::string("<function id=\"CORVANE_TIME\">")));
  // Six ends: A::run, B::step twice, the wait, and C::again twice. The inner end of C::again
  // closes its tag although it finishes no element.
  EXPECT_EQ(6, std::count(x.begin(), x.end(), std::string("</function>")));
  // One time record per finished element: A, B twice, the wait, C once.
  EXPECT_EQ(
      5, std::count_if(x.begin(), x.end(), [](const std::string& l) { return l.rfind("<time>", 0) == 0; }));
  EXPECT_EQ("", xmlcheck::problem(read(_xml)));

  std::vector<std::string> csv = lines(read(_csv));
  ASSERT_FALSE(csv.empty());
  EXPECT_EQ(
      "name;info;hit_count;time_total;time_max;time_min;time_avg;time_total_children;time_max_children;"
      "time_min_children;time_avg_children;memory_total;memory_max;memory_min;memory_avg;memory_total_"
      "children;"
      "memory_max_children;memory_min_children;memory_avg_children;time_total_children_corvane;",
      csv[0]);
  std::map<std::string, std::vector<std::string>> rows;
  // Starts at 1 to skip the column names. Each row ends with a semicolon, after which getline
  // yields no further field, so the count is exactly 20. The rows are keyed by name, so the check
  // on the size of the map counts different functions.
  for (size_t i = 1; i < csv.size(); ++i) {
    std::vector<std::string> fields;
    std::istringstream in(csv[i]);
    std::string f;
    while (std::getline(in, f, ';')) fields.push_back(f);
    ASSERT_EQ(20u, fields.size()) << csv[i];
    rows[fields[0]] = fields;
  }
  // The wait on the PDM side has no row of its own.
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ("info", rows["A::run"][1]);
  EXPECT_EQ("1", rows["A::run"][2]);
  EXPECT_EQ("2", rows["B::step"][2]);
  // C::again was begun twice but the nested pair shares one element, so it counts as one hit,
  // while the two separate calls of B::step count as two.
  EXPECT_EQ("1", rows["C::again"][2]);
}

// At this level ends are checked against the stack of open calls. The return code tells an empty
// stack from a wrong name, and both cases leave a line in the system log.
TEST_F(JournalTest, Level3EndsThatDoNotMatchGoToTheSystemLog) {
  JNLManager* journal = open("PERF_CSV");
  EXPECT_EQ(JNLManager::_CteERR_EMPTY_STACK, journal->writeFunctionEnd("A::run", 0));
  journal->writeFunctionBegin("A::run");
  EXPECT_EQ(JNLManager::_CteERR_BAD_END, journal->writeFunctionEnd("B::other", 0));
  // Succeeds because the wrong end before it left A::run on the stack; had it been taken off, this
  // would report an empty stack.
  EXPECT_EQ(0, journal->writeFunctionEnd("A::run", 0));
  journal->close();
  std::vector<std::string> s = syslog();
  EXPECT_TRUE(hasLine(s, "JNLManager::writeFunctionEnd : Warning - Empty stack"));
  EXPECT_TRUE(hasLine(
      s,
      "JNLManager::writeFunctionEnd : Error - Bad end trace : no matching element  : B::other vs. A::run"));
  EXPECT_EQ("", xmlcheck::problem(read(_xml)));
}

// Leaves two calls open on purpose. Both levels must close the open elements in the XML, but only
// the level with statistics is expected to name the calls in the system log.
TEST_F(JournalTest, CloseWithCallsStillOpenReportsThemAndClosesTheXml) {
  for (const char* level : {"PERF_CSV", "YES"}) {
    SCOPED_TRACE(level);
    JNLManager* journal = open(level);
    journal->writeFunctionBegin("Outer::run");
    journal->writeFunctionBegin("Inner::step");
    EXPECT_EQ(0, journal->close());
    EXPECT_EQ("", xmlcheck::problem(read(_xml)));
    if (std::string(level) == "PERF_CSV") {
      std::vector<std::string> s = syslog();
      int outer = indexOf(s, "Outer::run : Information - </function> not found");
      int inner = indexOf(s, "Inner::step : Information - </function> not found");
      ASSERT_GE(outer, 0);
      // The calls are reported from the outside in, on consecutive lines.
      EXPECT_EQ(outer + 1, inner);
    }
  }
}

// At level "YES" an end without a begin is accepted, where the statistics level answers with an
// empty stack. The return record is still written, but a closing tag without its opening one would
// fail the check.
TEST_F(JournalTest, EndWithoutBeginAtLevel1KeepsTheXmlWellFormed) {
  JNLManager* journal = open("YES");
  EXPECT_EQ(0, journal->writeFunctionEnd("Never::begun", 2));
  journal->close();
  EXPECT_TRUE(hasLine(xml(), "<return>failcode=2</return> "));
  EXPECT_EQ("", xmlcheck::problem(read(_xml)));
}

// ---------------------------------------------------------------------------
// Level 2: the timing trace

TEST_F(JournalTest, Level2WritesTheTimingTrace) {
  // Runs one call with a wait inside it and reads the trace line by line. The number at the start
  // of each line varies, so the lines are matched by pattern.
  JNLManager* journal = open("PERF");
  journal->writeFunctionBegin("A::run");
  journal->writeCorvaneTimeBegin("GetStatus");
  journal->writeCorvaneTimeEnd();
  // The flag in front of the format decides whether the line is written. Both calls return 0, so
  // only the system log shows the difference.
  EXPECT_EQ(0, journal->writeMsgDev(true, "dev %d", 1));
  EXPECT_EQ(0, journal->writeMsgDev(false, "hidden"));
  journal->writeFunctionEnd("A::run", 0);
  EXPECT_EQ(0, journal->close());

  std::vector<std::string> pjl = lines(read(_pjl));
  // The seven lines are the header, two for the begin of A::run with its memory, two for the wait,
  // one for the end and the trailer. The return code of A::run and the dev lines do not appear
  // here.
  ASSERT_EQ(7u, pjl.size());
  EXPECT_TRUE(std::regex_match(
      pjl[0],
      std::regex("[0-9]+\\|HD\\|[0-9]+\\|CATIA\\|1\\.0\\|win_b64\\|V5R28\\|[0-9]{4}-[0-9]{2}-[0-9]{2} "
                 "[0-9]{2}:[0-9]{2}:[0-9]{2}")))
      << pjl[0];
  EXPECT_TRUE(std::regex_match(pjl[1], std::regex("[0-9]+\\|EN\\|A::run")));
  EXPECT_TRUE(std::regex_match(pjl[2], std::regex("[0-9]+\\|IS\\|memory\\|[0-9]+")));
  EXPECT_TRUE(std::regex_match(pjl[3], std::regex("[0-9]+\\|RQ\\|CORVANE_TIME\\|GetStatus")));
  EXPECT_TRUE(std::regex_match(pjl[4], std::regex("[0-9]+\\|RS")));
  EXPECT_TRUE(std::regex_match(pjl[5], std::regex("[0-9]+\\|EX")));
  EXPECT_TRUE(std::regex_match(pjl[6], std::regex("[0-9]+\\|TR")));
  std::vector<std::string> s = syslog();
  EXPECT_TRUE(hasLine(s, "dev 1"));
  EXPECT_FALSE(hasLine(s, "hidden"));
}

// The files are written as a text-mode file writes them: every line ends with
// CR LF, in the records as in the headers and the close.
TEST_F(JournalTest, EveryLineOfTheFilesEndsWithCarriageReturnAndLineFeed) {
  // Accepts "a\r\n" but refuses "a\n", "a\r\r\n" and an unfinished last line. The doubled carriage
  // return would come from translating a line end twice. An empty file fails too, so a journal
  // that wrote nothing cannot pass.
  const auto endsEveryLine = [](const std::string& bytes) {
    if (bytes.empty() || bytes.back() != '\n') return false;
    for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
      if (at == 0 || bytes[at - 1] != '\r' || (at >= 2 && bytes[at - 2] == '\r')) return false;
    return true;
  };
  for (const char* level : {"YES", "PERF"}) {
    SCOPED_TRACE(level);
    JNLManager::removeInstance();
    JNLManager* journal = open(level);
    // One call of each kind follows, since the records may be put together in different ways and
    // each has to end its lines alike.
    journal->writeFunctionBegin("A::run", "info");
    journal->writeMsg("%s", "message");
    journal->writeMsgSyslog("%s", "system");
    journal->writeMsgDbg("<v>1</v>", "dump");
    journal->writeCorvaneTimeBegin("GetStatus");
    journal->writeCorvaneTimeEnd();
    journal->writeFunctionEnd("A::run", 0);
    EXPECT_EQ(0, journal->close());
    // Looks at the raw bytes, because the tests that compare whole lines say nothing about the
    // carriage returns.
    const std::string syslogBytes = read(_syslog);
    EXPECT_TRUE(endsEveryLine(syslogBytes)) << syslogBytes;
    const std::string levelBytes = read(std::string(level) == "YES" ? _xml : _pjl);
    EXPECT_TRUE(endsEveryLine(levelBytes)) << levelBytes;
  }
}

// The XML journal reaches the disk with each message and syslog copy, the
// system log with every line; the begin, end, return and error records in
// between ride on the next message, the close or the process's normal end.
TEST_F(JournalTest, RecordsReachTheDiskWithTheNextMessage) {
  JNLManager* journal = open("YES");
  // The header is on disk as soon as open() returns. This copy serves to show that the four
  // records below do not change the file at first.
  const std::string header = read(_xml);
  journal->writeFunctionBegin("A::run", "info");
  journal->writeReturn("%s", "value");
  journal->writeError("%s", "broken");
  journal->writeFunctionEnd("A::run", 3);
  // Nothing has been added although four calls have succeeded, so the records are still held in
  // memory. The error has reached the system log already, because that file is written line by
  // line.
  EXPECT_EQ(header, read(_xml));
  EXPECT_TRUE(hasLine(syslog(), "Error: broken"));
  journal->writeMsg("%s", "message");
  const std::vector<std::string> flushed = xml();
  // The message is last, after the records that waited: flushing must keep the order of the calls.
  EXPECT_EQ("<msg> message </msg>", flushed.back());
  EXPECT_NE(-1, indexOf(flushed, "<error> broken </error>"));
  journal->writeFunctionBegin("A::step");
  journal->writeMsgSyslog("%s", "system");
  EXPECT_EQ("<syslog> system </syslog>", xml().back());
  EXPECT_EQ("system", syslog().back());
  journal->writeFunctionEnd("A::step", -1);
  // A debug block comes after the records that wait, with them.
  journal->writeFunctionBegin("A::dump");
  journal->writeMsgDbg("<v>1</v>", "");
  const std::vector<std::string> dumped = xml();
  ASSERT_GE(dumped.size(), 3u);
  // With an empty title the block has no <info> line and takes three lines, so the function record
  // that waited stands fourth from the end.
  EXPECT_EQ("<function id=\"A::dump\">", dumped[dumped.size() - 4]);
  EXPECT_EQ("</dbg>", dumped.back());
  journal->writeFunctionEnd("A::dump", -1);
  // Empties what is held, so that the size read next counts every record so far and the sums below
  // come out exact.
  journal->writeMsg("%s", "mark");
  // A long run without a message is not held whole: most of it is in the file
  // once the streams are flushed.
  const size_t before = read(_xml).size();
  for (int i = 0; i < 2000; ++i) {
    journal->writeFunctionBegin("A::often");
    journal->writeFunctionEnd("A::often", 0);
  }
  // Writes out the C streams but not what the journal may hold itself, which is why the next check
  // asks for only half of the bytes.
  std::fflush(nullptr);
  // One pair of calls takes 113 bytes, 56 for the first two lines and 57 for the last two, so the
  // 2000 pairs make 226000 bytes. A journal that changes its record texts must change these
  // strings too.
  const size_t run = 2000 * (std::strlen("<function id=\"A::often\">\r\n<return>failcode=0</return> \r\n") +
                             std::strlen("<info> exit function id=\"A::often\" </info>\r\n</function>\r\n"));
  EXPECT_GT(read(_xml).size() - before, run / 2);
  EXPECT_EQ(0, journal->close());
  const std::string whole = read(_xml);
  EXPECT_EQ("", xmlcheck::problem(whole));
  // The last "</" starts the closing tag of the root. It must lie exactly after the bytes counted,
  // so no record was lost or written twice when the held ones were flushed.
  EXPECT_EQ(before + run, whole.rfind("</"));  // every record, then the root's end
}

// A process that ends normally without closing the journal has every record
// in it; one that stops abruptly keeps everything up to its last message.
TEST_F(JournalTest, AProcessEndingWithTheJournalOpenKeepsItsRecords) {
  for (const bool abrupt : {false, true}) {
    SCOPED_TRACE(abrupt ? "abrupt" : "normal");
    JNLManager::removeInstance();
    // The earlier round leaves its journal and its "path" file here. Both go, and build() then
    // prepares the installation again before the child process starts.
    std::filesystem::remove_all(install().tempDir());
    install().build();
    // The statement runs in a child process, whose variables do not come back. The name of the
    // journal holds the time of opening, so the child leaves the path in a small file for the
    // parent. _exit() skips exit handlers and stream flushing, which std::exit() runs.
    EXPECT_EXIT(
        {
          JNLManager* journal = JNLManager::getInstance();
          journal->open(5, "YES", "win_b64", "1.0", "V5R28", false);
          const std::string path = journal->get_xml_file_path().CastToCharPtr();
          std::FILE* named = std::fopen((install().tempDir() + "/path").c_str(), "w");
          std::fputs(path.c_str(), named);
          std::fclose(named);
          journal->writeFunctionBegin("A::run", "");
          journal->writeMsg("%s", "last message");
          journal->writeFunctionEnd("A::run", 0);
          if (abrupt) _exit(0);
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Two reads: the inner one gets the path from the child's note, the outer one the journal
    // itself.
    const std::vector<std::string> written = lines(read(rq3test::readFile(install().tempDir() + "/path")));
    ASSERT_FALSE(written.empty());
    // The end of A::run comes after the last message and is still held when the process stops
    // abruptly, so the file then ends with the message. After a normal exit the end record is
    // there, but not the closing tag of the root, as nobody closed the journal.
    EXPECT_EQ(abrupt ? "<msg> last message </msg>" : "</function>", written.back());
  }
}

// An exit handler registered before the journal's first warning runs after
// the statics the journal made since; its records still reach the system
// log. A process of its own (those statics are made once per process), which
// tells what its log holds and removes its folder.
TEST_F(JournalTest, AnExitHandlerStillWritesTheSystemLog) {
  // The style is a setting for the whole test program, so the old value is kept and put back at
  // the end. "threadsafe" starts the program anew for the child, which gives it statics that no
  // earlier test has touched.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // std::atexit takes a plain function, so the handler cannot capture anything and finds its data
  // through these statics. The strings are allocated and never freed, so they still exist when the
  // handler runs late in the exit.
  static std::string *folder = nullptr, *log = nullptr;
  EXPECT_EXIT(
      {
        std::atexit([] {
          // The stack is empty here, so this end writes the warning that is counted below, this
          // time during the exit.
          JNLManager::getInstance()->writeFunctionEnd("A::atExit", 0);
          // Its warning goes to the standard output, which the sanitizer build watches.
          JNLManager::writeMsgStdCout("", 1, "x");
          const std::vector<std::string> written = lines(read(*log));
          // The count goes to the standard error stream because EXPECT_EXIT matches its pattern
          // against that. Two are expected, one from the body of the child and one from this
          // handler.
          std::fprintf(stderr, "outcome: %d\n",
                       static_cast<int>(std::count(written.begin(), written.end(),
                                                   "JNLManager::writeFunctionEnd : Warning - Empty stack")));
          // The child leaves through std::exit(), so the TearDown() of the fixture never runs
          // there and the folder would stay behind.
          std::filesystem::remove_all(*folder);
        });
        open("PERF_CSV");
        folder = new std::string(dir());
        log = new std::string(_syslog);
        JNLManager::getInstance()->writeFunctionEnd("A::run", 0);
        JNLManager::writeMsgStdCout("", 1, "x");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "outcome: 2\n");
  GTEST_FLAG_SET(death_test_style, style);
}

// Texts as printf writes them (cut at 1023 characters), with the line ends of
// the file also where the caller's text holds one.
TEST_F(JournalTest, MessagesAreTheTextsPrintfWritesWithTheFilesLineEnds) {
  // Both are longer than the 1023 characters a formatted text may have. One arrives as an argument
  // and the other as the format itself, since a format without conversions could take another way
  // through the code.
  const std::string longText(1100, 'x'), longLiteral(1100, 'z');
  // Each case gives a text and a number to every format; printf ignores arguments beyond those the
  // format asks for. In the "%s!" case the cut comes before the exclamation mark, so it is missing
  // from the expected bytes.
  struct Case {
    const char* format;
    const char* text;
    int number;
    std::string expected;  // the record's bytes
  } cases[] = {
      {"name is %s", "Inst.5", 0, "<msg> name is Inst.5 </msg>\r\n"},
      {"%s = %d%%", "count", -42, "<msg> count = -42% </msg>\r\n"},
      {"[%5s|%-3d]", "ab", 7, "<msg> [   ab|7  ] </msg>\r\n"},
      {"two\nlines %s", "a\nb", 0, "<msg> two\r\nlines a\r\nb </msg>\r\n"},
      {"%s", nullptr, 0, "<msg> (null) </msg>\r\n"},
      {"%s!", longText.c_str(), 0, "<msg> " + std::string(1023, 'x') + " </msg>\r\n"},
      {"no conversion & <b>\n", nullptr, 0, "<msg> no conversion &amp; &lt;b&gt;\r\n </msg>\r\n"},
      {longLiteral.c_str(), nullptr, 0, "<msg> " + std::string(1023, 'z') + " </msg>\r\n"},
  };
  JNLManager* journal = open("YES");
  for (const Case& c : cases) journal->writeMsg(c.format, c.text, c.number);
  // After a record still held: a text that printf writes, and one to escape.
  journal->writeOperationBegin("Held::", "record", "");
  // The begin record before this is still held, so the message has to come out behind it. The next
  // message does the same with a text that needs escaping.
  journal->writeMsg("%s then %x", "plain", 255);
  journal->writeMsg("%s", "a<b");
  journal->writeOperationEnd("Held::", "record", -1);
  // A line end inside a name becomes CR LF both in the attribute and in the exit text.
  journal->writeOperationBegin("Two\n", "Parts", "");
  journal->writeOperationEnd("Two\n", "Parts", 1);
  // The exit text is cut as a formatted text is, before its line ends.
  const std::string longName(1100, 'y');
  // The limit of 1023 covers the whole exit text: 18 characters up to the opening quote and 5 for
  // "Long" and its line end leave 1000 for the name. The closing quote is therefore cut off as
  // well, and the line end counts as one character because it is widened only afterwards.
  journal->writeOperationEnd("Long\n", longName.c_str(), -1);
  EXPECT_EQ(0, journal->close());
  const std::string bytes = read(_xml);
  // Looks for the record anywhere in the file, so these checks do not depend on the order of the
  // cases.
  for (const Case& c : cases) EXPECT_NE(std::string::npos, bytes.find(c.expected)) << c.format;
  EXPECT_NE(std::string::npos, bytes.find("<function id=\"Held::record\">\r\n<msg> plain then ff </msg>\r\n"
                                          "<msg> a&lt;b </msg>\r\n<info> exit function id=\"Held::record\""));
  EXPECT_NE(std::string::npos,
            bytes.find("<function id=\"Two\r\nParts\">\r\n<return>failcode=1</return> \r\n"
                       "<info> exit function id=\"Two\r\nParts\" </info>\r\n</function>\r\n"));
  EXPECT_NE(std::string::npos,
            bytes.find("<info> exit function id=\"Long\r\n" + std::string(1000, 'y') + " </info>\r\n"));
}

// A frame that gives its name's lengths has the records of the name in two
// parts; what its begin record found on looking through the name serves its
// end record.
TEST_F(JournalTest, AFramesNameIsLookedThroughOnceForBothItsRecords) {
  // The four names put markup in neither part, in both parts, in the operation alone, and leave
  // the prefix empty.
  struct Name {
    const char* prefix;
    const char* operation;
    signed char plain;  // what the begin record finds at level YES
  };
  const Name names[] = {{"A::", "run", 1}, {"Q&::", "\"x\"", 0}, {"P::", "<y>", 0}, {"", "bare", 1}};
  for (const char* level : {"YES", "PERF", "PERF_CSV"}) {
    SCOPED_TRACE(level);
    std::string files[2];
    // The first round writes the names without lengths, the second with them. Both must leave the
    // same records, which are compared after the loop.
    for (int measured = 0; measured < 2; ++measured) {
      JNLManager::removeInstance();
      JNLManager* journal = open(level);
      for (const Name& name : names) {
        if (!measured) {
          journal->writeOperationBegin(name.prefix, name.operation, "info");
          journal->writeOperationEnd(name.prefix, name.operation, 3);
          continue;
        }
        // -1 means that the name has not been looked through. The begin record sets the value to 1
        // for a name without characters to escape and to 0 otherwise, and the same variable must
        // then go to the matching end.
        signed char plain = -1;
        const size_t prefixSize = std::strlen(name.prefix), operationSize = std::strlen(name.operation);
        journal->writeOperationBegin(name.prefix, prefixSize, name.operation, operationSize, "info", plain);
        // The timing trace escapes nothing, so at that level the begin leaves the value as it was.
        EXPECT_EQ(plain, std::string(level) == "PERF" ? -1 : name.plain) << name.operation;
        journal->writeOperationEnd(name.prefix, prefixSize, name.operation, operationSize, 3, plain);
      }
      EXPECT_EQ(0, journal->close());
      // No XML is read at level "PERF", so both entries stay empty there and the round rests on
      // the check of plain above.
      const std::string xml = std::string(level) == "PERF" ? "" : read(_xml);
      const size_t header = xml.find("</config>");
      // Drops the header, whose readings of the machine may change between the two journals.
      files[measured] = header == std::string::npos ? xml : xml.substr(header);
      // The root's close tag names the second the journal was opened in: the
      // two journals may lie on either side of a second.
      const size_t root = files[measured].rfind("</klix_");
      if (root != std::string::npos) files[measured].erase(root);
      // The statistics' times differ from run to run; the records do not.
      if (std::string(level) == "PERF_CSV")
        for (const char* tag : {"<time>", "<memory>"})
          for (size_t at = files[measured].find(tag); at != std::string::npos;
               at = files[measured].find(tag, at + 1))
            files[measured].erase(at, files[measured].find('\n', at) - at);
    }
    EXPECT_EQ(files[0], files[1]);
  }
}

// Every character the escape changes is found wherever it lies in a message or
// a name, whatever their length; the tab, the carriage return and '#', which
// resemble them, are kept. The lengths and places are those around the
// journal's reads of several bytes at once.
TEST_F(JournalTest, EveryCharacterToEscapeIsFoundAtAnyPlaceOfAnyLength) {
  // A second, simple version of the escape, one character at a time, against which the journal's
  // output is compared. The flag marks attribute values, where both kinds of quotes must be
  // escaped as well.
  auto escaped = [](const std::string& text, bool attribute) {
    std::string out;
    for (char c : text) {
      switch (c) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        case '"':
          out += attribute ? "&quot;" : "\"";
          break;
        case '\'':
          out += attribute ? "&apos;" : "'";
          break;
        case '\n':
          out += "\r\n";
          break;
        default:
          // The cast matters for '\xe9', which is negative where char is signed and would then
          // pass for a control character and become '?'.
          out += static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' ? '?' : c;
      }
    }
    return out;
  };
  // Eight characters that are changed in some place, and four that must stay: the tab, the
  // carriage return, '#' and a byte above 127.
  const char specials[] = {'&', '<', '>', '"', '\'', '\n', '\x01', '\x1f', '\t', '\r', '#', '\xe9'};
  std::vector<std::string> texts;
  // Each length gives the plain text and, for each of the 12 characters, one text with it at the
  // start, in the middle and at the end: 37 texts per length, 2590 in all. The shortest lengths
  // repeat some of them, which does no harm.
  for (size_t length = 1; length <= 70; ++length) {
    const std::string plain(length, 'k');
    texts.push_back(plain);
    for (char special : specials)
      for (size_t at : {size_t(0), length / 2, length - 1}) {
        std::string text = plain;
        text[at] = special;
        texts.push_back(text);
      }
  }
  JNLManager* journal = open("YES");
  std::vector<signed char> found;
  for (const std::string& text : texts) {
    journal->writeMsg("%s", text.c_str());
    // The two characters in front move the text, so the special character lies at another offset
    // than in the message before.
    journal->writeMsg("m %s", text.c_str());
    signed char plain = -1;
    // The 3 is the length of "P::". The begin record stores its finding in plain, and the end
    // record relies on it, so a wrong finding would also show in the exit text.
    journal->writeOperationBegin("P::", 3, text.c_str(), text.size(), "", plain);
    journal->writeOperationEnd("P::", 3, text.c_str(), text.size(), 0, plain);
    found.push_back(plain);
  }
  EXPECT_EQ(0, journal->close());
  const std::string bytes = read(_xml);
  // Moves on past each group of records, so that every text is compared at its own place and not
  // with an equal group further up.
  size_t at = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = texts[i];
    const std::string expected =
        "<msg> " + escaped(text, false) + " </msg>\r\n<msg> m " + escaped(text, false) +
        " </msg>\r\n<function id=\"P::" + escaped(text, true) + "\">\r\n<return>failcode=0</return> \r\n" +
        "<info> exit function id=\"P::" + escaped(text, false) + "\" </info>\r\n</function>\r\n";
    // Stops at the first difference, since the position of every later group depends on this one.
    ASSERT_EQ(bytes.compare(bytes.find("<msg>", at), expected.size(), expected), 0) << i << ": " << text;
    at = bytes.find("<msg>", at) + expected.size();
    // The finding must be 1 exactly when escaping as an attribute changes nothing. A quote
    // therefore gives 0 although the exit text would keep it, and a tab or '#' gives 1.
    EXPECT_EQ(found[i], escaped(text, true) == text ? 1 : 0) << i << ": " << text;
  }
}

// A name in two parts is the joined name to every level: its records, its
// statistics row, the check of its end.
TEST_F(JournalTest, NamesInTwoPartsAreTheJoinedName) {
  // Runs the same calls twice per level, first with whole names and then with names in two parts,
  // and compares what remains of the files once the varying values are removed.
  for (const char* level : {"YES", "PERF", "PERF_CSV"}) {
    SCOPED_TRACE(level);
    std::string files[2];
    for (int parts = 1; parts <= 2; ++parts) {
      JNLManager::removeInstance();
      JNLManager* journal = open(level);
      if (parts == 1) {
        journal->writeFunctionBegin("A::run", "info");
        journal->writeFunctionBegin("A::step");
        // Level "YES" keeps no check on the name of an end and writes it, while the performance
        // levels refuse it and leave A::step open for the proper end that follows.
        EXPECT_EQ(std::string(level) == "YES" ? 0 : JNLManager::_CteERR_BAD_END,
                  journal->writeFunctionEnd("A::other", 0));
        journal->writeFunctionEnd("A::step", 2);
        journal->writeFunctionEnd("A::run", -1);
        // Markup in either part, or in both.
        for (const char* name : {"Q&::\"x\"", "P::<y>", "Q&::z"}) {
          journal->writeFunctionBegin(name, "");
          journal->writeFunctionEnd(name, 1);
        }
      } else {
        journal->writeOperationBegin("A::", "run", "info");
        journal->writeOperationBegin("A::", "step", "");
        EXPECT_EQ(std::string(level) == "YES" ? 0 : JNLManager::_CteERR_BAD_END,
                  journal->writeOperationEnd("A::", "other", 0));
        journal->writeOperationEnd("A::", "step", 2);
        journal->writeOperationEnd("A::", "run", -1);
        // The same three names as in the first round, split after the "::".
        for (const auto& name :
             {std::make_pair("Q&::", "\"x\""), std::make_pair("P::", "<y>"), std::make_pair("Q&::", "z")}) {
          journal->writeOperationBegin(name.first, name.second, "");
          journal->writeOperationEnd(name.first, name.second, 1);
        }
      }
      EXPECT_EQ(0, journal->close());
      // The header's free memory, and the times and memory of the performance
      // levels, differ from run to run; the records' names do not.
      const std::string xml = std::string(level) == "YES" ? read(_xml) : "";
      const size_t header = xml.find("</config>");
      std::string kept = header == std::string::npos ? xml : xml.substr(header);
      // The refused end names both functions in the system log, so this line shows whether the
      // check saw the joined name.
      for (const std::string& line : syslog())
        if (line.find("Bad end") != std::string::npos) kept += line + "\n";
      // Keeps each row up to its second semicolon, that is the name and the info:
      // "A::run;info;1;..." becomes "A::run;info". The figures behind them vary.
      if (std::string(level) == "PERF_CSV")
        for (const std::string& row : lines(read(_csv)))
          kept += row.substr(0, row.find(';', row.find(';') + 1)) + "\n";
      // Keeps the begin lines from their first '|' on, which drops the varying number in front.
      if (std::string(level) == "PERF")
        for (const std::string& line : lines(read(_pjl)))
          if (line.find("|EN|") != std::string::npos) kept += line.substr(line.find('|')) + "\n";
      // The file name holds the time of opening and would differ between two journals opened in
      // different seconds.
      kept = std::regex_replace(kept, std::regex("klix_catia_[a-z0-9_]+"), "NAME");
      files[parts - 1] = kept;
    }
    EXPECT_EQ(files[0], files[1]);
    // Makes sure that the comparison above was not between two texts left empty by the filtering.
    EXPECT_NE(std::string::npos,
              files[1].find(std::string(level) == "YES" ? "<function id=\"A::step\">" : "A::"));
    if (std::string(level) == "YES") {
      EXPECT_NE(std::string::npos, files[1].find("<function id=\"Q&amp;::&quot;x&quot;\">"));
      EXPECT_NE(std::string::npos, files[1].find("exit function id=\"P::&lt;y&gt;\""));
    }
  }
}

// ---------------------------------------------------------------------------
// Life cycle

TEST_F(JournalTest, SecondOpenKeepsItsFilesAndCloseEndsTheRun) {
  // The counter runs through the whole test program, so the test compares with its value at the
  // start. It also goes up for the second open, although that one reports an error.
  int opens = JNLManager::get_nb_instance();
  JNLManager* journal = open("YES", 5);
  std::string firstXml = _xml;
  EXPECT_EQ(opens + 1, JNLManager::get_nb_instance());
  testing::internal::CaptureStdout();
  EXPECT_EQ(JNLManager::_CteERR_FILE_ALREADY_OPEN, journal->open(6, "YES", "win_b64", "1.0", "V5R28", false));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos,
            out.find("JNLManager::open : Warning - File already opened data will be overwritten"));
  // The second open asks for another command, which would give another name. Path and name must
  // stay those of the first open, or the rest of the run would go to files nobody expects.
  EXPECT_EQ(firstXml, journal->get_xml_file_path().CastToCharPtr());
  EXPECT_EQ(_name, journal->get_file_name().CastToCharPtr());
  EXPECT_EQ(opens + 2, JNLManager::get_nb_instance());
  EXPECT_EQ(0, journal->close());
  EXPECT_EQ("", xmlcheck::problem(read(firstXml)));

  // After the close a fresh journal has no file: records find none.
  JNLManager* fresh = JNLManager::getInstance();
  EXPECT_EQ(0, fresh->get_journal_level());
  EXPECT_EQ(JNLManager::_CteERR_FILE_NOT_OPEN, fresh->writeMsgSyslog("lost"));
  EXPECT_EQ(JNLManager::_CteERR_CLOSE, fresh->close());
}

// A second open for another command, at any level, before the close: the run
// keeps its name and every file it wrote ends as it began.
TEST_F(JournalTest, SecondOpenBeforeCloseKeepsEveryFileWellFormed) {
  // Pairs of levels for the two opens. The mixed pairs matter most, since the second level may
  // need files that the first did not open, or leave some of them without new records.
  struct Case {
    const char* first;
    const char* second;
  };
  const Case cases[] = {{"YES", "YES"}, {"PERF_CSV", "PERF_CSV"}, {"YES", "PERF"},     {"PERF", "YES"},
                        {"NO", "YES"},  {"PERF_CSV", "YES"},      {"YES", "PERF_CSV"}, {"YES", "NO"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    // Removes the journals of the previous pair so that the name check below sees this run alone.
    // The folder may not exist before the first open.
    if (std::filesystem::exists(install().tempDir()))
      for (const std::string& file : journalFiles())
        std::filesystem::remove(install().tempDir() + "/" + file);
    JNLManager* journal = open(c.first, 5);
    // Begun before the second open and ended after it, so the nesting has to survive the change of
    // level.
    journal->writeFunctionBegin("A::outer");
    testing::internal::CaptureStdout();
    // The return code is left unchecked; what counts here is the state of the files. The capture
    // keeps the warning about the open file out of the test output.
    journal->open(6, c.second, "win_b64", "1.0", "V5R28", false);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(_name, journal->get_file_name().CastToCharPtr());
    EXPECT_EQ(_csv, journal->get_csv_file_path().CastToCharPtr());
    journal->writeFunctionBegin("B::inner");
    journal->writeMsg("in the second open");
    journal->writeFunctionEnd("B::inner", 0);
    journal->writeFunctionEnd("A::outer", 0);
    journal->close();

    // Every file carries the first run's name; the XML journal parses and the
    // timing trace ends with its trailer.
    for (const std::string& file : journalFiles()) EXPECT_EQ(0u, file.rfind(_name + ".", 0)) << file;
    // The pair of levels decides which of the two files exist, so each is examined only if it is
    // there.
    if (rq3test::fileExists(win::hostPath(_xml))) {
      EXPECT_EQ("", xmlcheck::problem(read(_xml)));
    }
    if (rq3test::fileExists(win::hostPath(_pjl))) {
      std::vector<std::string> p = lines(read(_pjl));
      ASSERT_FALSE(p.empty());
      EXPECT_NE(std::string::npos, p.back().find("|TR"));
    }
    std::vector<std::string> s = syslog();
    // One marker from the first open and one from the close. A third would mean that the second
    // open had started the log again.
    EXPECT_EQ(2, std::count_if(s.begin(), s.end(),
                               [&](const std::string& l) { return l.find("-------- " + _name) == 0; }));
  }
}

// A text holding a control character that XML 1.0 forbids even escaped (a side
// file's line, say) still leaves a journal that parses, in every kind of record.
TEST_F(JournalTest, ControlCharactersThatXmlForbidsAreReplaced) {
  // Holds four forbidden characters and a tab, which XML allows. The letters after \x01 and \x1f
  // are no hexadecimal digits, so the escapes end where they should.
  const std::string side = "<ItemRevUID>\x01QR\x0b\x0c\x1fZ\tT</ItemRevUID>";
  JNLManager* journal = open("YES");
  journal->writeFunctionBegin("F::\x02name", side.c_str());
  journal->writeMsg("side file line: %s", side.c_str());
  journal->writeError("%s", side.c_str());
  journal->writeReturn("%s", side.c_str());
  journal->writeMsgSyslog("%s", side.c_str());
  // The body of a debug block is not escaped, so its forbidden characters need a replacement of
  // their own; its title goes through as text.
  journal->writeMsgDbg(CATUnicodeString(("<dat>\x08x</dat>\n" + side).c_str()), side.c_str());
  journal->writeFunctionEnd("F::\x02name", 0);
  journal->close();

  const std::string x = read(_xml);
  EXPECT_EQ("", xmlcheck::problem(x));
  EXPECT_NE(std::string::npos,
            x.find("<msg> side file line: &lt;ItemRevUID&gt;?QR???Z\tT&lt;/ItemRevUID&gt; </msg>"));
  EXPECT_NE(std::string::npos, x.find("<function id=\"F::?name\">"));
  EXPECT_TRUE(hasLine(xml(), "<dat>?x</dat>"));
  EXPECT_TRUE(hasLine(xml(), "<ItemRevUID>?QR???Z\tT</ItemRevUID>"));
}

TEST_F(JournalTest, OpenFailsWhenTempCannotTakeTheFiles) {
  install().build();
  // TEMP is turned to a folder that does not exist after the build and before the open. The open()
  // helper does both in one go and leaves no room for this step.
  env().set("TEMP", dir() + "/missing");
  testing::internal::CaptureStdout();
  // The system log is needed at every level, so its failure is what open() reports. Nothing is
  // open afterwards, and the close() below has to say so.
  EXPECT_EQ(JNLManager::_CteERR_OPEN_SYSLOG,
            JNLManager::getInstance()->open(5, "YES", "win_b64", "1.0", "V5R28", false));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("JNLManager::open : Error - Error opening file file = "));
  EXPECT_EQ(JNLManager::_CteERR_CLOSE, JNLManager::getInstance()->close());
}

TEST_F(JournalTest, StdCoutReplacesNumberedPlaceholders) {
  testing::internal::CaptureStdout();
  // The number after the format tells how many texts follow. "%10" stands first to show that it is
  // read whole: taken as "%1" followed by a zero, it would print "a0" instead of "j".
  EXPECT_EQ(0, JNLManager::writeMsgStdCout("%10|%1|%2|%3|%4|%5|%6|%7|%8|%9", 10, "a", "b", "c", "d", "e", "f",
                                           "g", "h", "i", "j"));
  // A text put in for one placeholder must not be searched for the next one: the "%2" given as
  // first text stays, and only the one from the format becomes "two".
  EXPECT_EQ(0, JNLManager::writeMsgStdCout("%1 keeps %2", 2, "%2", "two"));
  // A missing placeholder gives a warning and an error code, but the message is still printed. An
  // empty message likewise prints its warning and then an empty line.
  EXPECT_EQ(JNLManager::_CteERR_CHARACTER_NOT_FOUND, JNLManager::writeMsgStdCout("no place", 1, "x"));
  EXPECT_EQ(JNLManager::_CteERR_EMPTY_STRING, JNLManager::writeMsgStdCout("", 1, "x"));
  std::vector<std::string> out = lines(testing::internal::GetCapturedStdout());
  std::vector<std::string> expected = {
      "j|a|b|c|d|e|f|g|h|i",
      "%2 keeps two",
      "JNLManager::writeMsgStdCout : Warning - Character not foundchar='%1'",
      "no place",
      "JNLManager::writeMsgStdCout : Warning - Empty string",
      "",
  };
  EXPECT_EQ(expected, out);
}

}  // namespace
