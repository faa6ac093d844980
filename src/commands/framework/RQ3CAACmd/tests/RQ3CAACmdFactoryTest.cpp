// The command worker base: the start and end of a process with its model
// session, the host options, the staging directory, the command headers per
// window, the windows' names and the installation's scripts.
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
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekSession.h"
#include "TYPMapCATUnicodeStringPVoid.h"

namespace {

class TestWorker : public RQ3CAACmdFactory {
 public:
  using RQ3CAACmdFactory::initCatiaOptions;
  RQ3CAAVekSession* session() const { return _p_session; }
  RQ3CAAToolsSwitchMgt* switchManager() const { return _p_switch_manager; }
};

// The session's host options, in the order initCatiaOptions sets them.
struct HostOptions {
  unsigned char cache, checkTimeStamp, gmt, upperCase, oneFile, imageFirst, clearing;
  bool operator==(const HostOptions& o) const {
    return cache == o.cache && checkTimeStamp == o.checkTimeStamp && gmt == o.gmt &&
           upperCase == o.upperCase && oneFile == o.oneFile && imageFirst == o.imageFirst &&
           clearing == o.clearing;
  }
};
void PrintTo(const HostOptions& o, std::ostream* out) {
  *out << int(o.cache) << int(o.checkTimeStamp) << int(o.gmt) << int(o.upperCase) << int(o.oneFile)
       << int(o.imageFirst) << int(o.clearing);
}
HostOptions optionsOf(RQ3CAAVekSession* session) {
  HostOptions o{};
  session->getCacheActivated(o.cache);
  session->getCheckTimeStamp(o.checkTimeStamp);
  session->getGMTTimeStamp(o.gmt);
  session->getCATIAUpperCaseValue(o.upperCase);
  session->getSaveAllSheetsInOneFileValue(o.oneFile);
  session->getPutCurrentImageAtBeginning(o.imageFirst);
  session->getComputationClearing(o.clearing);
  return o;
}
// Switching is allowed: a switch of no product gets as far as the product test.
bool switchingAllowed() {
  return RQ3CAAToolsWorkModeServices::setWorkMode(nullptr, WORK_MODE_VISU) != S_FALSE;
}

class RQ3CAACmdFactoryTest : public CMDTestWorld {
 protected:
  void SetUp() override {
    CMDTestWorld::SetUp();
    // The workers run by hand, without the command that would end their run and its model session.
    mayLeave(kModelSession | kCommandRun);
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

TEST_F(RQ3CAACmdFactoryTest, AWorkerStartsAndEndsItsProcessWithAModelSession) {
  beginRun(36);
  TestWorker worker;
  ASSERT_NE(worker.session(), nullptr);
  // The operation's session, installed as the data model's, and its own switch manager.
  EXPECT_EQ(static_cast<VekSession*>(worker.session()), VekSession::getInstance());
  RQ3CAAToolsSwitchMgt* switcher = nullptr;
  worker.session()->get_SwitchManager(switcher);
  EXPECT_EQ(worker.switchManager(), switcher);
  EXPECT_NE(switcher, nullptr);
  // A second worker of the same process works on the same model.
  EXPECT_EQ(TestWorker().session(), worker.session());

  PROCManager::getInstance()->setProcessStateDetailsFactory();
  catsettings::Builder("DocEnv").intValue("La_case_de_kip", 2).build();
  EXPECT_EQ(worker.initiateProcess(), S_OK);
  unsigned char upperCase = 0;
  worker.session()->getCATIAUpperCaseValue(upperCase);
  EXPECT_EQ(upperCase, 1);

  // What the process built goes with the session.
  RQ3CAAVekSession* built = worker.session();
  auto* document = new RQ3CAAVekDocument;
  document->set_UID("C:\\cad\\Top.CATProduct");
  document->setType(DOCUMENT_TYPE_CATPRODUCT);
  built->addSessionDocument(document);
  RQ3CAAVekFile* file = nullptr;
  document->createDefaultFile("C:\\cad\\Top.CATProduct", file, 0);
  built->addSessionFile(file);
  built->setSaveManagerEnabled(1);

  EXPECT_EQ(worker.releaseProcess(), S_OK);
  EXPECT_EQ(worker.session(), nullptr);
  EXPECT_EQ(worker.switchManager(), nullptr);
  EXPECT_FALSE(PROCManager::getInstance()->manageResultFileDeletion());  // the process state is released
  EXPECT_NE(xmlJournal().find("RQ3CAACmdFactory::releaseProcess"), std::string::npos);

  // The next process gets a fresh session; ending the first worker again leaves it alone.
  TestWorker next;
  unsigned char flag = 1;
  next.session()->getSaveManagerEnabled(flag);
  EXPECT_EQ(flag, 0);
  next.session()->getManagePreAnalysisForForeignFile(flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(next.session()->getDocumentCount(), 0);
  EXPECT_EQ(worker.releaseProcess(), S_OK);
  EXPECT_EQ(next.session()->getDocumentCount(), 0);  // still there to ask
  EXPECT_EQ(next.releaseProcess(), S_OK);
}

TEST_F(RQ3CAACmdFactoryTest, TheOperationsSessionGoesOnceWithTheLastOfItsWorkers) {
  beginRun(5);
  auto* save = new TestWorker;
  RQ3CAAVekSession* session = save->session();
  ASSERT_NE(session, nullptr);
  {
    // A step's worker ends its process while the save's worker still works on the model.
    TestWorker step;
    EXPECT_EQ(step.session(), session);
    EXPECT_EQ(step.releaseProcess(), S_OK);
    EXPECT_EQ(step.session(), nullptr);
  }
  { TestWorker looked; }  // one that never ends its process only lets go
  ASSERT_EQ(VekSession::_p_session_singleton, session);
  EXPECT_EQ(save->initiateProcess(), S_OK);
  auto* document = new RQ3CAAVekDocument;
  document->set_UID("C:\\cad\\Top.CATProduct");
  session->addSessionDocument(document);
  EXPECT_EQ(session->getDocumentCount(), 1);
  EXPECT_EQ(save->releaseProcess(), S_OK);
  EXPECT_EQ(VekSession::_p_session_singleton, nullptr);
  delete save;

  // The first to end may go first; the session goes when the last one ends, also by its destructor.
  auto* first = new TestWorker;
  auto* last = new TestWorker;
  EXPECT_EQ(first->releaseProcess(), S_OK);
  delete first;
  ASSERT_NE(VekSession::_p_session_singleton, nullptr);
  EXPECT_EQ(last->session()->getDocumentCount(), 0);
  delete last;
  EXPECT_EQ(VekSession::_p_session_singleton, nullptr);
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
  EXPECT_EQ(optionsOf(worker.session()), (HostOptions{1, 1, 0, 1, 1, 1, 1}));
  EXPECT_TRUE(switchingAllowed());
  EXPECT_EQ(ENVManager::getInstance()->get_catia_pn_manual_input(), 1);
  worker.releaseProcess();

  // Without the cache its time-stamp settings count for nothing, and no work mode may be
  // switched; "Publish" starts again from false.
  catsettings::Builder("CATIAV5Cache")
      .intValue("CacheActivation", 0)
      .intValue("TimeStamp", 1)
      .intValue("TSFMT", 1)
      .build();
  catsettings::Builder("Publish").shortValue("SaveInOneFile", 0).build();
  TestWorker other;
  other.session()->setSaveAllSheetsInOneFileValue(1);  // a value the session held before
  EXPECT_EQ(other.initCatiaOptions(), S_OK);
  EXPECT_EQ(optionsOf(other.session()), (HostOptions{0, 0, 0, 1, 0, 0, 1}));
  EXPECT_FALSE(switchingAllowed());
  other.releaseProcess();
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
    unsigned char upperCase = 9;
    worker.session()->getCATIAUpperCaseValue(upperCase);
    ASSERT_EQ(upperCase, c.before);
    catsettings::Builder docEnv("DocEnv");
    if (c.value >= 0) docEnv.intValue("La_case_de_kip", c.value);
    if (c.value == -2) docEnv.intValue("La_case_de_kip", 2).unreadable("La_case_de_kip");
    docEnv.build();
    worker.initCatiaOptions();
    worker.session()->getCATIAUpperCaseValue(upperCase);
    EXPECT_EQ(upperCase, c.after);
    worker.releaseProcess();
  }
}

TEST_F(RQ3CAACmdFactoryTest, TheStagingDirectoryOfACatalogIsTheCatalogDirectory) {
  catmodel::SessionBuilder b(dir() + "/docs");
  auto& part = b.part("Bracket.CATPart");
  auto& component =
      b.part("Washer.CATPart").sideFile("<DatFileVersion>\n1\n</DatFileVersion>\n<LoadType>\nCatalogComp\n");
  auto& catalog = b.document("Parts.catalog", "catalog");
  b.build();
  struct Case {
    const char* name;
    int command;
    catmodel::DocumentSpec* document;
    const char* staging;  // below the installation's work folder
  };
  const Case cases[] = {
      {"a part while saving as", 6, &part, "files"},
      {"a catalog while saving as", 6, &catalog, "catalog"},
      {"a catalog component while saving as", 6, &component, "catalog"},
      {"a catalog in the BRR save", 13, &catalog, "files"},
      {"a catalog component in the BRR save", 13, &component, "files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    beginRun(c.command);
    TestWorker worker;
    EXPECT_EQ(worker.setProcessStagingPath(b.document(*c.document)), S_OK);
    const std::string staging = dir() + "/work/" + c.staging;
    EXPECT_NE(xmlJournal().find("Set VekSession staging path with [" + staging), std::string::npos)
        << xmlJournal();
    // The journal line tells the truth: the session holds that directory.
    EXPECT_EQ(worker.session()->getStagingPath().ConvertToUTF8().rfind(staging, 0), 0u);
    worker.releaseProcess();
    endRun();
  }
  beginRun(6);
  TestWorker worker;
  worker.session()->setStagingPath("kept");
  EXPECT_EQ(worker.setProcessStagingPath(nullptr), E_FAIL);
  EXPECT_EQ(worker.session()->getStagingPath().ConvertToUTF8(), "kept");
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
  EXPECT_EQ(worker.session()->getStagingPath().ConvertToUTF8().rfind(dir() + "/blocked/catalog", 0), 0u);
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
  // The absent script is journalled as absent, never as executed.
  EXPECT_NE(xmlJournal().find("CATScript macro : EntryPointAfterSaveProcesses.CATScript is not in "),
            std::string::npos);
  EXPECT_EQ(xmlJournal().find("Executing CATScript macro : EntryPointAfterSaveProcesses.CATScript"),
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
