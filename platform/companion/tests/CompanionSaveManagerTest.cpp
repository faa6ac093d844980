// The companion playing a Save Manager session, seen from a plain client.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "CompanionDescription.h"
#include "CompanionSaveManager.h"
#include "CompanionStandIn.h"
#include "CompanionTestClient.h"
#include "RQ3TestSupport.h"

namespace {

using companiontest::Client;

// Requests go out on a connection each. One that has a reply is asked, which waits for it; a
// one-way request is told, and the caller then has to wait on the manager for its effect.
class CompanionSaveManagerTest : public rq3test::TempDirTest {
 protected:
  std::string ask(companion::Companion& c, const std::string& text) {
    Client client(c.port());
    client.send(text);
    return client.receive();
  }
  // The client closes on return without reading, so the request may still be in work when this
  // comes back.
  void tell(companion::Companion& c, const std::string& text) {
    Client client(c.port());
    client.send(text);
  }
};

TEST_F(CompanionSaveManagerTest, ASessionFromTheLockToTheUnlock) {
  companion::Companion c(dir());
  companion::SaveManagerOptions options;
  // These results take the place of the default ones and are written to the file when the lock is
  // answered.
  options.results = ":ok\r\nQV\r\n";
  companion::SaveManager manager(c, options);
  std::mutex mutex;
  std::vector<std::string> delivered;
  // The receiver may be called from a thread other than the test's, so the list it fills has its
  // own lock.
  manager.setInbound([&](const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    delivered.push_back(text);
  });

  // Two different words ask whether the PDM side is free, and both have to get the same answer.
  EXPECT_EQ(ask(c, "IsCorEngFreeCommand"), "FREE");
  EXPECT_EQ(ask(c, "TClassCheckCorEngBusy"), "FREE");
  EXPECT_EQ(ask(c, "LockSocketServerCommand__param__process_id=42"), "locked");
  EXPECT_EQ(rq3test::readFile(path("results")), ":ok\r\nQV\r\n");
  // The lock also writes the preferences file, which like the results has to be there once
  // "locked" is received.
  EXPECT_NE(rq3test::readFile(path("klix_preferences.xml")).find("<KLIX_PREFERENCES>"), std::string::npos);

  EXPECT_FALSE(manager.saveManagerShown());
  rq3test::writeFile(path("desc.xml"), "<phase 1/>");
  tell(c, "SaveManagerCommand");
  // The request has no reply, so this wait is what makes sure the description has been read before
  // the file is changed below.
  ASSERT_TRUE(manager.waitForSaveManager());
  rq3test::writeFile(path("desc.xml"), "<changed later/>");
  // The manager keeps the text it read when it was shown; a later change of desc.xml does not
  // reach it.
  EXPECT_EQ(manager.description(), "<phase 1/>");

  rq3test::writeFile(path("highlight_v01.txt"), "<selection>\n");
  tell(c, "DCHInSaveManagerAction");
  ASSERT_TRUE(manager.waitForHighlights(1));
  EXPECT_EQ(manager.highlights(), std::vector<std::string>{"<selection>\n"});

  // The user's acts, made by hand here and not by a script. Navigate and lock are the 1 and 0 of
  // Msg2DCH; close(true) cancels and sends 1, close(false) goes on and sends 0.
  manager.navigate();
  manager.lock();
  manager.highlightDone();
  manager.close(true);
  manager.close(false);
  const std::vector<std::string> texts{"Msg2DCH 1", "Msg2DCH 0", "Msg2DCHInSaveManagerDone",
                                       "Msg2SaveManagerClosed 1", "Msg2SaveManagerClosed 0"};
  EXPECT_EQ(manager.inboundSent(), texts);
  // The receiver has been given each text by the time the acts return, in the same order as the
  // manager's own list.
  EXPECT_EQ(delivered, texts);
  EXPECT_EQ(ask(c, "UnlockSocketServerCommand__param__process_id=42"), "unlocked");
  // The inbound texts are missing from this list on purpose: it holds what clients asked, not what
  // the manager sent.
  EXPECT_EQ(manager.requestWords(),
            (std::vector<std::string>{"IsCorEngFreeCommand", "TClassCheckCorEngBusy",
                                      "LockSocketServerCommand", "SaveManagerCommand",
                                      "DCHInSaveManagerAction", "UnlockSocketServerCommand"}));
}

TEST_F(CompanionSaveManagerTest, HighlightsAnsweredAtOnceAndTheProgressWindowCancels) {
  companion::Companion c(dir());
  companion::SaveManagerOptions options;
  // With this option the manager sends the done text by itself, where the session above called
  // highlightDone.
  options.answerHighlights = true;
  companion::SaveManager manager(c, options);
  std::mutex mutex;
  std::vector<std::string> delivered;
  manager.setInbound([&](const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    delivered.push_back(text);
  });
  tell(c, "DCHInSaveManagerAction");
  ASSERT_TRUE(manager.waitForHighlights(1));
  EXPECT_EQ(manager.highlights(), std::vector<std::string>{""});  // no file: nothing read
  {
    // The answer is expected to be delivered already when waitForHighlights returns, so there is
    // no second wait.
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(delivered, std::vector<std::string>{"Msg2DCHInSaveManagerDone"});
  }

  EXPECT_FALSE(manager.cancelInProgressWindow());  // no progress window yet
  // This client stays open, because the cancel has to come back over the connection the progress
  // messages used.
  Client bar(c.port());
  ASSERT_TRUE(bar.send("msg@PB:from=CATIA::SET,initCATIAService;"));
  ASSERT_TRUE(bar.send("msg@PB:from=CATIA::3,301,19,1;"));
  ASSERT_TRUE(manager.waitForProgress("3,301,19,1"));
  // The sender's prefix and the closing semicolon are taken off, which leaves "3,301,19,1" of the
  // second message.
  EXPECT_EQ(manager.progress(), (std::vector<std::string>{"SET,initCATIAService", "3,301,19,1"}));
  // Progress messages do not count as requests; the one word is the highlight request from before.
  EXPECT_TRUE(manager.requestWords().size() == 1);
  ASSERT_TRUE(manager.cancelInProgressWindow());
  // The cancel is told in two ways, as a message on the progress connection and as a file in the
  // working folder.
  EXPECT_EQ(bar.receive(), "cancel_process");
  EXPECT_TRUE(rq3test::fileExists(path("cancel_process")));
  // No such message was sent, so the wait has to end with false after its 50 ms.
  EXPECT_FALSE(manager.waitForProgress("CLOSE_BY_CANCEL", 50));
}

// A description of two elements as the add-in writes it after the Save Manager.
const std::string kWritten =
    "<?xml?>\r\n<DESCFILE>\r\n<Options>\r\n<SaveDesignTables>\r\n1\r\n</SaveDesignTables>\r\n</Options>\r\n"
    "<NBElements>\r\n2\r\n</NBElements>\r\n"
    "<CATProduct>\r\n<Item_Info>\r\n<POINTER_ADDRESS>\r\nA1\r\n</POINTER_ADDRESS>\r\n"
    "<File_Name>\r\nTop.CATProduct\r\n</File_Name>\r\n<ItemRev_UID>\r\nIR-TOP\r\n</ItemRev_UID>\r\n"
    "</Item_Info>\r\n</CATProduct>\r\n"
    "<CATPart>\r\n<Item_Info>\r\n<POINTER_ADDRESS>\r\nB2\r\n</POINTER_ADDRESS>\r\n"
    "<File_Name>\r\nBolt.CATPart\r\n</File_Name>\r\n<DST_UID>\r\nERROR\r\n</DST_UID>\r\n"
    "</Item_Info>\r\n</CATPart>\r\n</DESCFILE>\r\n";

TEST_F(CompanionSaveManagerTest, TheSaveIsAnsweredInTheDescriptionAndItsFilesLookedForInStaging) {
  companion::Companion c(dir());
  companion::SaveManagerOptions options;
  // Choices are options of the description and are written when the Save Manager is closed to go
  // on.
  options.choices = {{"MgtHideShow", "1"}};
  options.saveAnswer.stagingFolder = path("staging");
  // The documents are found by file name, not by place: Bolt is listed first here but comes second
  // in the description. Bolt gets a full answer, Top only a flag of 0.
  companion::SaveDocumentAnswer bolt;
  bolt.fileName = "Bolt.CATPart";
  bolt.newName = "BLT-7_A.CATPart";
  bolt.partNumber = "BLT-7";
  bolt.mask = 12;
  bolt.blocks = {{"secondaries", {"<NBElements>", "0", "</NBElements>"}}};
  bolt.auxiliaries = {{"stp", "BLT-7_A.stp"}, {"wrl", "BLT-7_A.wrl"}};
  companion::SaveDocumentAnswer top;
  top.fileName = "Top.CATProduct";
  top.updateFlag = 0;
  options.saveAnswer.documents = {bolt, top};
  companion::SaveManager manager(c, options);

  // Going on: the choices and each element's flag and item identifiers, nothing else.
  rq3test::writeFile(path("desc.xml"), kWritten);
  // Going on rewrites desc.xml before any save request. Bolt gets the flag 1 it was not given here
  // and an identifier made from its name without the extension, ID-Bolt, but its File_Name is not
  // yet the new one.
  manager.close(false);
  companion::DescriptionAnswer choices(rq3test::readFile(path("desc.xml")));
  EXPECT_EQ(choices.valueOf("A1", "Update_Flag"), "0");
  EXPECT_EQ(choices.valueOf("B2", "Update_Flag"), "1");
  EXPECT_EQ(choices.valueOf("B2", "Item_ID"), "ID-Bolt");
  EXPECT_EQ(choices.valueOf("B2", "File_Name"), "Bolt.CATPart");
  EXPECT_NE(choices.text().find("<MgtHideShow>\r\n1\r\n</MgtHideShow>\r\n</Options>"), std::string::npos);

  // The description is written anew, so the save is answered from the add-in's text and not from
  // the one the choices changed.
  rq3test::writeFile(path("desc.xml"), kWritten);
  Client assembly(c.port());
  assembly.send("SaveAssemblyCommand");
  EXPECT_EQ(assembly.receive(), "done");
  EXPECT_EQ(rq3test::readFile(path("results")), ":ok\r\n");
  companion::DescriptionAnswer answer(rq3test::readFile(path("desc.xml")));
  // The manager's own copy of the answer has to match the file byte for byte.
  EXPECT_EQ(answer.text(), manager.saveAnswerDescription());
  // Bolt's missing identifiers are made from its old name, as in IR-Bolt, and its DST_UID of ERROR
  // is replaced. Top had an identifier, so IR-TOP stays as written. Its flag of 0 leaves the file
  // name alone.
  const struct {
    const char *handle, *tag, *value;
  } expected[] = {
      {"B2", "File_Name", "BLT-7_A.CATPart"},
      {"B2", "Old_File_Name", "Bolt.CATPart"},
      {"B2", "Part_Number", "BLT-7"},
      {"B2", "ItemRev_UID", "IR-Bolt"},
      {"B2", "DST_UID", "DS-Bolt"},
      {"B2", "ItemRev_ID", "A"},
      {"B2", "Mask", "12"},
      {"A1", "ItemRev_UID", "IR-TOP"},
      {"A1", "File_Name", "Top.CATProduct"},
      {"A1", "Update_Flag", "0"},
  };
  for (const auto& e : expected) EXPECT_EQ(answer.valueOf(e.handle, e.tag), e.value) << e.handle << e.tag;
  EXPECT_NE(answer.text().find("<secondaries>\r\n<NBElements>\r\n0\r\n"), std::string::npos);
  // The auxiliary files in one entry, as pairs of type and file.
  EXPECT_NE(
      answer.text().find("<Auxiliaries>\r\n<NBElements>\r\n1\r\n</NBElements>\r\n<Attribut>\r\n"
                         "stp\r\nBLT-7_A.stp\r\nwrl\r\nBLT-7_A.wrl\r\n</Attribut>\r\n</Auxiliaries>\r\n"),
      std::string::npos)
      << answer.text();
  // The part comes first, then its auxiliary files in the order given. Top is not among them, as
  // it has flag 0 and no new name.
  const std::vector<std::string> named{"BLT-7_A.CATPart", "BLT-7_A.stp", "BLT-7_A.wrl"};
  EXPECT_EQ(manager.namedFiles(), named);

  // The check-in: once without the files in staging, once with them.
  for (bool staged : {false, true}) {
    // The first pass leaves the staging folder without the files, so the same request is checked
    // against both conditions.
    if (staged)
      for (const std::string& name : named) rq3test::writeFile(path("staging/" + name), "made");
    Client files(c.port());
    files.send("SaveManagerSaveFilesCommand");
    // The reply is "done" even when files are missing; the difference shows only in the check-in's
    // lists.
    EXPECT_EQ(files.receive(), "done");
  }
  // Each request adds a check-in of its own, so the later one does not cover up the earlier.
  ASSERT_EQ(manager.checkIns().size(), 2u);
  EXPECT_EQ(manager.checkIns()[0].missing, named);
  EXPECT_EQ(manager.checkIns()[1].present, named);
}

// The import and the background save are answered and checked in as the
// save after the Save Manager is, without a Save Manager shown.
TEST_F(CompanionSaveManagerTest, TheImportAndTheBackgroundSaveAreAnsweredAndCheckedInAlike) {
  // Each pair is the request that answers the description and the one that checks in the files
  // named by that answer.
  const struct {
    const char *assembly, *files;
  } saves[] = {{"ImportAllAssemblyCommand", "SaveFilesCommand"},
               {"BackgroundRoundRobinSaveAssemblyCommand", "BackgroundRoundRobinSaveFilesCommand"}};
  for (const auto& save : saves) {
    // A new companion and manager for each pair keep the count of check-ins at one.
    companion::Companion c(dir());
    companion::SaveManagerOptions options;
    options.saveAnswer.stagingFolder = path("staging");
    companion::SaveDocumentAnswer bolt;
    bolt.fileName = "Bolt.CATPart";
    bolt.newName = "BLT-7_A.CATPart";
    options.saveAnswer.documents = {bolt};
    companion::SaveManager manager(c, options);
    rq3test::writeFile(path("desc.xml"), kWritten);
    EXPECT_EQ(ask(c, save.assembly), "done") << save.assembly;
    EXPECT_EQ(companion::DescriptionAnswer(rq3test::readFile(path("desc.xml"))).valueOf("B2", "File_Name"),
              "BLT-7_A.CATPart");
    // The file is put in place between the two requests, since its new name is known only from the
    // answer to the first.
    rq3test::writeFile(path("staging/BLT-7_A.CATPart"), "part");
    EXPECT_EQ(ask(c, save.files), "done") << save.files;
    ASSERT_EQ(manager.checkIns().size(), 1u) << save.files;
    EXPECT_EQ(manager.checkIns()[0].present, std::vector<std::string>{"BLT-7_A.CATPart"});
    EXPECT_FALSE(manager.saveManagerShown());
  }
}

TEST_F(CompanionSaveManagerTest, APDMSideThatCancelsOrGivesUpAndTheScriptsThatSaySo) {
  companion::Script script;
  std::string error;
  // Escapes are read twice, by C++ and by the script parser. The four backslashes before parts are
  // two in the script and one in the parsed path, and the written \\n in the block line becomes a
  // break between two lines of the block.
  ASSERT_TRUE(companion::parseScript(
      "save-manager\n  choose MgtHideShow 1\n  answer Bolt.CATPart BLT-7.CATPart P-7\n"
      "  keep Top.CATProduct\n  save-results :cancel\\r\\n\n  save-no-reply\n"
      "  auxiliary Top.CATProduct pdf Top.pdf\n  auxiliary Plan.CATDrawing pdf Plan.pdf\n"
      "  block Bolt.CATPart Externals <Attribut>\\nC:\\\\parts\\\\Bolt.txt\\nBLT-7.txt\\n</Attribut>\n"
      "  staging /stage\n  close save\n",
      script, error))
      << error;
  // This refers into script, which is also handed to the failing parses below. The manager is
  // built from it after those, so the test counts on the options still standing then.
  const companion::SaveManagerOptions& o = script.saveManager.options;
  EXPECT_EQ(o.choices, (std::vector<std::pair<std::string, std::string>>{{"MgtHideShow", "1"}}));
  // Three documents come from four kinds of line: the answer makes Bolt, keep makes Top, and the
  // auxiliary for Plan makes a third. Top's auxiliary and Bolt's block join the entries that
  // exist.
  ASSERT_EQ(o.saveAnswer.documents.size(), 3u);
  EXPECT_EQ(o.saveAnswer.documents[0].newName, "BLT-7.CATPart");
  EXPECT_EQ(o.saveAnswer.documents[0].partNumber, "P-7");
  // Keep means flag 0, while a document made by an auxiliary line gets 1, as checked for Plan
  // below.
  EXPECT_EQ(o.saveAnswer.documents[1].updateFlag, 0);
  // An auxiliary file belongs to the document's answer, made when the document has none.
  typedef std::vector<std::pair<std::string, std::string>> Auxiliaries;
  EXPECT_EQ(o.saveAnswer.documents[1].auxiliaries, (Auxiliaries{{"pdf", "Top.pdf"}}));
  EXPECT_EQ(o.saveAnswer.documents[2].fileName, "Plan.CATDrawing");
  EXPECT_EQ(o.saveAnswer.documents[2].updateFlag, 1);
  EXPECT_EQ(o.saveAnswer.documents[2].auxiliaries, (Auxiliaries{{"pdf", "Plan.pdf"}}));
  // A block joins the document's answer, its lines apart by line feeds.
  typedef std::vector<std::pair<std::string, std::vector<std::string>>> Blocks;
  EXPECT_EQ(o.saveAnswer.documents[0].blocks,
            (Blocks{{"Externals", {"<Attribut>", "C:\\parts\\Bolt.txt", "BLT-7.txt", "</Attribut>"}}}));
  EXPECT_EQ(o.saveAnswer.results, ":cancel\r\n");
  EXPECT_TRUE(o.saveAnswer.closeWithoutReply);
  EXPECT_EQ(o.saveAnswer.stagingFolder, "/stage");
  // Each of these lacks its last needed part: a new name, a file name, an option, a folder, the
  // auxiliary's file or the block's lines.
  for (const char* bad :
       {"save-manager\n  answer Bolt.CATPart\n", "save-manager\n  keep\n", "save-manager\n  choose\n",
        "save-manager\n  staging\n", "save-manager\n  auxiliary Plan.CATDrawing pdf\n",
        "save-manager\n  block Plan.CATDrawing Externals\n"})
    EXPECT_FALSE(companion::parseScript(bad, script, error)) << bad;

  companion::Companion c(dir());
  companion::SaveManager manager(c, o);
  rq3test::writeFile(path("desc.xml"), kWritten);
  Client assembly(c.port());
  assembly.send("SaveAssemblyCommand");
  // The client reports a connection ended without a reply as "<closed>", which keeps it apart from
  // an empty reply.
  EXPECT_EQ(assembly.receive(), "<closed>") << "closed without a reply";
  // The results are written although no reply follows, so a caller can still learn of the cancel
  // from the file.
  EXPECT_EQ(rq3test::readFile(path("results")), ":cancel\r\n");
  // An answer given without a reply still counts as an answer here.
  EXPECT_TRUE(manager.waitForSaveAnswer());
}

}  // namespace
