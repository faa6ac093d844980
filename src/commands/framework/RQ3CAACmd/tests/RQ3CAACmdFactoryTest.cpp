// The command worker base: the start of a process, the host options, the
// staging directory, the command headers per window, the windows' names and
// the installation's scripts.
#include <string>
#include <vector>

#include "CATCommandHeader.h"
#include "CATDocument.h"
#include "CATFrameStandIn.h"
#include "CATFrmLayout.h"
#include "CATModelStandIn.h"
#include "CATScriptUtilities.h"
#include "CATSettingsStandIn.h"
#include "CMDTestWorld.h"
#include "RQ3CAACmdFactory.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "TYPMapCATUnicodeStringPVoid.h"

namespace {

class TestWorker : public RQ3CAACmdFactory {
 public:
  using RQ3CAACmdFactory::catiaOptions;
  using RQ3CAACmdFactory::initCatiaOptions;
};

class RQ3CAACmdFactoryTest : public CMDTestWorld {
 protected:
  void SetUp() override {
    CMDTestWorld::SetUp();
    catsettings::setFolder(dir() + "/settings");
  }

  // The identifiers greyed in a window, as the map holds them.
  static std::vector<std::string> greyedIn(TYPMapCATUnicodeStringPVoid& map, const std::string& window) {
    std::vector<std::string> out;
    auto* list =
        static_cast<CATListValCATUnicodeString*>(map.find(window.c_str(), "CATValListCATUnicodeString"));
    for (int i = 1; list && i <= list->Size(); ++i) out.push_back((*list)[i].ConvertToUTF8());
    return out;
  }
  static std::vector<std::string> unavailableHeaders() {
    std::vector<std::string> out;
    for (int i = 1; i <= CATCommandHeader::GetHeaderCount(0); ++i)
      if (!CATCommandHeader::GetHeaderFromList(i)->IsAvailable())
        out.push_back(CATCommandHeader::GetHeaderFromList(i)->GetID().str());
    return out;
  }
};

TEST_F(RQ3CAACmdFactoryTest, TheStartOfAProcessClearsMessagesAndDeletesTheOldResults) {
  struct Case {
    const char* name;
    int command;
    bool stateDetails;
    bool resultsKept;
    bool backupKept;
  };
  const Case cases[] = {
      {"save", 5, false, true, false},
      {"state details", 36, true, false, false},
      {"final load", 79, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    beginRun(c.command);
    if (c.stateDetails) PROCManager::getInstance()->setProcessStateDetailsFactory();
    rq3test::writeFile(temp("results"), ":ok\r\n");
    rq3test::writeFile(temp("backupList"), "a\r\n");
    RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(11201, "left over", true);
    TestWorker worker;
    EXPECT_EQ(worker.initiateProcess(), S_OK);
    EXPECT_FALSE(RQ3CAAIHMMessageDialog::hasDynamicMessage(11201));
    EXPECT_EQ(rq3test::fileExists(temp("results")), c.resultsKept);
    EXPECT_EQ(rq3test::fileExists(temp("backupList")), c.backupKept);
    EXPECT_EQ(worker.releaseProcess(), S_OK);
    endRun();
  }
}

TEST_F(RQ3CAACmdFactoryTest, TheHostOptionsComeFromTheSettingRepositories) {
  beginRun(5);
  catsettings::Builder("CATIAV5Cache")
      .intValue("CacheActivation", 1)
      .intValue("TimeStamp", 1)
      .intValue("TSFMT", 0)
      .build();
  catsettings::Builder("DocEnv").intValue("La_case_de_kip", 2).build();
  catsettings::Builder("Publish")
      .shortValue("SaveInOneFile", 1)
      .shortValue("PutCurrentImageAtBeginning", 1)
      .build();
  catsettings::Builder("CATElfStorageSettings").chars("ComputationClearMode", {1}).build();
  catsettings::Builder("ProductStructure").intValue("IdentType", 1).build();
  TestWorker worker;
  EXPECT_EQ(worker.initCatiaOptions(), S_OK);
  const auto& o = worker.catiaOptions();
  EXPECT_EQ(o.cacheActivated, 1);
  EXPECT_EQ(o.checkTimeStamp, 1);
  EXPECT_EQ(o.gmtTimeStamp, 0);
  EXPECT_EQ(o.upperCase, 1);
  EXPECT_EQ(o.saveAllSheetsInOneFile, 1);
  EXPECT_EQ(o.putCurrentImageAtBeginning, 1);
  EXPECT_EQ(o.computationClearing, 1);
  EXPECT_EQ(ENVManager::getInstance()->get_catia_pn_manual_input(), 1);

  // Without the cache its time-stamp settings count for nothing; "Publish" starts again from false.
  catsettings::Builder("CATIAV5Cache").intValue("CacheActivation", 0).intValue("TimeStamp", 1).build();
  catsettings::Builder("Publish").shortValue("SaveInOneFile", 0).build();
  TestWorker other;
  EXPECT_EQ(other.initCatiaOptions(), S_OK);
  EXPECT_EQ(other.catiaOptions().cacheActivated, 0);
  EXPECT_EQ(other.catiaOptions().checkTimeStamp, 0);
  EXPECT_EQ(other.catiaOptions().saveAllSheetsInOneFile, 0);
  EXPECT_EQ(other.catiaOptions().putCurrentImageAtBeginning, 0);
}

TEST_F(RQ3CAACmdFactoryTest, TheUpperCaseFlagFollowsLaCaseDeKip) {
  beginRun(5);
  struct Case {
    const char* name;
    int value;  // -1: absent, -2: present but unreadable
    unsigned char before;
    unsigned char after;
  };
  const Case cases[] = {
      {"2 is upper case", 2, 0, 1},
      {"1 is not", 1, 1, 0},
      {"0 is not", 0, 1, 0},
      {"absent is not", -1, 1, 0},
      {"unreadable keeps it on", -2, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorker worker;
    // The flag as an earlier reading left it.
    catsettings::Builder("DocEnv").intValue("La_case_de_kip", c.before ? 2 : 1).build();
    worker.initCatiaOptions();
    ASSERT_EQ(worker.catiaOptions().upperCase, c.before);
    catsettings::Builder docEnv("DocEnv");
    if (c.value >= 0) docEnv.intValue("La_case_de_kip", c.value);
    if (c.value == -2) docEnv.intValue("La_case_de_kip", 2).unreadable("La_case_de_kip");
    docEnv.build();
    worker.initCatiaOptions();
    EXPECT_EQ(worker.catiaOptions().upperCase, c.after);
  }
}

TEST_F(RQ3CAACmdFactoryTest, TheStagingDirectoryOfACatalogIsTheCatalogDirectory) {
  catmodel::SessionBuilder b(dir() + "/docs");
  auto& part = b.part("Bracket.CATPart");
  auto& catalog = b.document("Parts.catalog", "catalog");
  b.build();
  struct Case {
    const char* name;
    int command;
    bool ofCatalog;
    const char* staging;  // below the installation's work folder
  };
  const Case cases[] = {
      {"a part while saving as", 6, false, "files"},
      {"a catalog while saving as", 6, true, "catalog"},
      {"a catalog in the BRR save", 13, true, "files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    beginRun(c.command);
    TestWorker worker;
    EXPECT_EQ(worker.setProcessStagingPath(b.document(c.ofCatalog ? catalog : part)), S_OK);
    EXPECT_NE(xmlJournal().find("Set VekSession staging path with [" + dir() + "/work/" + c.staging),
              std::string::npos)
        << xmlJournal();
    endRun();
  }
  beginRun(6);
  EXPECT_EQ(TestWorker().setProcessStagingPath(nullptr), E_FAIL);
  EXPECT_TRUE(shown().empty());
}

TEST_F(RQ3CAACmdFactoryTest, ACatalogDirectoryThatCannotBeMadeFailsButTheStagingIsSetAnyway) {
  catmodel::SessionBuilder b(dir() + "/docs");
  auto& catalog = b.document("Parts.catalog", "catalog");
  b.build();
  beginRun(6);
  // A file stands where the catalog directory should be.
  rq3test::writeFile(dir() + "/blocked", "");
  ENVManagerTestPeer::text("Klix_catalog_dir", dir() + "/blocked/catalog");
  TestWorker worker;
  EXPECT_EQ(worker.setProcessStagingPath(b.document(catalog)), E_FAIL);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("Key Klix_catalog_dir is missing"), std::string::npos);
  EXPECT_NE(xmlJournal().find("Set VekSession staging path with ["), std::string::npos);
}

TEST_F(RQ3CAACmdFactoryTest, HeadersAreGreyedOncePerWindowAndGivenBack) {
  cathost::HostBuilder()
      .commandHeaders({"NewWindow", "FileSave", "Mav2Save", "MarketSolutions", "ReframeOnHSO",
                       "Mav2ReturnToCATIA", "CATAfrReframeOnPSOHdr", "UnstackWorkbench", "Mav2Load"})
      .build();
  catmodel::SessionBuilder b(dir() + "/docs");
  b.part("Bracket.CATPart");
  b.part("Nut.CATPart");
  b.build();
  CATFrmWindow* bracket = catframe::openDocumentWindow(b.folder() + "/Bracket.CATPart");
  CATFrmWindow* nut = catframe::openDocumentWindow(b.folder() + "/Nut.CATPart");
  ASSERT_NE(bracket, nullptr);
  ASSERT_NE(nut, nullptr);
  CATCommandHeader* newWindow = nullptr;
  CATAfrGetCommandHeader("NewWindow", newWindow);
  newWindow->BecomeUnavailable();  // unavailable before the save

  beginRun(5);
  TestWorker worker;
  TYPMapCATUnicodeStringPVoid map("MAP_OF_DESABLED_CATIA_COMMANDS");
  catframe::userActivates(bracket);
  EXPECT_EQ(worker.unavailableCatiaCommands(map, "Mav2Save", 1), S_OK);
  EXPECT_EQ(greyedIn(map, "Bracket.CATPart"), (std::vector<std::string>{"FileSave", "Mav2Load"}));
  EXPECT_EQ(unavailableHeaders(), (std::vector<std::string>{"NewWindow", "FileSave", "Mav2Load"}));

  // Greyed already: nothing changes, even without the own header kept.
  EXPECT_EQ(worker.unavailableCatiaCommands(map, "Mav2Save", 0), S_OK);
  EXPECT_EQ(greyedIn(map, "Bracket.CATPart"), (std::vector<std::string>{"FileSave", "Mav2Load"}));
  EXPECT_EQ(map.size(), 1);

  // Another window: the save's own header goes there.
  catframe::userActivates(nut);
  worker.unavailableCatiaCommands(map, "Mav2Save", 0);
  EXPECT_EQ(greyedIn(map, "Nut.CATPart"), std::vector<std::string>{"Mav2Save"});

  EXPECT_EQ(worker.availableCatiaCommands(&map), S_OK);
  EXPECT_EQ(unavailableHeaders(), std::vector<std::string>{"NewWindow"});
  EXPECT_EQ(map.size(), 0);

  // Without layout nothing is greyed, and giving back fails.
  cathost::HostBuilder().withoutFrame().build();
  EXPECT_EQ(worker.unavailableCatiaCommands(map, "Mav2Save", 0), S_OK);
  EXPECT_EQ(map.size(), 0);
  EXPECT_EQ(worker.availableCatiaCommands(&map), E_FAIL);
}

TEST_F(RQ3CAACmdFactoryTest, WindowsTakeTheirFilesNamesAndACatalogIsRedrawnDuringSaveAs) {
  catmodel::SessionBuilder b(dir() + "/docs");
  b.part("Bracket.CATPart");
  auto& catalog = b.document("Parts.catalog", "catalog");
  b.build();
  CATFrmWindow* part = catframe::openDocumentWindow(b.folder() + "/Bracket.CATPart");
  CATFrmWindow* parts = catframe::openDocumentWindow(b.folder() + "/Parts.catalog");
  ASSERT_NE(parts, nullptr);
  part->SetBaseName("Bracket.CATPart:1");
  parts->SetBaseName("old");

  beginRun(5);
  EXPECT_EQ(TestWorker().refreshCATIAWindow(), S_OK);
  EXPECT_EQ(part->GetBaseName().ConvertToUTF8(), "Bracket.CATPart");
  EXPECT_EQ(parts->GetBaseName().ConvertToUTF8(), "Parts.catalog");
  EXPECT_TRUE(catmodel::events("redraw").empty());
  endRun();

  beginRun(6);
  parts->SetBaseName("old");
  EXPECT_EQ(TestWorker().refreshCATIAWindow(), S_OK);
  ASSERT_EQ(catmodel::events("redraw").size(), 1u);
  EXPECT_EQ(catmodel::events("redraw")[0].document, b.folder() + "/Parts.catalog");

  // A tree that cannot be redrawn is reported; the window is renamed all the same.
  catmodel::refuseInterface(b.document(catalog), "CATInit");
  parts->SetBaseName("old");
  EXPECT_EQ(TestWorker().refreshCATIAWindow(), S_OK);
  EXPECT_EQ(parts->GetBaseName().ConvertToUTF8(), "Parts.catalog");
  EXPECT_EQ(catmodel::events("redraw").size(), 1u);
  EXPECT_NE(xmlJournal().find("redrawCatalogDocumentSpecTree"), std::string::npos);

  cathost::HostBuilder().withoutFrame().build();
  EXPECT_EQ(TestWorker().refreshCATIAWindow(), E_FAIL);
}

TEST_F(RQ3CAACmdFactoryTest, AnInstallationScriptRunsOnlyWhenItIsThere) {
  beginRun(5);
  rq3test::writeFile(install().path("custom_CATScript/EntryPointBeforeSaveProcesses.CATScript"), "");
  catmodel::registerScript("EntryPointBeforeSaveProcesses.CATScript",
                           [](const catmodel::ScriptCall&, CATVariant&) { return HRESULT(S_FALSE); });
  CATVariant arguments[1];
  CATScriptUtilities::BuildVariant("Bracket.CATPart", arguments[0]);
  TestWorker worker;
  EXPECT_EQ(worker.startCATScriptSubProcess("custom_CATScript", "EntryPointBeforeSaveProcesses.CATScript",
                                            arguments, 1),
            S_FALSE);
  EXPECT_EQ(worker.startCATScriptSubProcess("custom_CATScript", "EntryPointAfterSaveProcesses.CATScript",
                                            nullptr, 0),
            E_FAIL);
  auto runs = catmodel::scriptsRun();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(rq3test::readFile(win::hostPath(runs[0].library)).size(), 0u);  // a folder: nothing to read
  EXPECT_EQ(win::hostPath(runs[0].library), install().path("custom_CATScript"));
  EXPECT_EQ(runs[0].function, "CATMain");
  EXPECT_EQ(runs[0].arguments, std::vector<std::string>{"Bracket.CATPart"});
  EXPECT_NE(xmlJournal().find("Executing CATScript macro : EntryPointBeforeSaveProcesses.CATScript ... 100"),
            std::string::npos);
  VariantClear(&arguments[0]);

  // Without installation directory nothing runs, and that is no failure.
  endRun();
  env().unset("KLIXV5_DIR");
  ASSERT_EQ(RQ3CAACmdBaseCommand::init(), S_OK);
  EXPECT_EQ(TestWorker().startCATScriptSubProcess("custom_CATScript",
                                                  "EntryPointBeforeSaveProcesses.CATScript", nullptr, 0),
            S_OK);
  EXPECT_EQ(catmodel::scriptsRun().size(), 1u);
}

}  // namespace
