// The host's account of the add-in's error records: grouped by code with their
// count, a record written where the add-in found none told apart from one that
// means something went wrong; and the sample's save, whose account holds no
// record of a missing preference and no failure beyond the one it has.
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
      {"no record", {"-------- run --------", "CATIA Version : V5R28SP2", ""}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rq3host::errorRecordsAccount("run.syslog", c.log), c.account);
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
