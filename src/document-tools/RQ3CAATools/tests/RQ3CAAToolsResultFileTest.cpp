/*
 * Checks how RQ3CAAToolsCommon reads and writes "results", a small text file whose first line
 * gives a status such as ":ok" or ":cancel" and whose second may name the client. The tests put
 * the file in the temporary directory, or let createResultFile do it, then compare what the
 * readers return with the text, and look for failures in the journal or the system log. The
 * fixture starts the managers in a fixed order, since the directory is known only after ENVManager
 * has loaded a command. Two further tests cover the check of TMP and TEMP and the session
 * identifier.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATHostStandIn.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CoreServicesTest.h"
#include "RQ3Installation.h"
#include "WinError.h"
#include "WinPath.h"

namespace {

class RQ3CAAToolsResultFileTest : public rq3test::CoreServicesTest {
 protected:
  void SetUp() override {
    rq3test::CoreServicesTest::SetUp();
    _install = std::make_unique<rq3test::Installation>(dir());
    // The tests look for these texts with %1 filled in: 11181 with TMP reads "The directory of TMP
    // does not exist".
    _install->message("RQ3CAAIHMMessageDialog", "11181", "The directory of %1 does not exist")
        .errorCode(9003, "ER", "Failed call : %1")
        .build();
    cathost::HostBuilder().build();
    EMHManager::getInstance();
    ENVManager::createInstance();
    // The start-up of a command that needs no companion names the temporary directory.
    RQ3CAAEnvConfig::getInstance()->init();
    PROCManager::createInstance()->setCommand(66);
    // A fatal failure here keeps the test body from running, which would otherwise build its paths
    // on a missing directory.
    ASSERT_EQ(ENVManager::getInstance()->load(66, -2, 1), S_OK);
    ASSERT_FALSE(ENVManager::getInstance()->getTempDirectory().IsNull());
    JNLManager::getInstance()->open(0, "YES", "win_b64", "test", "V5R28SP2", false);
  }
  void TearDown() override {
    // The reverse order of SetUp: the singletons go while the host and the installation they were
    // started on still exist.
    destroySingletons();
    cathost::removeHost();
    _install.reset();
    rq3test::CoreServicesTest::TearDown();
  }
  // The result file of the temporary directory the manager names.
  std::string results() const {
    // No separator is added, so the directory's name has to end with one.
    return win::hostPath((ENVManager::getInstance()->getTempDirectory() + "results").CastToCharPtr());
  }
  std::string journal() const {
    // The records after the last message wait in the journal: written and
    // flushed as at the process's end.
    JNLManager::getInstance()->writeWaitingRecords();
    // A null argument flushes every open output stream, so the journal's own stream need not be
    // reached.
    std::fflush(nullptr);
    return rq3test::readFile(win::hostPath(JNLManager::getInstance()->get_xml_file_path().CastToCharPtr()));
  }
  static std::vector<std::string> strings(const TYPVectorCATUnicodeString& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.size(); ++i) out.push_back(list[i].CastToCharPtr());
    return out;
  }

 private:
  std::unique_ptr<rq3test::Installation> _install;
};

TEST_F(RQ3CAAToolsResultFileTest, WhatTheFirstLinesSay) {
  struct Case {
    const char* text;
    int status;                      // getResultStatus: letter case counts
    // S_OK says that a first line was read, not that it is good: "error 12" gives S_OK with ok
    // false, an empty first line E_FAIL.
    HRESULT clientRc;                // readResultFileAndGetClient
    // The client is hosted only if the status is ok and QV is the very next line: ":cancel"
    // followed by QV is not, nor is ":ok" with an empty line before QV.
    bool ok, hosted;                 // letter case aside
    // The text after the last line end counts as a line: ":ok\r\nQV\r\n" gives "QV" and "", while
    // ":ok" without a line end gives nothing.
    std::vector<std::string> lines;  // getResultInfo's further lines
  };
  const Case cases[] = {
      {":ok\r\nQV\r\n", 0, S_OK, true, true, {"QV", ""}},
      {":OK\r\nqv\r\n", -1, S_OK, true, true, {"qv", ""}},
      {":ok\r\nSmarTeam\r\n", 0, S_OK, true, false, {"SmarTeam", ""}},
      {":ok", 0, S_OK, true, false, {}},
      {":ok\n\nQV\n", 0, S_OK, true, false, {"", "QV", ""}},
      {":user_cancel\r\n", 1, S_OK, false, false, {""}},
      {":cancel\r\nQV\r\n", 1, S_OK, false, false, {"QV", ""}},
      {"error 12\r\n", -1, S_OK, false, false, {""}},
      {"\r\n:ok\r\n", -1, E_FAIL, false, false, {":ok", ""}},
      {"", -1, E_FAIL, false, false, {}},
      {":ok\r\nline 2\r\nline 3\r\n", 0, S_OK, true, false, {"line 2", "line 3", ""}},
  };
  RQ3CAAToolsCommon tools;
  for (const Case& c : cases) {
    rq3test::writeFile(results(), c.text);
    EXPECT_EQ(tools.getResultStatus(), c.status) << c.text;
    // Neither flag starts at zero, so one left unwritten would read as true and fail the cases
    // that expect false.
    unsigned char ok = 7, hosted = 7;
    EXPECT_EQ(tools.readResultFileAndGetClient(ok, hosted), c.clientRc) << c.text;
    EXPECT_EQ(ok != 0, c.ok) << c.text;
    EXPECT_EQ(hosted != 0, c.hosted) << c.text;
    EnumResultStatus status = RESULT_STATUS_OK;
    TYPVectorCATUnicodeString lines;
    // Even an empty file gives S_OK here and tells the error through status; a file that does not
    // exist gives E_FAIL.
    EXPECT_EQ(tools.getResultInfo(status, lines), S_OK) << c.text;
    EXPECT_EQ(status, c.status) << c.text;
    EXPECT_EQ(strings(lines), c.lines) << c.text;
  }
  const std::string j = journal();
  EXPECT_NE(j.find("Current client is hosted quillview"), std::string::npos);
  EXPECT_NE(j.find("ERROR while reading result file"), std::string::npos);
}

TEST_F(RQ3CAAToolsResultFileTest, NoResultFile) {
  RQ3CAAToolsCommon tools;
  EXPECT_EQ(tools.getResultStatus(), RESULT_STATUS_ERROR);
  unsigned char ok = 1, hosted = 1;
  EXPECT_EQ(tools.readResultFileAndGetClient(ok, hosted), E_FAIL);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(hosted);
  EnumResultStatus status = RESULT_STATUS_OK;
  TYPVectorCATUnicodeString lines;
  // An entry from before must be gone even though the call fails.
  lines.push_back("old");
  EXPECT_EQ(tools.getResultInfo(status, lines), E_FAIL);
  EXPECT_EQ(status, RESULT_STATUS_ERROR);
  EXPECT_EQ(lines.size(), 0);
  EXPECT_NE(journal().find("Unable to open result file"), std::string::npos);
}

TEST_F(RQ3CAAToolsResultFileTest, TheSystemWritesItsOwnCancel) {
  // Longer than the text that replaces it, so any remainder of the old content would show in the
  // comparison.
  rq3test::writeFile(results(), ":ok\r\nQV\r\nmore\r\n");
  EXPECT_EQ(RQ3CAAToolsCommon::createResultFile(":cancel"), S_OK);
  EXPECT_EQ(rq3test::readFile(results()), ":cancel\r\n") << "replaced, as the companion reads it";
  RQ3CAAToolsCommon tools;
  EXPECT_EQ(tools.getResultStatus(), RESULT_STATUS_CANCELLED);
  EXPECT_EQ(RQ3CAAToolsCommon::createResultFile(":user_cancel"), S_OK);
  EXPECT_EQ(tools.getResultStatus(), RESULT_STATUS_CANCELLED);
}

TEST_F(RQ3CAAToolsResultFileTest, AResultFileThatCannotBeWrittenWholeIsAFailureAndKeepsTheOldOne) {
  const std::string folder = results().substr(0, results().size() - std::string("results").size());
  // Lists every entry whose name begins with "results", so a working file named after the target
  // and left behind would be found.
  auto namesBeside = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename();
      if (name.find("results") == 0) names.push_back(name);
    }
    return names;
  };
  rq3test::writeFile(results(), ":ok\r\nQV\r\n");
  {
    // The disk fills up: the line cannot be written whole.
    rq3test::ScopedFileSizeLimit full(1 << 20);
    // The limit is 1 << 20 = 1,048,576 bytes and the text has 2 << 20 = 2,097,152 characters. The
    // limit ends with this block, before the files are examined.
    EXPECT_EQ(RQ3CAAToolsCommon::createResultFile(CATUnicodeString(std::string(2 << 20, 'c').c_str())),
              E_FAIL);
  }
  EXPECT_EQ(rq3test::readFile(results()), ":ok\r\nQV\r\n");
  EXPECT_EQ(namesBeside(), std::vector<std::string>{"results"}) << "nothing left beside it";
  const std::string record = "RQ3CAAToolsCommon::createResultFile: 9003 - Error : Failed call : ";
  std::string log = systemLog();
  const size_t write = log.find(record);
  ASSERT_NE(write, std::string::npos) << log;
  // Output is buffered, so the limit may be met in fprintf or only when fclose writes out the
  // rest. Both names are accepted.
  EXPECT_TRUE(log.compare(write + record.size(), 7, "fprintf") == 0 ||
              log.compare(write + record.size(), 6, "fclose") == 0)
      << log.substr(write);

  // "results" is a folder: it cannot be replaced.
  std::filesystem::remove(results());
  std::filesystem::create_directory(results());
  // The new text is written beside the target and then moved over it, so this failure comes at the
  // move and the working file has to be removed again.
  EXPECT_EQ(RQ3CAAToolsCommon::createResultFile(":cancel"), E_FAIL);
  EXPECT_EQ(namesBeside(), std::vector<std::string>{"results"});
  EXPECT_NE(systemLog().find(record + "MoveFileExA"), std::string::npos);

  // The temporary directory cannot be made (a file stands in its place): nothing can be opened.
  std::filesystem::remove_all(folder);
  // The trailing separator is cut off, so that a plain file can take the directory's name.
  rq3test::writeFile(folder.substr(0, folder.size() - 1), "not a folder");
  EXPECT_EQ(RQ3CAAToolsCommon::createResultFile(":cancel"), E_FAIL);
}

TEST_F(RQ3CAAToolsResultFileTest, TheTemporaryDirectoriesMustExist) {
  EXPECT_TRUE(RQ3CAAToolsCommon::checkTempDirectories());
  EXPECT_TRUE(catdialog::notifies().empty());

  env().unset("TMP");
  EXPECT_FALSE(RQ3CAAToolsCommon::checkTempDirectories());
  // TMP is still unset, so both are bad now. This call adds a single message, about TEMP: the
  // check stops at the first directory it misses.
  env().set("TEMP", path("missing"));
  EXPECT_FALSE(RQ3CAAToolsCommon::checkTempDirectories());
  const auto shown = catdialog::notifies();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].message, "The directory of TMP does not exist");
  EXPECT_EQ(shown[1].message, "The directory of TEMP does not exist") << "TEMP is checked first";
}

TEST_F(RQ3CAAToolsResultFileTest, OneSessionIdentifierPerProcess) {
  RQ3CAAToolsCommon tools;
  const CATUnicodeString first = tools.getCATIA_UUID();
  EXPECT_FALSE(first.IsNull());
  // Asked of a second object, so the identifier cannot belong to the first one alone.
  EXPECT_EQ(RQ3CAAToolsCommon().getCATIA_UUID(), first);
  EXPECT_NE(journal().find(std::string("CATIA session UUID = [") + first.CastToCharPtr() + "]"),
            std::string::npos);
}

}  // namespace
