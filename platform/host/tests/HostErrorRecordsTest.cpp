// The host's account of the add-in's error records: grouped by code with their
// count, a record written where the add-in found none told apart from one that
// means something went wrong; that account as a user reads it, weighed against
// the records a road expects; and the sample's save, whose account holds no
// record of a missing preference and no failure beyond the one it has.
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ErrorRecords.h"
#include "HostProcessWorld.h"

namespace {

using hostprocess::HostProcessTest;

const char* const kNoComponents =
    "RQ3CAACmdSaveUtility::manageAbsoluteOccurrenceOnPhase2: 4103 - Error : Call failed : getComponents";
const char* const kCloseFailed =
    "RQ3CAACmdSaveUtility::closeDrawingLinkedAssembly: 4103 - Error : Call failed : "
    "CATIIniInteractiveSession::Close";
const char* const kNoBoolean =
    "ENVManager::getBooleanValueFromPreference: 6004 - Error : Preference is not a boolean : "
    "CATIA_manage_publications_on_save";
const char* const kProcessMade = "PROCManager::getInstance: 6003 - Error : Call failed : PROCManager";
const char* const kNoEarAbove =
    "RQ3CAACmdSaveUtility::verifySelection: 4103 - Error : Call failed : hasAnEAR";
const char* const kNoActiveShape =
    "VekDMToXML::writeActiveShape: 2101 - Error : List missing : p_vec_active_shape";

TEST(HostErrorRecordsTest, TheRecordsAreToldByCodeWithTheirCountTheNoneFoundApart) {
  const struct {
    const char* what;
    std::vector<std::string> log;
    std::vector<std::string> account;
  } cases[] = {
      {"failures and none found, codes in order",
       {"-------- run --------", "User Name : root", kNoBoolean, kNoComponents, kCloseFailed, kNoComponents,
        kNoBoolean, kNoComponents},
       {"The add-in's error handler recorded 6 records in its system log run.syslog, by code:",
        "Code 4103: 4 records, 1 that something went wrong, 3 no failure.",
        std::string("Error reported by the add-in: ") + kCloseFailed + " (1 record): something went wrong.",
        std::string("Recorded by the add-in, no failure: ") + kNoComponents +
            " (3 records): an occurrence's document has no component occurrences.",
        "Code 6004: 2 records, all that something went wrong.",
        std::string("Error reported by the add-in: ") + kNoBoolean + " (2 records): something went wrong.",
        "Of the add-in's error records, 3 mean that something went wrong."}},
      {"no failure at all",
       {kProcessMade},
       {"The add-in's error handler recorded 1 record in its system log run.syslog, by code:",
        "Code 6003: 1 record, no failure.",
        std::string("Recorded by the add-in, no failure: ") + kProcessMade +
            " (1 record): no process state yet: it was made at its first use.",
        "None of the add-in's error records means that something went wrong."}},
      // The same code and argument in another context is no case of none found.
      {"another context",
       {"RQ3CAACmdSaveUtility::manageWorkSpace: 4103 - Error : Call failed : getComponents"},
       {"The add-in's error handler recorded 1 record in its system log run.syslog, by code:",
        "Code 4103: 1 record, that something went wrong.",
        "Error reported by the add-in: RQ3CAACmdSaveUtility::manageWorkSpace: 4103 - Error : Call failed : "
        "getComponents (1 record): something went wrong.",
        "Of the add-in's error records, 1 means that something went wrong."}},
      // The walk of the selection's ancestors fails at the root when it found no export-as-reference.
      {"no export-as-reference above the selection",
       {kNoEarAbove},
       {"The add-in's error handler recorded 1 record in its system log run.syslog, by code:",
        "Code 4103: 1 record, no failure.",
        std::string("Recorded by the add-in, no failure: ") + kNoEarAbove +
            " (1 record): the selection lies below no export-as-reference.",
        "None of the add-in's error records means that something went wrong."}},
      {"no record", {"-------- run --------", "CATIA Version : V5R28SP2", ""}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rq3host::errorRecordsAccount("run.syslog", c.log), c.account);
  }
}

// A road's account as the host tells it: its own lines around the accounts of
// two system logs.
std::vector<std::string> roadAccount(const std::vector<std::string>& initLog,
                                     const std::vector<std::string>& commandLog) {
  std::vector<std::string> lines{
      "Command header Mav2Save started: the command RQ3CAACmdSaveExisting of "
      "RQ3CAACmdSave."};
  for (const std::string& l : rq3host::errorRecordsAccount("init.syslog", initLog)) lines.push_back(l);
  lines.push_back("File written in the temporary folder: results (5 bytes)");
  for (const std::string& l : rq3host::errorRecordsAccount("save.syslog", commandLog)) lines.push_back(l);
  lines.push_back("Outcome: nothing was done.");
  return lines;
}

// The records that mean no failure are one count line at the end, the others
// are told in full; a road passes only when each of those is one its file
// names as expected, and an expected one is told with its reason.
TEST(HostErrorRecordsTest, TheUserReadsTheFailuresInFullTheOthersCountedAndTheRoadWeighsThem) {
  const std::string failed =
      std::string("Error reported by the add-in: ") + kCloseFailed + " (1 record): something went wrong.";
  const struct {
    const char* what;
    std::vector<std::string> initLog, commandLog;
    std::vector<rq3host::ExpectedRecord> expected;
    std::vector<std::string> told;
    std::vector<std::string> unexpected;
  } cases[] = {
      {"no failure in two logs: one count line for the road",
       {kProcessMade},
       {kNoComponents, kNoComponents, kNoEarAbove},
       {},
       {"Command header Mav2Save started: the command RQ3CAACmdSaveExisting of RQ3CAACmdSave.",
        "File written in the temporary folder: results (5 bytes)", "Outcome: nothing was done.",
        "The add-in's error handler wrote 4 records that mean no failure (each one is told in host-output)."},
       {}},
      {"a failure the road does not expect",
       {kProcessMade},
       {kNoComponents, kCloseFailed},
       {{kNoActiveShape, "every instance shows its default shape"}},
       {"Command header Mav2Save started: the command RQ3CAACmdSaveExisting of RQ3CAACmdSave.",
        "File written in the temporary folder: results (5 bytes)", failed, "Outcome: nothing was done.",
        "The add-in's error handler wrote 2 records that mean no failure (each one is told in host-output)."},
       {std::string(kCloseFailed) + " (1 record)"}},
      {"an expected failure beside one that is not",
       {kNoActiveShape, kNoActiveShape},
       {kCloseFailed},
       {{kNoActiveShape, "every instance shows its default shape"}},
       {"Command header Mav2Save started: the command RQ3CAACmdSaveExisting of RQ3CAACmdSave.",
        std::string("Error reported by the add-in: ") + kNoActiveShape +
            " (2 records), as the road expects: every instance shows its default shape.",
        "File written in the temporary folder: results (5 bytes)", failed, "Outcome: nothing was done."},
       {std::string(kCloseFailed) + " (1 record)"}},
      {"no record at all",
       {},
       {},
       {},
       {"Command header Mav2Save started: the command RQ3CAACmdSaveExisting of RQ3CAACmdSave.",
        "File written in the temporary folder: results (5 bytes)", "Outcome: nothing was done."},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rq3host::ErrorRecordsTeller teller(c.expected, "host-output");
    std::vector<std::string> told;
    for (const std::string& line : roadAccount(c.initLog, c.commandLog))
      for (const std::string& t : teller.tell(line)) told.push_back(t);
    for (const std::string& t : teller.end()) told.push_back(t);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(teller.unexpected(), c.unexpected);
  }
}

// A road's file names an expected record with the reason the add-in writes it.
TEST(HostErrorRecordsTest, AnExpectedRecordNeedsItsReason) {
  const struct {
    const char* line;
    bool valid;
    const char* record;
    const char* reason;
  } cases[] = {
      {"VekDMToXML::writeActiveShape: 2101 - Error : List missing : p_vec_active_shape -- every instance "
       "shows its default shape",
       true, kNoActiveShape, "every instance shows its default shape"},
      {"  VekDMToXML::writeActiveShape: 2101 - Error : List missing : p_vec_active_shape   --   why  ", true,
       kNoActiveShape, "why"},
      {"VekDMToXML::writeActiveShape: 2101 - Error : List missing : p_vec_active_shape", false, "", ""},
      {"VekDMToXML::writeActiveShape: 2101 - Error : List missing : p_vec_active_shape --  ", false, "", ""},
      {" -- every instance shows its default shape", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    rq3host::ExpectedRecord expected;
    std::string why;
    EXPECT_EQ(rq3host::expectedRecordOf(c.line, expected, why), c.valid);
    if (c.valid) {
      EXPECT_EQ(expected.record, c.record);
      EXPECT_EQ(expected.reason, c.reason);
    } else {
      EXPECT_FALSE(why.empty());
    }
  }
}

// The program the scripts call: the account on its input, told as the user
// reads it on its output, the verdict in its exit code.
class ErrorRecordsProgramTest : public rq3test::TempDirTest {};

TEST_F(ErrorRecordsProgramTest, ItTellsTheAccountAndGivesTheVerdictInItsExitCode) {
  std::string account;
  for (const std::string& line : roadAccount({kProcessMade}, {kNoActiveShape})) account += line + "\n";
  rq3test::writeFile(path("host-output"), account);
  rq3test::writeFile(path("expected"), std::string("\n") + kNoActiveShape +
                                           " -- every instance shows its "
                                           "default shape\n");
  rq3test::writeFile(path("unexplained"), std::string(kNoActiveShape) + "\n");
  const struct {
    const char* arguments;
    int exit;
    const char* said;
  } cases[] = {
      {"", 1, "List missing : p_vec_active_shape (1 record): something went wrong."},
      {"--expected expected --account out/demo/Mav2Save/host-output", 0,
       "(1 record), as the road expects: every instance shows its default shape."},
      {"--account out/demo/Mav2Save/host-output", 1,
       "1 record that means no failure (each one is told in out/demo/Mav2Save/host-output)"},
      {"--expected unexplained", 2, "p_vec_active_shape\" is not valid: no \" -- \" between the record"},
      {"--expected missing", 2, "the expected records missing cannot be read"},
      {"--expected", 2, "--expected needs a value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string command =
        "cd " + dir() + " && " + RQ3_ERROR_RECORDS_PROGRAM + " " + c.arguments + " < host-output > said 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exit);
    const std::string said = rq3test::readFile(path("said"));
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    if (c.exit != 2) {
      EXPECT_NE(said.find("Outcome: nothing was done."), std::string::npos) << said;
    }
  }
}

// The sample's PDM side gives every preference the add-in reads, and its error
// catalogue holds no empty line: the save's account tells the records the
// add-in writes where it found none as no failure, and no missing preference.
TEST_F(HostProcessTest, TheSampleSaveRecordsNoMissingPreferenceAndTellsTheNoneFoundAsNoFailure) {
  savesIntoStaging = true;
  EXPECT_EQ(runHost({"--open", "Assembly.CATDrawing", "--open", "Assembly.CATProduct", "--printer",
                     "PDFCreator", "--run", "Mav2Save", "--answer", "1", "--settle", "1000", "--limit", "40",
                     "--staging", run + "/work/files"}),
            0)
      << said;
  expectSaid({"Outcome: the Save Manager was shown and closed; the save went on after it.",
              "The add-in's error handler recorded ",
              std::string("Recorded by the add-in, no failure: ") + kNoComponents + " ("});
  expectNotSaid(
      {"EMHManager::readLine", ": 6004 - ", std::string("Error reported by the add-in: ") + kNoComponents});
}

}  // namespace
