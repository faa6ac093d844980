// The exchange files of the temporary directory: the two selection-file
// readers, the list of the documents in session, the import list, the log
// display started from the installation, and the start of the web client.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATDocument.h"
#include "CATFrameStandIn.h"
#include "CATFrmLayout.h"
#include "CATHostStandIn.h"
#include "CATModelStandIn.h"
#include "CATSettingsStandIn.h"
#include "QVFrmEditor.h"
#include "QVManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "ToolsTestWorld.h"
#include "WinBase.h"
#include "WinError.h"
#include "WinProcessRecord.h"

namespace {

// The tests put exchange files into the temporary directory, run one call of the shared tools
// object, and compare the return code, the resulting lists and the files left on disk. Results are
// flattened into one string, so a single comparison covers what was gathered before a failure as
// well as the outcome. The journals grow during a test, so records are counted, as a difference
// where several cases share a journal. A second fixture adds a display program that really runs,
// to see what arguments reach it.
const std::string kContext = "<Context>\nctx\n</Context>\n";
// The readers work line by line, so these helpers put each tag and each value on a line of its
// own. An empty value still leaves its blank line between the tags, which is a different case from
// leaving the element out.
std::string block(const std::string& body) { return "<selection>\n" + body + "</selection>\n"; }
std::string part(const std::string& p) { return "<partnumber>\n" + p + "\n</partnumber>\n"; }
std::string file(const std::string& f) { return "<filename>\n" + f + "\n</filename>\n"; }

// Fixture for the file readers and writers. It keeps debug mode off from the start and takes down
// the web client manager, the host and pending dialog messages before the base class ends its own
// set-up.
class RQ3CAAToolsExchangeFilesTest : public ToolsTestWorld {
 protected:
  void SetUp() override {
    ToolsTestWorld::SetUp();
    // Debug mode keeps the selection files after reading, so the checks that a file is gone hold
    // only with this flag off.
    ENVManagerTestPeer::flag("IS_DEBUG_MODE_ENABLE", false);
  }
  void TearDown() override {
    QVManager::destroyInstance();
    cathost::removeHost();
    RQ3CAAIHMMessageDialog::clean();
    ToolsTestWorld::TearDown();
  }
  // The tools hold the directory in its Windows form; this is the same place as the test's own
  // file functions see it. File names are appended directly, so the result has to end with a
  // separator.
  std::string temp() const { return win::hostPath(text(ENVManager::getInstance()->getTempDirectory())); }
  // The lists count from 1. An empty list and a list with one empty entry both come out as an
  // empty string, so a test that must tell them apart also checks the size.
  static std::string joined(const CATListValCATUnicodeString& list) {
    std::string out;
    for (int i = 1; i <= list.Size(); ++i) out += (i > 1 ? "," : "") + text(list[i]);
    return out;
  }
  // What a reader gave: "rc|contexts|part numbers|file names".
  std::string highlight(const std::string& content, bool anyHighlight = true) {
    // The file is written anew for each call because the reader normally deletes it, even when the
    // reading fails.
    rq3test::writeFile(temp() + "highlight_v01.txt", content);
    CATListValCATUnicodeString contexts, parts, files;
    HRESULT rc = tools.readHighlightFile(anyHighlight, contexts, parts, files);
    return std::string(FAILED(rc) ? "failed" : "ok") + "|" + joined(contexts) + "|" + joined(parts) + "|" +
           joined(files);
  }
  std::string elements(const std::string& content) {
    rq3test::writeFile(temp() + "documentsOfStatusWindow.xml", content);
    // The old value shows that the reader clears the context itself: a file without a context
    // block must give an empty one, not this text.
    CATUnicodeString context = "stale";
    CATListValCATUnicodeString parts, files;
    HRESULT rc = tools.readListOfElements(context, parts, files);
    return std::string(FAILED(rc) ? "failed" : "ok") + "|" + text(context) + "|" + joined(parts) + "|" +
           joined(files);
  }
  std::string sessionList() { return rq3test::readFile(temp() + "CADFilesInSession.txt"); }

  RQ3CAAToolsCommon tools;
};

// The reader always uses up the first line to look for a context. With a blank line there, only
// the blank is lost; when a block starts there, its opening tag is lost and the part number tag
// then stands where a block must open, so the reading fails. A failure keeps what earlier blocks
// gave, while a block with the wrong number of elements is merely skipped.
TEST_F(RQ3CAAToolsExchangeFilesTest, TheHighlightFile) {
  // The second block names its file before its part number, and blank lines lie between the
  // blocks: neither may matter to the reader.
  const std::string two =
      block(part("P1") + file("A.CATPart")) + "\n\n" + block(file("B.CATPart") + part("P2"));
  // An empty journal text means that the case makes no claim about the journal, not that nothing
  // was written there.
  const struct {
    const char* what;
    std::string content, result, journal;
  } cases[] = {
      {"context and two blocks", kContext + two, "ok|ctx|P1,P2|A.CATPart,B.CATPart", "End of file reached."},
      {"no context: the first line is dropped", "\n" + two, "ok||P1,P2|A.CATPart,B.CATPart", ""},
      {"a block on the first line loses it", two, "failed|||",
       "ERROR : File format is wrong (no balise selection)."},
      {"an empty context", "<Context>\n\n</Context>\n" + two, "ok||P1,P2|A.CATPart,B.CATPart", ""},
      {"the context not closed", "<Context>\nctx\n" + two, "failed|ctx||",
       "ERROR : There is no close balise context."},
      {"a stray line between blocks",
       kContext + block(part("P1") + file("A")) + "x\n" + block(part("P2") + file("B")), "failed|ctx|P1|A",
       "ERROR : File format is wrong (no balise selection)."},
      {"closing tags in capitals close, opening ones do not open",
       kContext + block("<PARTNUMBER>\nP0\n</partnumber>\n<partnumber>\nP1\n</PARTNUMBER>\n" + file("A")),
       "ok|ctx|P1|A", ""},
      {"neither part number nor file name", kContext + block(part("") + file("")), "failed|ctx||",
       "ERROR : filename and partnumber are empty."},
      {"an empty part number", kContext + block(part("") + file("A")), "ok|ctx||A", ""},
      {"a block without file name is skipped, the others kept",
       kContext + block(part("P1")) + block(part("P2") + file("B")), "ok|ctx|P2|B", "instead of 1: skipped."},
      {"a block without part number too", kContext + block(file("A")) + block(part("P2") + file("B")),
       "ok|ctx|P2|B", "holds 0 partnumber and 1 filename instead of 1: skipped."},
      {"an element without its closing tag", kContext + block("<partnumber>\nP1\n"), "failed|ctx||",
       "ERROR : There is no end balise."},
      {"the last line without line end", kContext + "<selection>\n" + part("P1") + "</selection>",
       "failed|ctx||", "ERROR : The selection balise is wrong."},
      {"only the context", kContext, "ok|ctx||", ""},
      {"an empty file", "", "ok|||", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = xmlJournal();
    EXPECT_EQ(highlight(c.content), c.result);
    if (!c.journal.empty()) {
      // The journal keeps the records of earlier cases, and some cases share a message, so only
      // the increase during this case is compared.
      EXPECT_EQ(count(xmlJournal(), c.journal) - count(before, c.journal), 1);
    }
    EXPECT_FALSE(rq3test::fileExists(temp() + "highlight_v01.txt"));  // read, then gone
  }
}

// With the any-highlight argument false, a block needs at least three part numbers and three file
// names, and only the first three of each are taken. The first block has 4 and 2 and the second 1
// and 1, so both are skipped; the third has 3 and 4, giving R1 to R3 with D to F and dropping G.
TEST_F(RQ3CAAToolsExchangeFilesTest, ThreeDocumentsAnObjectForTheHighlightsOfAnItemRevision) {
  // A block with fewer than three of each is skipped with an error record.
  const std::string content =
      kContext + block(part("P1") + part("P2") + part("P3") + part("P4") + file("A") + file("B")) +
      block(part("Q1") + file("C")) +
      block(part("R1") + part("R2") + part("R3") + file("D") + file("E") + file("F") + file("G"));
  // Under either of these commands the reader goes on although the any-highlight argument is
  // false.
  for (int command : {108, 90}) {
    PROCManager::getInstance()->setCommand(command);
    const std::string before = xmlJournal();
    EXPECT_EQ(highlight(content, false), "ok|ctx|R1,R2,R3|D,E,F") << command;
    EXPECT_EQ(
        count(xmlJournal(), "ERROR : A selection balise holds 4 partnumber and 2 filename instead of 3") -
            count(before, "ERROR : A selection balise holds 4 partnumber and 2 filename instead of 3"),
        1);
  }
  // Another command must allow any highlight, or the file is not even opened.
  PROCManager::getInstance()->setCommand(49);
  // The command is checked before the file is touched, so the file is still there afterwards and
  // has to be removed by hand before the case of the missing file.
  EXPECT_EQ(highlight(content, false), "failed|||");
  EXPECT_EQ(count(xmlJournal(), "wrong command for highlight."), 1);
  EXPECT_TRUE(rq3test::fileExists(temp() + "highlight_v01.txt"));
  std::remove((temp() + "highlight_v01.txt").c_str());
  CATListValCATUnicodeString contexts, parts, files;
  EXPECT_EQ(tools.readHighlightFile(true, contexts, parts, files), E_FAIL);
  EXPECT_EQ(count(xmlJournal(), "There is no file."), 1);
}

// This reader is stricter than the one for highlights: without a context block it fails at once
// instead of dropping a line. From a block with two part numbers it takes only the first, so X
// does not appear.
TEST_F(RQ3CAAToolsExchangeFilesTest, TheListOfElements) {
  const std::string two =
      block(part("P1") + file("A.CATPart")) + "\n" + block(part("P2") + part("X") + file("B"));
  EXPECT_EQ(elements(kContext + two), "ok|ctx|P1,P2|A.CATPart,B");
  EXPECT_EQ(elements("<Context>\n\n</Context>\n" + two), "ok||P1,P2|A.CATPart,B");
  EXPECT_EQ(elements("\n" + two), "failed|||");
  EXPECT_EQ(count(xmlJournal(), "ERROR : There is no balise context."), 1);
  // The context text is stored before its closing tag is looked for, so it survives the failure
  // while both lists stay empty.
  EXPECT_EQ(elements("<Context>\nctx\nnot closed\n" + two), "failed|ctx||");
  EXPECT_FALSE(rq3test::fileExists(temp() + "documentsOfStatusWindow.xml"));
}

TEST_F(RQ3CAAToolsExchangeFilesTest, ASelectionFileIsKeptWhenTheProcessNeedsItAgain) {
  const std::string content = kContext + block(part("P1") + file("A"));
  // A file is kept in debug mode, for command 37, and for command 51 in a highlight process.
  // Command 52 in the same kind of process shows that the process alone is not enough.
  const struct {
    const char* what;
    int command;
    bool highlightProcess, debug, kept;
  } cases[] = {{"save", 5, false, false, false},
               {"debug mode", 5, false, true, true},
               {"state-details update", 37, false, false, true},
               {"highlight of the status window", 51, true, false, true},
               {"another highlight", 52, true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh manager for each case, so that the highlight process set by one case does not carry
    // over into the next.
    PROCManager::destroyInstance();
    PROCManager::createInstance()->setCommand(c.command);
    if (c.highlightProcess) PROCManager::getInstance()->setProcessHighlightFactory();
    ENVManagerTestPeer::flag("IS_DEBUG_MODE_ENABLE", c.debug);
    EXPECT_EQ(elements(content), "ok|ctx|P1|A");
    EXPECT_EQ(rq3test::fileExists(temp() + "documentsOfStatusWindow.xml"), c.kept);
    // The stray line after the context makes the reading fail, and the file must then be kept or
    // deleted just as after a good reading.
    EXPECT_EQ(highlight(kContext + "x\n"), "failed|ctx||");  // a failed reading too
    EXPECT_EQ(rq3test::fileExists(temp() + "highlight_v01.txt"), c.kept);
  }
}

TEST_F(RQ3CAAToolsExchangeFilesTest, TheDocumentsInSessionWrittenExactly) {
  catmodel::SessionBuilder b(cad());
  b.dlName("PROJ", "proj");
  auto& bolt = b.part("Bolt.CATPart");
  auto& top = b.product("Top.CATProduct");
  // Only the assembly is opened below; the bolt gets into the session, and so into the expected
  // list, as its component.
  top.instance(bolt);
  auto& lib = b.part("Lib.CATPart").inDLName("PROJ");
  auto& steel = b.document("Steel.CATMaterial", "CATMaterial");
  auto& drawing = b.document("Top.CATDrawing");
  b.open(top).open(lib).open(steel).open(drawing).build();
  // The managed documents in session order, each by its file name (the material is not one).
  const std::string expected = "Top.CATProduct\r\nBolt.CATPart\r\nLib.CATPart\r\nTop.CATDrawing\r\n";
  // A list from earlier must be replaced, not added to.
  rq3test::writeFile(temp() + "CADFilesInSession.txt", "Old.CATPart\r\nOlder.CATPart\r\nOldest.CATPart\r\n");
  EXPECT_EQ(tools.writeCADFilesInSessionFile(), S_OK);
  EXPECT_EQ(sessionList(), expected);

  // A list that cannot be written whole is reported, and the companion finds
  // the last whole one instead of a cut one.
  {
    // The whole list takes 59 characters, so a limit of 20 stops the writing within its second
    // line. The inner scope lifts the limit again before the files are examined.
    rq3test::ScopedFileSizeLimit full(20);
    EXPECT_EQ(tools.writeCADFilesInSessionFile(), E_FAIL);
  }
  EXPECT_EQ(sessionList(), expected);
  EXPECT_FALSE(rq3test::fileExists(temp() + "CADFilesInSession.txt.partial"));
  std::remove((temp() + "CADFilesInSession.txt").c_str());
  // A directory under the list's name lets the new list be written but not moved into place, which
  // separates a failed move from the failed write above.
  mkdir((temp() + "CADFilesInSession.txt").c_str(), 0755);
  EXPECT_EQ(tools.writeCADFilesInSessionFile(), E_FAIL);
  EXPECT_EQ(count(systemLog(),
                  record("RQ3CAAToolsCommon::writeCADFilesInSessionFile", 9003, "Failed call : MoveFileExA")),
            1);
}

TEST_F(RQ3CAAToolsExchangeFilesTest, TheDocumentsOfTheWindowsForTheStateDetails) {
  // When the windows cannot be read, the old list must go too, or it would pass for the current
  // one.
  rq3test::writeFile(temp() + "CADFilesInSession.txt", "Old.CATPart\r\n");
  EXPECT_EQ(tools.writeCADFilesInSessionFileForStateDetails(), E_FAIL);  // no layout: no list at all
  EXPECT_FALSE(rq3test::fileExists(temp() + "CADFilesInSession.txt"));
  EXPECT_EQ(count(systemLog(), record("RQ3CAAToolsCommon::writeCADFilesInSessionFileForStateDetails", 9003,
                                      "Failed call : CATFrmLayout::GetCurrentLayout")),
            1);

  cathost::HostBuilder().build();
  catsettings::setFolder(dir() + "/settings");
  catmodel::SessionBuilder b(cad());
  b.product("Top.CATProduct");
  b.part("Bracket.CATPart");
  b.build();
  CATFrmWindow* top = catframe::openDocumentWindow(cad() + "/Top.CATProduct");
  ASSERT_NE(top, nullptr);
  ASSERT_NE(catframe::openDocumentWindow(cad() + "/Bracket.CATPart"), nullptr);
  // A second window on the same assembly: the list has one line per document window, so
  // Top.CATProduct is expected twice.
  ASSERT_NE(top->DuplicateWindow(), nullptr);
  QVManager::createInstance();
  CATListValCATUnicodeString tokens;
  tokens.Append("T1");
  CATFrmWindow* webClient =
      (new QVFrmEditor)->CreateDefaultWindow("toolbar", "page", "?t=", "T1", tokens, nullptr);
  ASSERT_NE(webClient, nullptr);
  // Two document windows, the duplicate and the web client make four; the web client shows no
  // document and adds no line, so three lines are expected.
  EXPECT_EQ(catframe::windows().size(), 4u);

  EXPECT_EQ(tools.writeCADFilesInSessionFileForStateDetails(), S_OK);
  EXPECT_EQ(sessionList(), "Top.CATProduct\r\nBracket.CATPart\r\nTop.CATProduct\r\n");
}

// Entries are what stands between line ends, with a carriage return dropped. Text after the last
// line end counts as an entry even when empty: "a\nb\n" gives three entries, a lone line end two,
// and an empty file one.
TEST_F(RQ3CAAToolsExchangeFilesTest, TheImportList) {
  const std::string data = win::hostPath(text(ENVManager::getInstance()->getImportPath())) + "Data.txt";
  const struct {
    const char* content;
    std::string entries;
  } cases[] = {{"a\nb\n", "a,b,"}, {"a\r\nb", "a,b"}, {"", ""}, {"\n", ","}};
  for (const auto& c : cases) {
    rq3test::writeFile(data, c.content);
    CATListValCATUnicodeString lines;
    lines.Append("stale");
    EXPECT_EQ(tools.readDataFile(lines), S_OK);
    EXPECT_EQ(joined(lines), c.entries) << c.content;
    // Joined entries have one comma fewer than there are entries, so commas plus one is the size.
    // This tells the one empty entry of an empty file from an empty list.
    EXPECT_EQ(lines.Size(), static_cast<int>(std::count(c.entries.begin(), c.entries.end(), ',')) + 1);
  }
  std::remove(data.c_str());
  CATListValCATUnicodeString lines;
  EXPECT_EQ(tools.readDataFile(lines), E_FAIL);
  EXPECT_EQ(count(systemLog(), record("RQ3CAAToolsCommon::readDataFile", 9002, "Null object :  p_data_file")),
            1);
}

// Fixture for showing a log: it installs a display program, points the tools at it and reads back
// the arguments that program received. The program runs on its own, so its result is fetched
// through a file.
class RQ3CAAToolsLogDisplayTest : public RQ3CAAToolsExchangeFilesTest {
 protected:
  void SetUp() override {
    RQ3CAAToolsExchangeFilesTest::SetUp();
    // The display batch lists the arguments it was given, one a line, beside itself.
    installation()
        .program(
            "bin/win_b64/displayLogFile.bat",
            "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$(dirname \"$0\")/shown.tmp\"\n"
            "mv \"$(dirname \"$0\")/shown.tmp\" \"$(dirname \"$0\")/shown.txt\"\n")
        .message("RQ3CAAIHMMessageDialog", "11527", "The environment check wrote a log.")
        .message("RQ3CAAIHMMessageDialog", "11528", "Show it?")
        .message("RQ3CAAIHMMessageDialog", "11529", "Documents were backed up.")
        .message("RQ3CAAIHMMessageDialog", "11530", "Show the list?")
        .build();
    // The tools build the program's path from these two values, so changing either one makes them
    // look in another directory.
    ENVManagerTestPeer::text("KLIXV5_DIR", installation().dir());
    ENVManagerTestPeer::text("KLIX_OS", "win_b64");
    cathost::HostBuilder().build();
  }
  std::string shownFile() { return installation().path("bin/win_b64/shown.txt"); }
  // What the batch listed, once it has run.
  std::string shown() {
    // The tools do not wait for the program they start, so the test polls for its output, for
    // about five seconds at most.
    for (int i = 0; i < 500 && !rq3test::fileExists(shownFile()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return rq3test::readFile(shownFile());
  }
  std::string program() { return installation().dir() + "\\bin\\win_b64\\displayLogFile.bat"; }
  // Gives the latest message only, or an empty string when none was shown, so a test can ask again
  // after each call.
  std::string question() {
    const auto notifies = catdialog::notifies();
    return notifies.empty() ? "" : notifies.back().message;
  }
};

TEST_F(RQ3CAAToolsLogDisplayTest, TheFileIsOneArgumentWhateverItsName) {
  // If a shell interpreted this name, the semicolon or the $( ) would run a touch command and the
  // blanks would split it into several arguments. The test therefore checks for one unchanged
  // argument and for the absence of both touched files.
  const std::string name = temp() + "backup list; touch pwned $(touch pwned2) \"quoted\" & more";
  RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(11230, "Show the log?", true);
  // An answer of 3 lets the display start; the next test answers 4 and nothing starts.
  catdialog::queueNotifyAnswer(3);
  EXPECT_EQ(tools.displayLogFile(name.c_str()), S_OK);
  EXPECT_EQ(question(), "Show the log?\n");
  const auto starts = win::processes::started();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].arguments, (std::vector<std::string>{program(), name}));
  EXPECT_TRUE(starts[0].started);
  EXPECT_FALSE(starts[0].inheritHandles);
  EXPECT_EQ(starts[0].creationFlags,
            static_cast<DWORD>(CREATE_NO_WINDOW | CREATE_DEFAULT_ERROR_MODE | DETACHED_PROCESS));
  EXPECT_EQ(shown(), "[" + name + "]\n");
  EXPECT_FALSE(rq3test::fileExists(temp() + "pwned"));
  EXPECT_FALSE(rq3test::fileExists(dir() + "/pwned2"));
  EXPECT_EQ(count(xmlJournal(), "Call to CreateProcess success"), 1);
}

TEST_F(RQ3CAAToolsLogDisplayTest, NothingStartsUnlessTheUserSaysYes) {
  RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(11230, "Show the log?", true);
  catdialog::queueNotifyAnswer(4);
  EXPECT_EQ(tools.displayLogFile((temp() + "backupList").c_str()), S_OK);
  EXPECT_EQ(question(), "Show the log?\n");
  EXPECT_TRUE(win::processes::started().empty());
  // Without a question there is no answer either.
  EXPECT_EQ(tools.displayLogFile((temp() + "backupList").c_str()), S_OK);
  EXPECT_TRUE(win::processes::started().empty());
  // A batch that is not there is journalled, not shown.
  ENVManagerTestPeer::text("KLIX_OS", "other");
  RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(11230, "Show the log?", true);
  catdialog::queueNotifyAnswer(3);
  EXPECT_EQ(tools.displayLogFile((temp() + "backupList").c_str()), S_OK);
  ASSERT_EQ(win::processes::started().size(), 1u);
  EXPECT_FALSE(win::processes::started()[0].started);
  EXPECT_EQ(count(xmlJournal(), "Call to CreateProcess failure " + std::to_string(ERROR_PATH_NOT_FOUND)), 1);
}

TEST_F(RQ3CAAToolsLogDisplayTest, TheCompanionsLogFiles) {
  EXPECT_EQ(tools.displayBackupListFile(), S_OK);
  EXPECT_EQ(tools.displayCatiaCheckEnvLogFile(), S_OK);
  EXPECT_TRUE(catdialog::notifies().empty());  // no file: nothing asked
  EXPECT_TRUE(win::processes::started().empty());

  rq3test::writeFile(temp() + "backupList", "Bracket.CATPart\r\n");
  catdialog::queueNotifyAnswer(3);
  EXPECT_EQ(tools.displayBackupListFile(), S_OK);
  EXPECT_EQ(question(), "Documents were backed up.\nShow the list?\n");
  // The name as the system writes it, in the temporary directory's form.
  const std::string windowsTemp = text(ENVManager::getInstance()->getTempDirectory());
  EXPECT_EQ(shown(), "[" + windowsTemp + "backupList]\n");
  // The wait ends as soon as this file exists, so the output of the first display must go, or the
  // second check would read it again.
  std::remove(shownFile().c_str());

  rq3test::writeFile(temp() + "catia_check_env.log", "all fine\r\n");
  catdialog::queueNotifyAnswer(3);
  EXPECT_EQ(tools.displayCatiaCheckEnvLogFile(), S_OK);
  EXPECT_EQ(question(), "The environment check wrote a log.\nShow it?\n");
  // The environment log is shown under a second name with .txt added, holding the same text, and
  // that name is the one passed to the program.
  EXPECT_EQ(rq3test::readFile(temp() + "catia_check_env.log.txt"), "all fine\r\n");
  EXPECT_EQ(shown(), "[" + windowsTemp + "catia_check_env.log.txt]\n");
}

// Without a manager the call fails and tells the user why. With a manager and an open window it
// must reuse that window rather than open another.
TEST_F(RQ3CAAToolsExchangeFilesTest, TheWebClientStartsOnlyWhereItIsHosted) {
  installation()
      .message("RQ3CAAIHMMessageDialog", "11548", "The web client is not hosted.")
      .message("RQ3CAAIHMMessageDialog", "20039", "Start it from the PDM.")
      .build();
  cathost::HostBuilder().build();
  catdialog::queueNotifyAnswer(1);
  EXPECT_EQ(tools.startQuillView(), E_FAIL);
  ASSERT_EQ(catdialog::notifies().size(), 1u);
  EXPECT_EQ(catdialog::notifies()[0].message, "The web client is not hosted.\nStart it from the PDM.\n");

  // With the manager and its window open, the window comes to the front.
  catsettings::setFolder(dir() + "/settings");
  catmodel::SessionBuilder b(cad());
  b.part("Bracket.CATPart");
  b.build();
  ASSERT_NE(catframe::openDocumentWindow(cad() + "/Bracket.CATPart"), nullptr);
  QVManager::createInstance();
  CATListValCATUnicodeString tokens;
  CATFrmWindow* webClient =
      (new QVFrmEditor)->CreateDefaultWindow("toolbar", "page", "?t=", "", tokens, nullptr);
  ASSERT_NE(webClient, nullptr);
  // Opening the web client may leave it in front, so a document window is activated first.
  // Otherwise the check after the call could pass without the call having done anything.
  catframe::userActivates(catframe::windows()[0]);
  EXPECT_NE(CATFrmLayout::GetCurrentLayout()->GetCurrentWindow(), webClient);
  EXPECT_EQ(tools.startQuillView(), S_OK);
  EXPECT_EQ(CATFrmLayout::GetCurrentLayout()->GetCurrentWindow(), webClient);
  // Still the document and the one web client: no second client window was opened.
  EXPECT_EQ(catframe::windows().size(), 2u);
}

}  // namespace
