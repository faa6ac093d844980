// A whole Save Manager session of a part delivered by the PDM side, against
// the stand-in companion: the start, CATIA navigable or locked, the
// cross-highlights, and every way the session ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CATCommandHeader.h"
#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATHSO.h"
#include "CATIProduct.h"
#include "CATPathElement.h"
#include "CATScriptUtilities.h"
#include "CATSession.h"
#include "CompanionDescription.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3CAACmdCATScript.h"
#include "RQ3CAACmdSaveFactory.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3TestSupport.h"
#include "SaveTestWorld.h"
#include "WinCRT.h"

namespace {

using savetest::SaveTestWorld;

// When the PDM side delivered the documents (2024-03-05 10:42:07 UTC).
const long long kDelivered = 1709635327;

// A document as the PDM side delivered it, unchanged since.
catmodel::DocumentSpec& delivered(catmodel::DocumentSpec& document, const std::string& itemRev) {
  return document.lastWritten(kDelivered)
      .sideFile("<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\n" + itemRev + "\n<DatasetUID>\nDS-" +
                itemRev + "\n<NamedRefUID>\nNR-" + itemRev + "\n<LocalLastModDate>\n" +
                std::to_string(kDelivered) + "\n");
}

class RQ3CAACmdSaveSessionTest : public SaveTestWorld {
 protected:
  void SetUp() override {
    SaveTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    const std::string saved = buildSession(b);
    b.part("Loose.CATPart");
    b.build();
    _other = open("Loose.CATPart");
    _window = open(saved);
  }
  // The documents the save is about; the file of the save's window.
  virtual std::string buildSession(catmodel::SessionBuilder& b) {
    delivered(b.part("Bracket.CATPart"), "IR-BRK");
    return "Bracket.CATPart";
  }

  // The user selects the root, or an instance below it; CATIA highlights it.
  void select(const std::string& instance = "") {
    CATFrmEditor* editor = _window->GetEditor();
    CATPathElement* path = catmodel::pathTo(editor->GetDocument(), instance);
    ASSERT_NE(path, nullptr);
    editor->GetHSO()->Empty();
    editor->GetHSO()->AddElement(path);
    catframe::userSelects(editor, {path});
    path->Release();
    catloop::runUntilIdle();
  }
  // A save is running and the Save Manager shows its model.
  void startAndShow(const std::string& header) {
    startSave(header);
    ASSERT_TRUE(waitForSaveManager()) << (shown().empty() ? "nothing shown" : shown().front());
  }
  // A Save As the user goes on with from the Save Manager; true when it ended in time.
  bool saveAsGoneOnWith() {
    startAndShow("Mav2SaveAs");
    manager().close(false);
    return waitForEnd(20000);
  }
  static bool available(const char* id) {
    CATCommandHeader* header = nullptr;
    CATAfrGetCommandHeader(id, header);
    return header && header->IsAvailable();
  }

  // The steps come in this order (others may come between).
  static bool inOrder(const std::vector<std::string>& all, const std::vector<std::string>& steps) {
    auto at = all.begin();
    for (const std::string& step : steps) {
      at = std::find(at, all.end(), step);
      if (at == all.end()) return false;
    }
    return true;
  }
  // How many times a command of that name was activated.
  static long activated(const std::string& name) {
    const std::vector<std::string> all = catcommand::activations();
    return std::count(all.begin(), all.end(), name);
  }
  // No header of the host is greyed.
  static bool allAvailable() {
    for (int i = 1; i <= CATCommandHeader::GetHeaderCount(); ++i)
      if (!CATCommandHeader::GetHeaderFromList(i)->IsAvailable()) return false;
    return true;
  }

  CATFrmWindow* _window = nullptr;  // the save's
  CATFrmWindow* _other = nullptr;
};

TEST_F(RQ3CAACmdSaveSessionTest, ACancelledSaveManagerEndsWithTheSameLockAndLeavesTheDocumentsAsTheyWere) {
  const std::vector<std::string> before = sessionDocuments();
  startAndShow("Mav2SaveAs");
  manager().close(true);
  ASSERT_TRUE(waitForEnd());

  EXPECT_EQ(requestWords(), (std::vector<std::string>{"LockSocketServerCommand", "SaveManagerCommand",
                                                      "UnlockSocketServerCommand"}));
  const std::string lock = paramOf("LockSocketServerCommand", "process_id");
  EXPECT_FALSE(lock.empty());
  EXPECT_EQ(paramOf("UnlockSocketServerCommand", "process_id"), lock);
  ASSERT_TRUE(manager().waitForProgress("CLOSE_BY_CANCEL"));
  const std::vector<std::string> progress = manager().progress();
  EXPECT_EQ(progress.front(), "SET,initCATIAService");
  EXPECT_EQ(progress.back(), "CLOSE_BY_CANCEL");
  EXPECT_TRUE(inOrder(progress, {"3,301,19,1", "0,302,0,1", "0,300,0,1"}));
  EXPECT_TRUE(wasShown("The save is cancelled"));
  EXPECT_EQ(sessionDocuments(), before);
  EXPECT_TRUE(allAvailable());
}

TEST_F(RQ3CAACmdSaveSessionTest, TheDescriptionTheCompanionReceivesForEachSave) {
  const struct {
    const char* header;
    const char* action;  // the part's action status
  } cases[] = {
      {"Mav2Save", "<MAJ>\r\n2\r\n"},
      {"Mav2SaveAs", "<MAJ>\r\n1\r\n"},
      {"Mav2SaveSelected", "<MAJ>\r\n3\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    catdialog::reset();
    // The plain save shows the Save Manager only for a change: the part's file
    // is newer than the PDM side delivered it.
    rq3test::writeFile(cad() + "/Bracket.CATPart.dat",
                       "<DatFileVersion>\r\n1\r\n</DatFileVersion>\r\n<ItemRevUID>\r\nIR-BRK\r\n"
                       "<LocalLastModDate>\r\n" +
                           std::to_string(kDelivered - 60) + "\r\n");
    const size_t requestsBefore = companion().requests().size();
    startAndShow(c.header);
    const std::string description = manager().description();
    EXPECT_NE(description.find("<File_Name>\r\nBracket.CATPart\r\n"), std::string::npos);
    EXPECT_NE(description.find("<ItemRev_UID>\r\nIR-BRK\r\n"), std::string::npos);
    EXPECT_NE(description.find(c.action), std::string::npos) << description;
    EXPECT_EQ(description.find("Loose.CATPart"), std::string::npos);
    EXPECT_TRUE(rq3test::fileExists(tempFile("catia_options.txt")));
    manager().close(true);
    ASSERT_TRUE(waitForEnd());
    EXPECT_GT(companion().requests().size(), requestsBefore);
  }
}

TEST_F(RQ3CAACmdSaveSessionTest, ThePlainSaveOfAnUnchangedPartHasNothingToShow) {
  startSave("Mav2Save");
  ASSERT_TRUE(waitForEnd());
  EXPECT_TRUE(wasShown("Nothing to save"));
  EXPECT_EQ(requestWords(),
            (std::vector<std::string>{"LockSocketServerCommand", "UnlockSocketServerCommand"}));
}

TEST_F(RQ3CAACmdSaveSessionTest, ThreeSelectionsWhileOneHighlightIsInFlightMakeExactlyOneMore) {
  startAndShow("Mav2SaveAs");
  manager().navigate();
  ASSERT_TRUE(settle([] { return !available("Mav2Other"); }));
  EXPECT_TRUE(available("Mav2SaveAs"));  // the save's own header, in the save's window

  select();
  ASSERT_TRUE(manager().waitForHighlights(1));
  select();
  select();
  catloop::runFor(100);
  ASSERT_EQ(manager().highlights().size(), 1u);
  EXPECT_NE(manager().highlights()[0].find("Bracket.CATPart"), std::string::npos);

  manager().highlightDone();  // the first is done: the pending one goes, with the latest selection
  ASSERT_TRUE(settle([this] { return manager().highlights().size() == 2; }));
  EXPECT_NE(manager().highlights()[1].find("Bracket.CATPart"), std::string::npos);
  manager().highlightDone();
  catloop::runFor(100);
  EXPECT_EQ(manager().highlights().size(), 2u);

  manager().lock();  // locked: every header is given back
  ASSERT_TRUE(settle([] { return available("Mav2Other"); }));
  manager().navigate();
  ASSERT_TRUE(settle([] { return !available("Mav2Other"); }));
  manager().close(true);
  ASSERT_TRUE(waitForEnd());
  EXPECT_TRUE(allAvailable());
  EXPECT_EQ(requestWords().back(), "UnlockSocketServerCommand");
}

TEST_F(RQ3CAACmdSaveSessionTest, TheHostsStopEndsTheSaveWithoutItsLaterPhases) {
  startAndShow("Mav2SaveAs");
  EXPECT_TRUE(catcommand::stop());
  ASSERT_TRUE(waitForEnd());
  EXPECT_TRUE(wasShown("The save is cancelled"));
  EXPECT_EQ(requestWords(), (std::vector<std::string>{"LockSocketServerCommand", "SaveManagerCommand",
                                                      "UnlockSocketServerCommand"}));
  ASSERT_TRUE(manager().waitForProgress("CLOSE_CHECK_ERROR"));
  EXPECT_FALSE(inOrder(manager().progress(), {"0,305,0,1"}));
}

// Going on from the Save Manager runs the save to its end: the PDM side's
// answer, the documents into staging, the check-in, the unlock.
TEST_F(RQ3CAACmdSaveSessionTest, GoingOnFromTheSaveManagerRunsTheSaveToItsEnd) {
  ASSERT_TRUE(saveAsGoneOnWith());
  EXPECT_FALSE(wasShown("The save is cancelled"));
  EXPECT_FALSE(wasShown("The PDM side is gone"));
  const std::vector<std::string> words = requestWords();
  EXPECT_TRUE(inOrder(words, {"LockSocketServerCommand", "SaveManagerCommand", "SaveAssemblyCommand",
                              "SaveManagerSaveFilesCommand", "UnlockSocketServerCommand"}))
      << ::testing::PrintToString(words);
  EXPECT_EQ(words.back(), "UnlockSocketServerCommand");
  EXPECT_EQ(paramOf("LockSocketServerCommand", "process_id"),
            paramOf("UnlockSocketServerCommand", "process_id"));
  EXPECT_TRUE(inOrder(manager().progress(), {"0,305,0,1"})) << ::testing::PrintToString(manager().progress());
  EXPECT_TRUE(manager().waitForProgress("CLOSE_CHECK_ERROR"))
      << ::testing::PrintToString(manager().progress());
}

TEST_F(RQ3CAACmdSaveSessionTest, ACancelInTheProgressWindowStopsTheSaveBeforeItsLaterPhases) {
  startAndShow("Mav2SaveAs");
  ASSERT_TRUE(manager().cancelInProgressWindow());
  manager().close(false);  // the Save Manager says go on, but the user cancelled meanwhile
  ASSERT_TRUE(waitForEnd());
  EXPECT_TRUE(wasShown("The save is cancelled"));
  EXPECT_EQ(rq3test::readFile(tempFile("results")).substr(0, 12), ":user_cancel");
  ASSERT_TRUE(manager().waitForProgress("CLOSE_BY_CANCEL"));
  EXPECT_FALSE(inOrder(manager().progress(), {"0,305,0,1"}));
  EXPECT_EQ(requestWords().back(), "UnlockSocketServerCommand");
}

// The companion's process ends while CATIA is navigable: no message of its
// Save Manager will ever come, and the save ends as cancelled instead of
// waiting for one, CATIA given back to the user.
TEST_F(RQ3CAACmdSaveSessionTest, ACompanionGoneWhileItsSaveManagerIsShownEndsTheSaveAsCancelled) {
  startAndShow("Mav2SaveAs");
  manager().navigate();
  ASSERT_TRUE(settle([] { return !available("Mav2Other"); }));
  companion().stop();
  ASSERT_TRUE(waitForEnd(20000)) << "the save still waits for a companion that is gone";
  EXPECT_TRUE(wasShown("The PDM side is gone"));
  EXPECT_FALSE(wasShown("The save is cancelled")) << "the user stopped nothing";
  EXPECT_TRUE(allAvailable());
  EXPECT_FALSE(CATScriptUtilities::IsScreenLocked());
  EXPECT_TRUE(catcommand::activeCommands().empty());
  EXPECT_NE(journalFiles(".xml").find("The companion is gone while its Save Manager was shown"),
            std::string::npos);
  EXPECT_NE(journalFiles(".syslog").find("RQ3CAACmdSaveStateCommandMain::watchCompanion"), std::string::npos);
}

// A companion too busy to take a connection is still there: the save waits
// for its Save Manager as long as it takes.
TEST_F(RQ3CAACmdSaveSessionTest, ACompanionTooBusyToAcceptIsWaitedFor) {
  startAndShow("Mav2SaveAs");
  manager().lock();
  ASSERT_GT(companion().fillBacklog(), 0);
  catloop::runFor(3500);  // past a look at the companion
  EXPECT_TRUE(RQ3CAACmdSaveStateCommandMain::isSaveAlive());
  EXPECT_FALSE(wasShown("The PDM side is gone"));
  companion().pauseAccepting(false);
  manager().close(true);
  ASSERT_TRUE(waitForEnd());
  EXPECT_TRUE(wasShown("The save is cancelled"));
  EXPECT_EQ(requestWords().back(), "UnlockSocketServerCommand");
}

// A file the Save Manager reads cannot be written whole: the companion is not
// asked to show a Save Manager of it.
TEST_F(RQ3CAACmdSaveSessionTest, AFileTheSaveManagerReadsThatCannotBeWrittenIsNeverHandedOver) {
  for (const char* file : {"desc.xml", "catia_options.txt"}) {
    SCOPED_TRACE(file);
    std::filesystem::remove_all(tempFile("desc.xml"));
    std::filesystem::remove_all(tempFile("catia_options.txt"));
    std::filesystem::create_directories(tempFile(file) + "/in-the-way");
    companion().clearRecord();
    catdialog::reset();
    startSave("Mav2SaveAs");
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(requestWords(),
              (std::vector<std::string>{"LockSocketServerCommand", "UnlockSocketServerCommand"}));
    EXPECT_TRUE(wasShown(std::string(file) + " cannot be written whole"));
    if (std::string(file) == "desc.xml") {
      EXPECT_NE(journalFiles(".xml").find("desc.xml of phase 1 cannot be written whole"), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::is_directory(tempFile(file) + "/in-the-way"));
    EXPECT_FALSE(rq3test::fileExists(tempFile(file) + ".partial"));
  }
  EXPECT_EQ(manager().timesShown(), 0u);
}

// The companion is gone once it has answered the lock: the request for the
// Save Manager reaches nobody, and the save ends at once.
class RQ3CAACmdSaveCompanionGoneTest : public RQ3CAACmdSaveSessionTest {
 protected:
  void scriptCompanion(companion::Companion& c) override {
    const companion::SaveManagerOptions answers;
    c.on("LockSocketServerCommand")
        .file("klix_preferences.xml", answers.preferences)
        .file("results", answers.results)
        .reply("locked")
        .stopServer();
  }
};

TEST_F(RQ3CAACmdSaveCompanionGoneTest, ASaveManagerRequestThatReachesNobodyEndsTheSave) {
  startSave("Mav2SaveAs");
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(requestWords(), (std::vector<std::string>{"LockSocketServerCommand"}));
  EXPECT_TRUE(wasShown("The PDM side is gone"));
  EXPECT_FALSE(wasShown("The save is cancelled"));
  EXPECT_EQ(count(journalFiles(".syslog"), "RQ3CAACmdSaveFactory::saveProcessPhase1: 4103"), 1)
      << journalFiles(".syslog");
  EXPECT_TRUE(allAvailable());
  EXPECT_FALSE(CATScriptUtilities::IsScreenLocked());
}

TEST_F(RQ3CAACmdSaveSessionTest, TheSavesOwnHeaderStaysAvailableOnlyInTheSavesWindow) {
  startAndShow("Mav2SaveAs");
  manager().navigate();
  ASSERT_TRUE(settle([] { return !available("Mav2Other"); }));
  EXPECT_TRUE(available("Mav2SaveAs"));

  catframe::userActivates(_other);
  catloop::runUntilIdle();
  EXPECT_FALSE(available("Mav2SaveAs"));
  EXPECT_FALSE(available("Mav2Other"));
  catframe::userActivates(_window);
  catloop::runUntilIdle();
  EXPECT_TRUE(available("Mav2SaveAs"));
  EXPECT_FALSE(available("Mav2Other"));

  manager().close(true);
  ASSERT_TRUE(waitForEnd());
  EXPECT_TRUE(allAvailable());
}

TEST_F(RQ3CAACmdSaveSessionTest, CommandsArrivingWhileTheSaveManagerWaitsAreRefusedAndTheSaveEndsItsOwnRun) {
  CATRegisterLibrary("RQ3CAACmdCATScript", RQ3CAACmdCATScriptRegistration);
  // "Load" has no script in the installation, "Mav2HighlightSelected" has one.
  rq3test::writeFile(install().path("CATScript_batch/Mav2HighlightSelected.CATScript"), "");
  std::vector<CATCommandHeader*> scripts = {
      new CATCommandHeader("RQ3CAAToolbarCmdLoad", "RQ3CAACmdCATScript", "Load"),
      new CATCommandHeader("Mav2HighlightSelected", "RQ3CAACmdCATScript", "Mav2HighlightSelected")};
  startAndShow("Mav2SaveAs");
  const std::string lock = paramOf("LockSocketServerCommand", "process_id");

  // The user starts a script command; the companion starts one and a second save through the field.
  ASSERT_TRUE(catframe::userStarts("RQ3CAAToolbarCmdLoad"));
  manager().send("Mav2Save");
  manager().send("Mav2HighlightSelected");
  ASSERT_TRUE(settle([] { return activated("Mav2HighlightSelected") == 1; }));
  catloop::runFor(10);
  EXPECT_TRUE(catmodel::scriptsRun().empty());
  EXPECT_TRUE(RQ3CAACmdSaveStateCommandMain::isSaveAlive());
  EXPECT_TRUE(RQ3CAACmdBaseCommand::isRunAlive()) << "the save's run is its own until its end";
  EXPECT_EQ(shownCount(), 1u);
  // The user is told why each script command did not run.
  EXPECT_EQ(shown(), std::vector<std::string>(2, "Another command is still running"));

  // The save ends as it would have without them: its own lock given back, its window closed by it.
  manager().close(true);
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(requestWords(), (std::vector<std::string>{"LockSocketServerCommand", "SaveManagerCommand",
                                                      "UnlockSocketServerCommand"}));
  EXPECT_EQ(paramOf("UnlockSocketServerCommand", "process_id"), lock);
  ASSERT_TRUE(manager().waitForProgress("CLOSE_BY_CANCEL"));
  EXPECT_FALSE(inOrder(manager().progress(), {"CLOSE_WITH_ERROR"}));
  EXPECT_TRUE(allAvailable());

  // Without a run alive the script command runs.
  manager().send("Mav2HighlightSelected");
  ASSERT_TRUE(settle([] { return activated("Mav2HighlightSelected") == 2; }));
  catloop::runFor(10);
  ASSERT_EQ(catmodel::scriptsRun().size(), 1u);
  EXPECT_EQ(catmodel::scriptsRun()[0].program, "Mav2HighlightSelected.CATScript");
  for (CATCommandHeader* header : scripts) header->Release();
}

// The same session for an assembly the PDM side delivered.
class RQ3CAACmdSaveAssemblyTest : public RQ3CAACmdSaveSessionTest {
 protected:
  std::string buildSession(catmodel::SessionBuilder& b) override {
    auto& top = delivered(b.product("Top.CATProduct"), "IR-TOP");
    top.instance(delivered(b.part("Bracket.CATPart"), "IR-BRK"), "Bracket.1");
    top.instance(delivered(b.part("Plate.CATPart"), "IR-PLT"), "Plate.1");
    top.instance(delivered(b.part("Bolt.CATPart"), "IR-BLT"), "Bolt.1");
    return "Top.CATProduct";
  }
};

TEST_F(RQ3CAACmdSaveAssemblyTest, TheDescriptionOfTheAssemblyOrOfTheSelectedInstance) {
  const struct {
    const char* header;
    const char* selected;
    std::vector<std::string> holds, lacks;
  } cases[] = {
      {"Mav2SaveAs",
       "",
       {"Top.CATProduct", "Bracket.CATPart", "Plate.CATPart", "Bolt.CATPart"},
       {"Loose.CATPart"}},
      {"Mav2SaveSelected",
       "Plate.1",
       {"Plate.CATPart", "<MAJ>\r\n3\r\n"},
       {"Top.CATProduct", "Bracket.CATPart"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    catdialog::reset();
    if (*c.selected) select(c.selected);
    startAndShow(c.header);
    const std::string description = manager().description();
    for (const std::string& text : c.holds) EXPECT_NE(description.find(text), std::string::npos) << text;
    for (const std::string& text : c.lacks) EXPECT_EQ(description.find(text), std::string::npos) << text;
    manager().close(true);
    ASSERT_TRUE(waitForEnd());
  }
}

TEST_F(RQ3CAACmdSaveAssemblyTest, ThePendingHighlightGoesWithTheLatestSelection) {
  startAndShow("Mav2SaveAs");
  manager().navigate();
  ASSERT_TRUE(settle([] { return !available("Mav2Other"); }));
  select("Bracket.1");
  ASSERT_TRUE(manager().waitForHighlights(1));
  select("Plate.1");
  select("Bolt.1");
  catloop::runFor(100);
  ASSERT_EQ(manager().highlights().size(), 1u);
  EXPECT_NE(manager().highlights()[0].find("Bracket.CATPart"), std::string::npos);
  manager().highlightDone();
  ASSERT_TRUE(settle([this] { return manager().highlights().size() == 2; }));
  EXPECT_NE(manager().highlights()[1].find("Bolt.CATPart"), std::string::npos);
  EXPECT_EQ(manager().highlights()[1].find("Plate.CATPart"), std::string::npos);
  manager().close(true);
  ASSERT_TRUE(waitForEnd());
}

}  // namespace

namespace {

// The PDM side names the part anew; the check-in looks for what it named.
class RQ3CAACmdSaveWholeSaveTest : public RQ3CAACmdSaveSessionTest {
 protected:
  companion::SaveManagerOptions managerOptions() override {
    companion::SaveManagerOptions options;
    companion::SaveDocumentAnswer bracket;
    bracket.fileName = "Bracket.CATPart";
    bracket.newName = "BRK-001_A.CATPart";
    bracket.partNumber = "BRK-001";
    options.saveAnswer.documents.push_back(bracket);
    options.saveAnswer.results = _results;
    options.saveAnswer.closeWithoutReply = _unanswered;
    options.saveAnswer.cancelInProgressWindow = _cancelWhileAnswered;
    return options;
  }
  std::string staging() const { return install().filesDir() + "/"; }
  // The PDM side's own answer to "SaveAssemblyCommand" in place of the Save
  // Manager's: ":ok" in "results", and the description the add-in sent with
  // every element named as the Save Manager showed it, which `leave` turns
  // into what the PDM side leaves in its folder.
  void answerSave(companion::Companion& pdm,
                  std::function<void(const std::string& folder, const std::string& answer)> leave) {
    const std::string folder = pdm.directory();
    pdm.on("SaveAssemblyCommand")
        .file("results", ":ok\r\n")
        .hook([this, folder, leave](const companion::Request&) {
          companion::DescriptionAnswer answer(rq3test::readFile(folder + "/desc.xml"));
          const companion::DescriptionAnswer shown(manager().description());
          for (const std::string& h : answer.handles())
            answer.value(h, "File_Name", shown.valueOf(h, "File_Name"));
          leave(folder, answer.text());
        })
        .reply("done");
  }
  std::string _results = ":ok\r\n";
  bool _unanswered = false;
  bool _cancelWhileAnswered = false;
};

class RQ3CAACmdSaveCancelledAnswerTest : public RQ3CAACmdSaveWholeSaveTest {
 protected:
  RQ3CAACmdSaveCancelledAnswerTest() { _results = ":cancel\r\n"; }
};

TEST_F(RQ3CAACmdSaveCancelledAnswerTest, ACancelInResultsWritesNothingIntoStaging) {
  ASSERT_TRUE(saveAsGoneOnWith());
  EXPECT_TRUE(wasShown("The save is cancelled"));
  EXPECT_FALSE(std::filesystem::exists(staging() + "BRK-001_A.CATPart"));
  const std::vector<std::string> words = requestWords();
  EXPECT_EQ(std::count(words.begin(), words.end(), "SaveManagerSaveFilesCommand"), 0);
  EXPECT_EQ(words.back(), "UnlockSocketServerCommand");
}

class RQ3CAACmdSaveCancelInPhaseTwoTest : public RQ3CAACmdSaveWholeSaveTest {
 protected:
  RQ3CAACmdSaveCancelInPhaseTwoTest() { _cancelWhileAnswered = true; }
};

// The user cancels the progress while CATIA waits for the answer to
// "SaveAssemblyCommand": once it came the save stops as cancelled, nothing
// is written into staging or checked in, the lock is given back.
TEST_F(RQ3CAACmdSaveCancelInPhaseTwoTest, ACancelWhileThePdmSideAnswersStopsBeforeAnyDocumentIsWritten) {
  const std::vector<std::string> before = sessionDocuments();
  const std::string bracket = rq3test::readFile(cad() + "/Bracket.CATPart");
  ASSERT_TRUE(saveAsGoneOnWith());
  EXPECT_TRUE(wasShown("The save is cancelled"));
  EXPECT_FALSE(wasShown("The PDM side is gone"));
  EXPECT_EQ(rq3test::readFile(tempFile("results")).substr(0, 12), ":user_cancel");
  EXPECT_TRUE(manager().waitForProgress("CLOSE_BY_CANCEL"));
  const std::vector<std::string> words = requestWords();
  EXPECT_TRUE(inOrder(words, {"LockSocketServerCommand", "SaveManagerCommand", "SaveAssemblyCommand",
                              "UnlockSocketServerCommand"}))
      << ::testing::PrintToString(words);
  EXPECT_EQ(std::count(words.begin(), words.end(), "SaveManagerSaveFilesCommand"), 0);
  EXPECT_EQ(words.back(), "UnlockSocketServerCommand");
  EXPECT_EQ(paramOf("LockSocketServerCommand", "process_id"),
            paramOf("UnlockSocketServerCommand", "process_id"));
  EXPECT_FALSE(std::filesystem::exists(staging() + "BRK-001_A.CATPart"));
  EXPECT_EQ(sessionDocuments(), before);
  EXPECT_EQ(rq3test::readFile(cad() + "/Bracket.CATPart"), bracket);
}

class RQ3CAACmdSaveUnansweredTest : public RQ3CAACmdSaveWholeSaveTest {
 protected:
  RQ3CAACmdSaveUnansweredTest() { _unanswered = true; }
};

// The companion closes "SaveAssemblyCommand" without a reply: the save stops,
// unlocked, and the CATIA documents stay open and unchanged.
TEST_F(RQ3CAACmdSaveUnansweredTest, ACompanionThatGivesUpOnTheAnswerStopsTheSaveLeavingTheDocuments) {
  const std::vector<std::string> before = sessionDocuments();
  ASSERT_TRUE(saveAsGoneOnWith());
  EXPECT_TRUE(wasShown("The PDM side is gone"));
  EXPECT_TRUE(manager().waitForProgress("CLOSE_BY_CANCEL"));
  EXPECT_FALSE(std::filesystem::exists(staging() + "BRK-001_A.CATPart"));
  EXPECT_EQ(requestWords().back(), "UnlockSocketServerCommand");
  EXPECT_EQ(sessionDocuments(), before);
}

// A Save As the user goes on with in the Save Manager, stopped on an answer
// it could not read: nothing written for it, nothing checked in, the lock
// given back once, the progress closed as cancelled, the CATIA documents as
// they were, and the user told.
class RQ3CAACmdSaveAnswerNotReadTest : public RQ3CAACmdSaveWholeSaveTest {
 protected:
  // `meanwhile` runs while the Save Manager is shown; the PDM side was asked
  // for its answer `asked` times.
  void expectStoppedUnread(const std::function<void()>& meanwhile, long asked) {
    const std::vector<std::string> before = sessionDocuments();
    const std::string bracket = rq3test::readFile(cad() + "/Bracket.CATPart");
    companion().clearRecord();
    catdialog::reset();
    startAndShow("Mav2SaveAs");
    meanwhile();
    manager().close(false);
    ASSERT_TRUE(waitForEnd(20000));
    EXPECT_TRUE(wasShown("The answer in desc.xml cannot be read: nothing was saved into the PDM"));
    const std::vector<std::string> words = requestWords();
    EXPECT_EQ(std::count(words.begin(), words.end(), "SaveAssemblyCommand"), asked);
    EXPECT_EQ(std::count(words.begin(), words.end(), "SaveManagerSaveFilesCommand"), 0);
    EXPECT_EQ(std::count(words.begin(), words.end(), "UnlockSocketServerCommand"), 1);
    EXPECT_EQ(words.back(), "UnlockSocketServerCommand");
    EXPECT_TRUE(manager().waitForProgress("CLOSE_BY_CANCEL"));
    for (const char* name : {"BRK-001_A.CATPart", "Bracket.CATPart"})
      EXPECT_FALSE(std::filesystem::exists(staging() + name)) << name;
    EXPECT_EQ(sessionDocuments(), before);
    EXPECT_EQ(rq3test::readFile(cad() + "/Bracket.CATPart"), bracket);
  }
};

// The options the Save Manager hands back cannot be read: the save stops
// before it asks the PDM side for its answer.
TEST_F(RQ3CAACmdSaveAnswerNotReadTest, OptionsThatCannotBeReadStopTheSaveBeforeTheAnswerIsAskedFor) {
  const std::string desc = tempFile("desc.xml");
  const struct {
    const char* what;
    std::function<void()> leave;
  } cases[] = {
      {"missing", [&] { std::filesystem::remove(desc); }},
      {"empty", [&] { rq3test::writeFile(desc, ""); }},
      {"a folder in its place",
       [&] {
         std::filesystem::remove(desc);
         std::filesystem::create_directories(desc + "/in-the-way");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(desc);
    expectStoppedUnread(c.leave, 0);
  }
}

// The answer comes cut just after the part's file name: that name is read,
// and still nothing of the answer is acted on.
class RQ3CAACmdSaveCutAnswerTest : public RQ3CAACmdSaveAnswerNotReadTest {
 protected:
  void scriptCompanion(companion::Companion& pdm) override {
    answerSave(pdm, [](const std::string& folder, const std::string& answer) {
      const size_t name = answer.find("\r\n", answer.find("<File_Name>\r\n") + 13) + 2;
      rq3test::writeFile(folder + "/desc.xml", answer.substr(0, name));
    });
  }
};

TEST_F(RQ3CAACmdSaveCutAnswerTest, AnAnswerCutHalfWayIsNotActedOn) {
  expectStoppedUnread([] {}, 1);
}

// The disk of the temporary folder fills while the Save Manager is shown: the
// user's choices come back, but the description of phase 2 cannot be written
// whole. The companion is never asked to answer, nor to check in, from the
// description of phase 1 that stays in its place.
TEST_F(RQ3CAACmdSaveWholeSaveTest, ADescriptionOfPhaseTwoThatCannotBeWrittenStopsTheSaveBeforeTheAnswer) {
  const std::vector<std::string> before = sessionDocuments();
  startAndShow("Mav2SaveAs");
  rq3test::writeFile(tempFile(win::kDiskFullMarker), "");
  manager().close(false);
  ASSERT_TRUE(waitForEnd(20000));
  std::filesystem::remove(tempFile(win::kDiskFullMarker));

  EXPECT_TRUE(wasShown("desc.xml cannot be written whole"));
  EXPECT_FALSE(wasShown("cannot be read"));
  EXPECT_NE(journalFiles(".xml").find("desc.xml of phase 2 cannot be written whole: the save stops."),
            std::string::npos);
  const std::vector<std::string> words = requestWords();
  EXPECT_TRUE(inOrder(words, {"LockSocketServerCommand", "SaveManagerCommand", "UnlockSocketServerCommand"}))
      << ::testing::PrintToString(words);
  for (const char* word : {"SaveAssemblyCommand", "SaveManagerSaveFilesCommand"})
    EXPECT_EQ(std::count(words.begin(), words.end(), word), 0) << word;
  EXPECT_EQ(words.back(), "UnlockSocketServerCommand");
  EXPECT_EQ(paramOf("LockSocketServerCommand", "process_id"),
            paramOf("UnlockSocketServerCommand", "process_id"));
  EXPECT_TRUE(manager().waitForProgress("CLOSE_BY_CANCEL"));
  EXPECT_FALSE(rq3test::fileExists(tempFile("desc.xml.partial")));
  EXPECT_FALSE(std::filesystem::exists(staging() + "BRK-001_A.CATPart"));
  EXPECT_EQ(sessionDocuments(), before);
}

// The disk of the temporary folder fills while the PDM side answers: the
// answer is read, but the side files of the check-in cannot be written; the
// user is told as for the description, and the companion is not asked to
// check in without them.
class RQ3CAACmdSaveFullTemporaryFolderTest : public RQ3CAACmdSaveWholeSaveTest {
 protected:
  void scriptCompanion(companion::Companion& pdm) override {
    answerSave(pdm, [](const std::string& folder, const std::string& answer) {
      rq3test::writeFile(folder + "/desc.xml", answer);
      rq3test::writeFile(folder + "/" + win::kDiskFullMarker, "");
    });
  }
};

TEST_F(RQ3CAACmdSaveFullTemporaryFolderTest, SideFilesThatCannotBeWrittenStopTheSaveBeforeTheCheckIn) {
  ASSERT_TRUE(saveAsGoneOnWith());
  std::filesystem::remove(tempFile(win::kDiskFullMarker));
  EXPECT_TRUE(wasShown("multilink_desc cannot be written whole"));
  EXPECT_FALSE(wasShown("cannot be read"));
  const std::vector<std::string> words = requestWords();
  EXPECT_EQ(std::count(words.begin(), words.end(), "SaveManagerSaveFilesCommand"), 0);
  EXPECT_EQ(words.back(), "UnlockSocketServerCommand");
  EXPECT_TRUE(manager().waitForProgress("CLOSE_BY_CANCEL"));
  for (const char* file : {"multilink_desc", "multilink_desc.partial", "cache_desc"})
    EXPECT_FALSE(rq3test::fileExists(tempFile(file))) << file;
}

}  // namespace

namespace {

// A whole save of an assembly: the PDM side names one part anew, keeps another.
class RQ3CAACmdSaveWholeAssemblyTest : public RQ3CAACmdSaveSessionTest {
 protected:
  std::string buildSession(catmodel::SessionBuilder& b) override {
    auto& top = delivered(b.product("Top.CATProduct"), "IR-TOP");
    top.instance(delivered(b.part("Bracket.CATPart"), "IR-BRK"), "Bracket.1");
    top.instance(delivered(b.part("Plate.CATPart"), "IR-PLT"), "Plate.1");
    return "Top.CATProduct";
  }
  companion::SaveManagerOptions managerOptions() override {
    companion::SaveManagerOptions options;
    companion::SaveDocumentAnswer bracket;
    bracket.fileName = "Bracket.CATPart";
    bracket.newName = "BRK-001_A.CATPart";
    bracket.partNumber = "BRK-001";
    options.saveAnswer.documents.push_back(bracket);
    if (_topMask != -1) {
      companion::SaveDocumentAnswer top;
      top.fileName = "Top.CATProduct";
      top.mask = _topMask;
      options.saveAnswer.documents.push_back(top);
    }
    options.saveAnswer.stagingFolder = staging();
    // A check-in a second later: a file saved again after it would show a later date.
    if (_topMask != -1) options.saveAnswer.checkInDelayMs = 1100;
    return options;
  }
  std::string staging() const { return install().filesDir(); }
  int _topMask = -1;
  static std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file()) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(RQ3CAACmdSaveWholeAssemblyTest, TheStagingFolderHoldsEveryDocumentTheAnswerNamedAndTheUsersFilesStay) {
  const std::string bracketBefore = rq3test::readFile(cad() + "/Bracket.CATPart");
  ASSERT_TRUE(saveAsGoneOnWith());
  ASSERT_TRUE(manager().waitForCheckIn());
  const companion::CheckIn checkIn = manager().checkIns().back();
  EXPECT_TRUE(checkIn.missing.empty()) << ::testing::PrintToString(checkIn.missing);
  EXPECT_EQ(checkIn.present, manager().namedFiles());
  const std::vector<std::string> staged = filesIn(staging());
  for (const char* name : {"BRK-001_A.CATPart", "Plate.CATPart", "Top.CATProduct"})
    EXPECT_NE(std::find(staged.begin(), staged.end(), name), staged.end())
        << name << " in " << ::testing::PrintToString(staged) << journalFiles(".syslog");
  // The part renamed leaves no copy under its old name, and nothing half-written.
  EXPECT_EQ(std::find(staged.begin(), staged.end(), "Bracket.CATPart"), staged.end());
  for (const std::string& name : staged) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  // The engineer's own files are as they were.
  EXPECT_EQ(rq3test::readFile(cad() + "/Bracket.CATPart"), bracketBefore);
  EXPECT_EQ(requestWords().back(), "UnlockSocketServerCommand");
}

// The installation names no "CATIA_manage_publications_on_save": the save
// reads it for every kind of link of every work space and once more in
// phase 2, and reports it once.
TEST_F(RQ3CAACmdSaveWholeAssemblyTest, AMissingPreferenceIsReportedOncePerSave) {
  ASSERT_TRUE(saveAsGoneOnWith());
  ASSERT_TRUE(manager().waitForCheckIn());
  const std::string log = journalFiles(".syslog");
  EXPECT_EQ(count(log, "getBooleanValueFromPreference: 6004"), 1) << log;
  EXPECT_EQ(count(log, "CATIA_manage_publications_on_save"), 1) << log;
}

}  // namespace

namespace {

// The batch save of the scripting interface: its caller begins the run and
// takes the lock; the whole save runs in one call with the requests of its
// command, and the documents reach the staging folder under their new names.
struct BatchCase {
  const char* name;
  int command;
  std::vector<std::string> words;  // the requests of the save, in order
  // The PDM side names the part anew (1) or not (0).
  int renamesBracket;
  // The stand-in answers from the description its Save Manager read, and the
  // batch does not wait for it to read: the test runs the batch's steps one
  // by one and waits after phase 1, or phase 2 could write the second
  // description first, which names no document.
  bool waitsForTheSaveManager;
};

class RQ3CAACmdSaveBatchTest : public RQ3CAACmdSaveWholeAssemblyTest,
                               public ::testing::WithParamInterface<BatchCase> {
 protected:
  HRESULT savedStepByStep(RQ3CAACmdSaveFactory& worker) {
    HRESULT rc = worker.initSaveProcessResources();
    if (SUCCEEDED(rc)) rc = worker.saveProcessPhase1();
    if (SUCCEEDED(rc) && !manager().waitForSaveManager()) rc = E_FAIL;
    if (SUCCEEDED(rc)) rc = worker.saveProcessPhase2();
    if (SUCCEEDED(rc)) rc = worker.saveProcessPhase3();
    worker.releaseSaveProcessResources();
    return rc;
  }
};

TEST_P(RQ3CAACmdSaveBatchTest, TheWholeSaveRunsInOneCallWithTheRequestsOfItsCommand) {
  const BatchCase& c = GetParam();
  const long lock = 1700000042;
  ASSERT_EQ(RQ3CAACmdBaseCommand::init(), S_OK);
  PROCManager::getInstance()->setCommand(c.command);
  ASSERT_EQ(ENVManager::getInstance()->load(c.command, lock, 0), S_OK);
  const size_t before = requestWords().size();
  HRESULT rc = E_FAIL;
  {
    RQ3CAACmdSaveFactory worker;
    rc = c.waitsForTheSaveManager ? savedStepByStep(worker) : worker.startSaveProcess();
  }
  const std::vector<std::string> all = requestWords();
  const std::vector<std::string> words(all.begin() + static_cast<long>(before), all.end());
  RQ3CAACmdBaseCommand::unlockCompanion(lock);
  RQ3CAACmdBaseCommand::release(0);

  EXPECT_EQ(rc, S_OK);
  EXPECT_EQ(words, c.words) << journalFiles(".syslog");
  ASSERT_TRUE(manager().waitForCheckIn());
  const companion::CheckIn checkIn = manager().checkIns().back();
  EXPECT_TRUE(checkIn.missing.empty()) << ::testing::PrintToString(checkIn.missing);
  EXPECT_EQ(checkIn.present, manager().namedFiles());
  std::vector<std::string> staged = filesIn(staging()), named = manager().namedFiles();
  std::sort(named.begin(), named.end());
  EXPECT_EQ(staged, named);
  EXPECT_EQ(std::find(named.begin(), named.end(), "BRK-001_A.CATPart") != named.end(), c.renamesBracket == 1);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RQ3CAACmdSaveBatchTest,
    ::testing::Values(BatchCase{"Import", 9, {"ImportAllAssemblyCommand", "SaveFilesCommand"}, 1, false},
                      // The background save describes the root product alone.
                      BatchCase{
                          "BackgroundSave",
                          13,
                          {"BackgroundRoundRobinSaveAssemblyCommand", "BackgroundRoundRobinSaveFilesCommand"},
                          0,
                          false},
                      // Phase 1 asks for the Save Manager; the batch does not wait for it.
                      BatchCase{"SaveAs",
                                6,
                                {"SaveManagerCommand", "SaveAssemblyCommand", "SaveManagerSaveFilesCommand"},
                                1,
                                true}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

class RQ3CAACmdSaveMaskedAssemblyTest : public RQ3CAACmdSaveWholeAssemblyTest {
 protected:
  void SetUp() override {
    _topMask = 6;
    RQ3CAACmdSaveWholeAssemblyTest::SetUp();
  }
};

// The PDM's status mask changes the staged product after its check-in: it is
// saved again for the mask, and its file keeps the date the check-in saw.
TEST_F(RQ3CAACmdSaveMaskedAssemblyTest, AProductSavedAgainForItsMaskKeepsItsFileDate) {
  ASSERT_TRUE(saveAsGoneOnWith());
  ASSERT_TRUE(manager().waitForCheckIn());
  const companion::CheckIn checkIn = manager().checkIns().back();
  const std::string top = staging() + "/Top.CATProduct";
  ASSERT_EQ(checkIn.modified.count("Top.CATProduct"), 1u);
  EXPECT_NE(rq3test::readFile(top), checkIn.bytes.at("Top.CATProduct")) << journalFiles(".syslog");
  struct stat status {};
  ASSERT_EQ(::stat(top.c_str(), &status), 0);
  EXPECT_EQ(static_cast<long long>(status.st_mtime), checkIn.modified.at("Top.CATProduct"));
}

}  // namespace

namespace {

// The customer's entry points are gone: no document can be written.
class RQ3CAACmdSaveWithoutEntryPointsTest : public RQ3CAACmdSaveWholeAssemblyTest {
 protected:
  void SetUp() override {
    RQ3CAACmdSaveWholeAssemblyTest::SetUp();
    if (HasFatalFailure()) return;
    CATDictionaryRemoveClass("RQ3ECAAEntryPoints");
  }
};

TEST_F(RQ3CAACmdSaveWithoutEntryPointsTest, DocumentsThatCouldNotBeTriedStopTheSaveBeforeTheCheckIn) {
  ASSERT_TRUE(saveAsGoneOnWith());
  const std::vector<std::string> words = requestWords();
  EXPECT_EQ(std::find(words.begin(), words.end(), "SaveManagerSaveFilesCommand"), words.end())
      << ::testing::PrintToString(words);
  EXPECT_TRUE(manager().checkIns().empty());
  EXPECT_EQ(words.back(), "UnlockSocketServerCommand");
}

}  // namespace

namespace {

// The same save with the configuration asking for the host's PDM exchange,
// which this installation has only as the substitutes that do nothing.
class RQ3CAACmdSaveOverPDMExchangeTest : public RQ3CAACmdSaveWholeAssemblyTest {
 protected:
  void prepareInstallation(rq3test::Installation& install) override {
    RQ3CAACmdSaveWholeAssemblyTest::prepareInstallation(install);
    install.var("is_PX1_available", "TRUE")
        .message(savetest::kDialogs, "11557", "The PDM exchange of CATIA is not installed")
        .message(savetest::kDialogs, "11216", "These documents could not be saved into the staging folder:")
        .message(savetest::kDialogs, "11189", "Nothing was checked in.");
  }
  static std::string partNumberOf(const std::string& fileName) {
    const CATListPtrCATDocument* documents = CATSession::GetPtrSession()->ListDocuments();
    for (int i = 1; i <= documents->Size(); ++i) {
      CATDocument* document = (*documents)[i];
      if (std::string(document->DisplayName().CastToCharPtr()) != fileName) continue;
      RQ3CAAToolsCommon tools;
      CATIProduct* root = nullptr;
      tools.getActiveCATIProduct(document, root);
      if (!root) return "";
      const std::string number = root->GetPartNumber().CastToCharPtr();
      root->Release();
      return number;
    }
    return "";
  }
};

// Nothing is written into staging and nothing is checked in; the user is told
// why; the companion is unlocked with the lock the save took; CATIA's
// documents are as they were, the part keeping its number.
TEST_F(RQ3CAACmdSaveOverPDMExchangeTest, WithoutThePDMExchangeTheSaveStopsBeforeTheCheckInAndUnlocks) {
  const std::vector<std::string> before = sessionDocuments();
  ASSERT_TRUE(saveAsGoneOnWith());
  EXPECT_TRUE(wasShown("The PDM exchange of CATIA is not installed")) << ::testing::PrintToString(shown());
  const std::vector<std::string> words = requestWords();
  EXPECT_TRUE(inOrder(words, {"LockSocketServerCommand", "SaveManagerCommand", "SaveAssemblyCommand",
                              "UnlockSocketServerCommand"}))
      << ::testing::PrintToString(words);
  EXPECT_EQ(std::count(words.begin(), words.end(), "SaveManagerSaveFilesCommand"), 0);
  EXPECT_EQ(words.back(), "UnlockSocketServerCommand");
  EXPECT_EQ(paramOf("UnlockSocketServerCommand", "process_id"),
            paramOf("LockSocketServerCommand", "process_id"));
  EXPECT_TRUE(manager().checkIns().empty());
  EXPECT_TRUE(filesIn(staging()).empty()) << ::testing::PrintToString(filesIn(staging()));
  EXPECT_EQ(sessionDocuments(), before);
  EXPECT_EQ(partNumberOf("Bracket.CATPart"), "Bracket");
}

}  // namespace
