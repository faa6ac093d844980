// The create-all-spreadsheets worker against the stand-in companion: the
// open documents described and handed over when they lie in the import
// directory; a document outside it, also one whose path merely holds the
// directory's name, stops the run (message 11156) and sends nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "RQ3CAACmdCreateAllSpreadSheetsFactory.h"
#include "RQ3PdmStatesTest.h"
#include "RQ3TestSupport.h"
#include "UTILLog.h"

namespace {

using Words = std::vector<std::string>;

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// Where the import directory is, against the session's folder "<dir>/cad".
struct ImportCase {
  const char* name;
  std::string (*directory)(const std::string& dir);
  HRESULT result;
};

const ImportCase kCases[] = {
    {"TheDocumentsOwnFolder", [](const std::string& d) { return d + "/cad"; }, S_OK},
    {"WrittenInOtherLetterCase", [](const std::string& d) { return upper(d + "/cad"); }, S_OK},
    {"TheFolderAboveWithATrailingSeparator", [](const std::string& d) { return d + "/"; }, S_OK},
    {"AnotherFolder", [](const std::string& d) { return d + "/elsewhere"; }, E_FAIL},
    // "<dir>/cad/Top.CATProduct" holds "<dir>/ca" without lying in it.
    {"AFolderWhoseNameThePathMerelyHolds", [](const std::string& d) { return d + "/ca"; }, E_FAIL},
};

class RQ3CAACmdCreateAllSpreadSheetsTest : public rq3test::PdmStatesTest,
                                           public ::testing::WithParamInterface<ImportCase> {
 protected:
  void prepareInstallation(rq3test::Installation& install) override {
    PdmStatesTest::prepareInstallation(install);
    install.message("RQ3CAAIHMMessageDialog", "11156", "Some documents are not in the import directory.")
        .var("Klix_import_dir", GetParam().directory(dir()));
  }
  void SetUp() override {
    PdmStatesTest::SetUp();
    buildAssembly();
  }
  // The scripting object's run: the configuration of command 12 loaded, the
  // worker run; its result.
  HRESULT run() {
    companionHoldsTheLock();
    EXPECT_EQ(load(12), S_OK);
    UTILLog::initLogFileName(tempFile("process.log").c_str());
    RQ3CAACmdCreateAllSpreadSheetsFactory worker;
    const HRESULT rc = worker.startCreateSpreadSheetsProcess(12);
    UTILLog::closeLogFile();
    endRun();
    return rc;
  }
};

TEST_P(RQ3CAACmdCreateAllSpreadSheetsTest, OnlyDocumentsBelowTheImportDirectoryAreHandedOver) {
  EXPECT_EQ(run(), GetParam().result) << systemLog();
  const Words descriptions = states().descriptions(companion::PdmStates::kSpreadsheets);
  if (GetParam().result == S_OK) {
    ASSERT_EQ(descriptions.size(), 1u);
    for (const char* file : {"Top.CATProduct", "Bracket.CATPart", "Bolt.CATPart"})
      EXPECT_NE(descriptions.back().find(file), std::string::npos) << file;
  } else {
    EXPECT_TRUE(descriptions.empty());
    // An import is silent: what lay outside and the message go to the process log.
    const std::string log = rq3test::readFile(tempFile("process.log"));
    EXPECT_NE(log.find("List of missing files:"), std::string::npos) << log;
    EXPECT_NE(log.find(cad() + "/Top.CATProduct"), std::string::npos) << log;
    EXPECT_NE(log.find("Some documents are not in the import directory."), std::string::npos) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(ImportDirectories, RQ3CAACmdCreateAllSpreadSheetsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ImportCase>& info) { return info.param.name; });

}  // namespace
