// The import-spreadsheet editing command: the spreadsheet's "<menu>" file
// checked against the import data file by file name, then the companion's
// spreadsheet editor; the lock taken at the start is given back in every case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CompanionStandIn.h"
#include "RQ3CAACmdEditImportSpreadsheet.h"
#include "RQ3CommandTest.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"

namespace {

const char* const kDialogs = "RQ3CAAIHMMessageDialog";

class RQ3CAACmdEditImportSpreadsheetTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdEditImportSpreadsheetTable(); }
  void prepareInstallation(rq3test::Installation& installation) override {
    installation.var("CATIA_manage_mandatory_attrs_on_import", managed ? "TRUE" : "FALSE")
        .var("Klix_import_spreadsheet_path", path("import/spreadsheet.txt"))
        .var("Klix_import_data_path", path("import/data.txt"))
        .message(kDialogs, "11102", "The process is stopped")
        .message(kDialogs, "11190", "Not available in this configuration")
        .message(kDialogs, "11191", "No spreadsheet")
        .message(kDialogs, "11192", "Not a menu spreadsheet")
        .message(kDialogs, "11193", "No data file")
        .message(kDialogs, "11194", "Files the spreadsheet does not list:");
  }
  void SetUp() override {
    CommandTest::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so it has to be looked for
    // before the companion is used.
    if (HasFatalFailure()) return;
    answerBusyAndLock();
    companion().on("SprdshtEditorCommand").file("results", editorAnswer).reply(":ok");
  }
  // The user starts the command; the words the companion received, progress apart.
  std::vector<std::string> run() {
    EXPECT_TRUE(start("Mav2EditImportSpreadsheet"));
    std::vector<std::string> words;
    // Drops the busy polling and whatever came on other channels, leaving a sequence that can be
    // compared exactly.
    for (const companion::Request& r : companion().requests())
      if (r.channel == companion::Channel::Request && r.word != "IsCorEngFreeCommand" &&
          r.word != "TClassCheckCorEngBusy")
        words.push_back(r.word);
    return words;
  }
  // The lock and its release carry the same identifier.
  void expectLockGivenBack() {
    std::string locked, unlocked;
    for (const companion::Request& r : companion().requests()) {
      if (r.word == "LockSocketServerCommand") locked = r.param("process_id");
      if (r.word == "UnlockSocketServerCommand") unlocked = r.param("process_id");
    }
    // Without this, a run that sent neither request would pass the comparison below with two empty
    // strings.
    EXPECT_FALSE(locked.empty());
    EXPECT_EQ(unlocked, locked);
  }
  // An empty text means the file is not written at all, which is how a test gets a missing file
  // rather than an empty one.
  void files(const std::string& spreadsheet, const std::string& data) {
    if (!spreadsheet.empty()) rq3test::writeFile(path("import/spreadsheet.txt"), spreadsheet);
    if (!data.empty()) rq3test::writeFile(path("import/data.txt"), data);
  }

  // Both fields are used during SetUp; a change made in a test body would come too late.
  bool managed = true;
  std::string editorAnswer = ":ok\r\n";
};

// The order counts: the editor is requested while the lock is held.
const std::vector<std::string> kEditorAsked = {"LockSocketServerCommand", "SprdshtEditorCommand",
                                               "UnlockSocketServerCommand"};
const std::vector<std::string> kNotAsked = {"LockSocketServerCommand", "UnlockSocketServerCommand"};

// The data file mixes a backslash folder, a bare name, a blank line and a forward-slash folder.
// All three names are found once their folders are cut off, and the blank line is not reported as
// missing.
TEST_F(RQ3CAACmdEditImportSpreadsheetTest, ADataFileWhoseFilesTheSpreadsheetListsOpensTheEditor) {
  files("<menu>\r\nBracket.CATPart\r\nTop.CATProduct\r\nBolt.CATPart\r\n",
        "C:\\work\\files\\Bracket.CATPart\r\nTop.CATProduct\r\n\r\nD:/parts/Bolt.CATPart\r\n");
  EXPECT_EQ(run(), kEditorAsked);
  expectLockGivenBack();
  EXPECT_TRUE(shown().empty());
}

TEST_F(RQ3CAACmdEditImportSpreadsheetTest, FilesTheSpreadsheetDoesNotListAreNamedInOneLine) {
  files("<menu>\r\nBracket.CATPart\r\n",
        "C:\\work\\Bolt.CATPart\r\nC:\\work\\Bracket.CATPart\r\nNut.CATPart\r\n");
  EXPECT_EQ(run(), kNotAsked);
  expectLockGivenBack();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0], "Files the spreadsheet does not list:\nBolt.CATPart Nut.CATPart \n");
}

TEST_F(RQ3CAACmdEditImportSpreadsheetTest, WhatStopsTheCheckIsToldAndNothingIsAsked) {
  struct Case {
    const char* name;
    std::string spreadsheet, data;
    const char* told;
  };
  // An empty second or third text leaves that file out; the first case differs from a valid
  // spreadsheet only by one blank.
  const Case cases[] = {
      {"a first line with a blank after <menu>", "<menu> \r\nBracket.CATPart\r\n", "Bracket.CATPart\r\n",
       "Not a menu spreadsheet"},
      {"no spreadsheet", "", "Bracket.CATPart\r\n", "No spreadsheet"},
      {"no data file", "<menu>\r\nBracket.CATPart\r\n", "", "No data file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the files of the previous case must go or "no spreadsheet"
    // would find the old one.
    std::filesystem::remove_all(path("import"));
    files(c.spreadsheet, c.data);
    catdialog::reset();
    // The companion's record keeps growing from case to case; only the requests from this index on
    // belong to the current run.
    const size_t before = companion().requests().size();
    EXPECT_TRUE(start("Mav2EditImportSpreadsheet"));
    std::vector<std::string> words;
    const auto requests = companion().requests();
    for (size_t i = before; i < requests.size(); ++i)
      if (requests[i].channel == companion::Channel::Request) words.push_back(requests[i].word);
    EXPECT_EQ(std::count(words.begin(), words.end(), "SprdshtEditorCommand"), 0);
    EXPECT_EQ(std::count(words.begin(), words.end(), "UnlockSocketServerCommand"), 1);
    // A failure here leaves the whole test, so the remaining cases are not run; it also protects
    // the indexing that follows.
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0], std::string(c.told) + "\n");
  }
}

// Turns the mandatory attributes off before the installation is prepared.
class EditImportNotManagedTest : public RQ3CAACmdEditImportSpreadsheetTest {
 protected:
  EditImportNotManagedTest() { managed = false; }
};

// Both files are valid and agree, so the configuration alone can be what stops the run.
TEST_F(EditImportNotManagedTest, WithoutMandatoryAttributesOnImportNothingIsAskedButTheLockIsGivenBack) {
  files("<menu>\r\nBracket.CATPart\r\n", "Bracket.CATPart\r\n");
  EXPECT_EQ(run(), kNotAsked);
  expectLockGivenBack();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0], "Not available in this configuration\n");
}

// Replaces the editor's answer before SetUp hands it to the companion.
class EditImportCancelledTest : public RQ3CAACmdEditImportSpreadsheetTest {
 protected:
  EditImportCancelledTest() { editorAnswer = ":cancel\r\n"; }
};

// The message has no line end here because it is shown directly as information, whereas messages
// from the error list each end with one.
TEST_F(EditImportCancelledTest, AnEditingTheCompanionCancelledStopsTheProcess) {
  files("<menu>\r\nBracket.CATPart\r\n", "Bracket.CATPart\r\n");
  EXPECT_EQ(run(), kEditorAsked);
  expectLockGivenBack();
  EXPECT_EQ(shown(), std::vector<std::string>{"The process is stopped"});
}

}  // namespace
