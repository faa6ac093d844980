// The scripting object's process methods: a script of the installation that
// saves the sample assembly in the background through them, against the
// stand-in companion playing the PDM side, to its check-in, with the host's
// capture of its calls; a save the PDM side cancels told to the script as
// failed; the import of the sample assembly to its check-in; the highlight
// processes selecting what the companion lists; the spreadsheet and
// state-details processes running their workers; and the TIE's answer for a
// method the implementation would lack.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "CATCSO.h"
#include "CATDocumentServices.h"
#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "CATHostStandIn.h"
#include "CATISpecAttrAccess.h"
#include "CATSettingsStandIn.h"
#include "CompanionSaveManager.h"
#include "MSKEMaskManager.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3ECAAEntryPoints.h"
#include "ScriptFactoryTestWorld.h"
#include "UTILLog.h"

namespace {

class RQ3ECAACATScriptFactoryProcessTest : public scripttest::ScriptFactoryTestWorld {
 protected:
  // CATIA runs in batch, as for a background save: the save works on the
  // document the script gives.
  void prepareHost(cathost::HostBuilder& host) override { host.arguments({"-batch"}); }
  void prepareInstallation(rq3test::Installation& install) override {
    ScriptFactoryTestWorld::prepareInstallation(install);
    install.var("CATIA_cache_managed_on_save", "FALSE");
  }
  // The companion plays the PDM side of a whole save, as the sample
  // installation's scenario does: the two parts never saved get the PDM's
  // part numbers and file names, and the check-in looks for every file
  // named in the staging folder.
  virtual companion::SaveManagerOptions managerOptions() const {
    companion::SaveManagerOptions options;
    companion::SaveDocumentAnswer bracket, shaft;
    bracket.fileName = "Bracket.CATPart", bracket.newName = "PRT-100234_A.CATPart";
    bracket.partNumber = "PRT-100234";
    shaft.fileName = "Shaft.CATPart", shaft.newName = "PRT-100235_A.CATPart", shaft.partNumber = "PRT-100235";
    options.saveAnswer.documents = {bracket, shaft};
    options.saveAnswer.stagingFolder = staging();
    return options;
  }
  void SetUp() override {
    ScriptFactoryTestWorld::SetUp();
    if (HasFatalFailure()) return;
    _manager.reset(new companion::SaveManager(companion(), managerOptions()));
    // The mask library and the customer's entry points, as the host loads
    // them: the save reads and writes masks, and every document it writes
    // goes through the entry points.
    RQ3CAAMaskImplRegistration();
    RQ3CAAEntryPointsImplRegistration();
    for (const char* c : {"MSKEFeatExtAccess", "MSKEMaskManager", "MSKEProductMask", "RQ3ECAAEntryPoints"})
      removeAtEnd(c);
    catmodel::defineStartup("MSKCatalog.CATfct", "MSK", "MSKExtensionLT", {{"mask", tk_integer}});
    // Documents in folders, not under logical names.
    catsettings::Builder("DocEnv")
        .text("CurrentDocEnv", "CATFmuFolderDocEnv")
        .shortValue("CATFmuDLNameDocEnv", 0)
        .build();
  }
  void TearDown() override {
    ScriptFactoryTestWorld::TearDown();
    _manager.reset();
  }
  // Where the save writes the documents and the check-in looks for them.
  virtual std::string staging() const { return dir() + "/staging"; }
  companion::SaveManager& manager() const { return *_manager; }
  // The check-in found every file the PDM side's answer named, and the
  // staging folder holds each one.
  void expectEveryNamedFileCheckedIn() const {
    ASSERT_EQ(manager().checkIns().size(), 1u);
    const std::vector<std::string> named = manager().namedFiles();
    for (const char* name :
         {"PRT-100234_A.CATPart", "PRT-100235_A.CATPart", "Motor.CATPart", "Assembly.CATProduct"})
      EXPECT_NE(std::find(named.begin(), named.end(), name), named.end()) << name;
    const companion::CheckIn checkIn = manager().checkIns()[0];
    EXPECT_EQ(checkIn.present, named);
    EXPECT_TRUE(checkIn.missing.empty());
    for (const std::string& name : named)
      EXPECT_TRUE(std::filesystem::is_regular_file(staging() + "/" + name)) << name;
  }
  // The request words of the save's two requests (those that hold the word given).
  std::vector<std::string> saveWords(const std::string& part) const {
    std::vector<std::string> out;
    for (const std::string& w : manager().requestWords())
      if (w.find(part) != std::string::npos) out.push_back(w);
    return out;
  }

  // The sample assembly copied into the test's folder, its links rebased
  // there (they name "samples/assembly/..." from the top of the samples' copy).
  std::string copySampleAssembly() {
    namespace fs = std::filesystem;
    const std::string to = dir() + "/samples/assembly";
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(std::string(RQ3_SAMPLES) + "/assembly")) {
      const std::string target = to + "/" + entry.path().filename().string();
      if (entry.is_directory()) {
        fs::copy(entry.path(), target, fs::copy_options::recursive);
        continue;
      }
      std::string text = rq3test::readFile(entry.path().string());
      const std::string from = "samples/assembly/";
      for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
        text.replace(at, from.size(), to + "/"), at += to.size() + 1;
      rq3test::writeFile(target, text);
    }
    return to;
  }
  // The sample assembly copied, loaded into the session (in a window, or as
  // a batch CATIA loads it) and the configuration's preferences written; its folder.
  std::string openSampleAssembly(bool inWindow) {
    const std::string assembly = copySampleAssembly();
    buildSession();
    const std::string top = assembly + "/Assembly.CATProduct";
    CATDocument* document = nullptr;
    if (inWindow)
      EXPECT_NE(catframe::openDocumentWindow(top), nullptr);
    else
      EXPECT_EQ(CATDocumentServices::OpenDocument(top.c_str(), document), S_OK);
    writePreferences();
    return assembly;
  }
  // The frame a script builds before a process method, on the scripting
  // object of a part of the assembly (counted; null when there is none), and its release.
  RQ3IACAACATScriptFactory* beginFrame(short command) {
    RQ3IACAACATScriptFactory* factory = factoryOf("Motor.CATPart");
    if (!factory) return nullptr;
    EXPECT_EQ(factory->initCommand(), S_OK);
    EXPECT_EQ(factory->initCAARessources(command), S_OK);
    return factory;
  }
  static void endFrame(RQ3IACAACATScriptFactory* factory) {
    EXPECT_EQ(factory->releaseCAARessources(), S_OK);
    EXPECT_EQ(factory->releaseCommand(), S_OK);
    factory->Release();
  }

 private:
  std::unique_ptr<companion::SaveManager> _manager;
};

// One late-bound call of the script, as the host's engine makes it.
HRESULT call(RQ3IACAACATScriptFactory* factory, int number, std::vector<CATVariant> arguments = {}) {
  const HRESULT rc = factory->invoke(number, arguments.data(), static_cast<unsigned int>(arguments.size()));
  for (CATVariant& v : arguments) VariantClear(&v);
  return rc;
}

// The installation's background save of an assembly:
//
//   Function CATMain(logFile, stagingDirectory)
//     On Error Resume Next
//     Set factory = CATIA.Documents.Item("Motor.CATPart").Part.GetCustomerFactory("CAACATScriptFactory")
//     factory.initCommand
//     factory.initCAARessources 13
//     factory.saveBRR logFile, stagingDirectory, True, CATIA.Documents.Item("Assembly.CATProduct"), status
//     factory.closeProgressBar ""
//     factory.releaseCAARessources
//     factory.releaseCommand
//     CATMain = status
//   End Function
//
// saveRc: what saveBRR answered (a negative code reaches the script as an
// automation error, which the script passes over).
HRESULT saveAssemblyScript(const catmodel::ScriptCall& script, CATVariant& result, HRESULT& saveRc) {
  RQ3IACAACATScriptFactory* factory = scripttest::ScriptFactoryTestWorld::factoryOf("Motor.CATPart");
  if (!factory) return E_FAIL;
  using World = scripttest::ScriptFactoryTestWorld;
  call(factory, 80);                       // initCommand
  call(factory, 63, {World::number(13)});  // initCAARessources 13
  CATIADocument* assembly = World::scriptDocument("Assembly.CATProduct");
  CATVariant document = World::empty();
  CATScriptUtilities::BuildVariant(static_cast<CATBaseDispatch*>(assembly), document);
  if (assembly) assembly->Release();
  CATVariant progress = World::empty();
  progress.vt = VT_BOOL;
  progress.boolVal = VARIANT_TRUE;
  std::vector<CATVariant> save = {World::textVariant(script.arguments.at(0)),
                                  World::textVariant(script.arguments.at(1)), progress, document,
                                  World::empty()};
  saveRc = factory->invoke(19, save.data(), 5);  // saveBRR
  VariantCopy(&result, &save[4]);
  for (CATVariant& v : save) VariantClear(&v);
  call(factory, 45, {World::textVariant("")});  // closeProgressBar ""
  call(factory, 64);                            // releaseCAARessources
  call(factory, 81);                            // releaseCommand
  factory->Release();
  return S_OK;
}

TEST_F(RQ3ECAACATScriptFactoryProcessTest, AScriptSavesTheSampleAssemblyInTheBackground) {
  const std::string assembly = openSampleAssembly(false);
  ASSERT_NE(document("Motor.CATPart"), nullptr);

  // The script is a file of the installation's scripts folder; the engine runs it only when it is there.
  const std::string scripts = dir() + "/scripts";
  rq3test::writeFile(scripts + "/SaveAssembly.CATScript", "Function CATMain(logFile, stagingDirectory)\r\n");
  HRESULT saveRc = S_OK;
  catmodel::registerScript(scripts, "SaveAssembly.CATScript", "CATMain",
                           [&](const catmodel::ScriptCall& script, CATVariant& result) {
                             return saveAssemblyScript(script, result, saveRc);
                           });
  const std::string log = tempFile("SaveBRR.log");
  std::filesystem::create_directories(staging());
  CATVariant args[2] = {textVariant(log), textVariant(staging())};
  CATVariant result = empty();
  ASSERT_EQ(
      CATScriptUtilities::ExecuteScript(CATUnicodeString(scripts.c_str()), catScriptLibraryTypeDirectory,
                                        "SaveAssembly.CATScript", result, "CATMain", args, 2),
      S_OK);
  for (CATVariant& v : args) VariantClear(&v);

  // The save ran to its end and the script was told so.
  EXPECT_EQ(saveRc, S_OK) << journalFiles(".syslog");
  ASSERT_EQ(result.vt, VT_R8);
  EXPECT_EQ(result.dblVal, 0.0);
  VariantClear(&result);
  ASSERT_EQ(catmodel::scriptsRun().size(), 1u);
  EXPECT_EQ(catmodel::scriptsRun()[0].arguments, (std::vector<std::string>{log, staging()}));

  // A background save: phase 1 on the given assembly without description
  // file or Save Manager, the PDM side's answer, the documents written into
  // the staging folder under their new names, the check-in, in the
  // companion's progress window.
  const std::string journal = journalFiles(".xml");
  EXPECT_EQ(count(journal, "Set VekSession staging path with [" + staging()), 1);
  // The save reads the assembly's UUID at each of its steps that needs it; how often is its own affair.
  EXPECT_GE(count(journal, "Extracting CATIA UUID from document " + assembly + "/Assembly.CATProduct"), 1);
  EXPECT_EQ(count(journal, "Skip phase 1 desc.xml creation and Save Manager display."), 1);
  EXPECT_FALSE(manager().saveManagerShown());
  EXPECT_EQ(saveWords("BackgroundRoundRobin"),
            (std::vector<std::string>{"BackgroundRoundRobinSaveAssemblyCommand",
                                      "BackgroundRoundRobinSaveFilesCommand"}));
  expectEveryNamedFileCheckedIn();
  // The progress window's last message travels on a connection of its own: the
  // companion may read it a moment after the script has ended.
  std::vector<std::string> progress;
  for (int tries = 0; tries < 500 && (progress.size() < 2 || progress.back() != ""); ++tries) {
    if (tries > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    progress.clear();
    for (const companion::Request& r : companion().requests())
      if (r.channel == companion::Channel::ProgressBar) progress.push_back(r.payload);
  }
  ASSERT_GE(progress.size(), 2u);
  EXPECT_EQ(progress.front(), "SET,initCATIAService");
  EXPECT_EQ(progress.back(), "");  // closed by the script
  EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());

  // The host's capture of the script's calls, before and after each, in order.
  const std::string saveArguments =
      "saveBRR(\"" + log + "\", \"" + staging() + "\", -1, CATProduct Assembly.CATProduct, ";
  EXPECT_EQ(capturedLines(), (std::vector<std::string>{
                                 "80 before initCommand()",
                                 "80 after initCommand() = 0x00000000",
                                 "63 before initCAARessources(13)",
                                 "63 after initCAARessources(13) = 0x00000000",
                                 "19 before " + saveArguments + "0)",
                                 "19 after " + saveArguments + "0) = 0x00000000",
                                 "45 before closeProgressBar(\"\")",
                                 "45 after closeProgressBar(\"\") = 0x00000000",
                                 "64 before releaseCAARessources()",
                                 "64 after releaseCAARessources() = 0x00000000",
                                 "81 before releaseCommand()",
                                 "81 after releaseCommand() = 0x00000000",
                             }));
}

// The PDM side cancels the background save after its answer: nothing is
// written into the staging folder or checked in, and the script is told the
// save failed, in the status and in the code.
class RQ3ECAACATScriptFactoryCancelledSaveTest : public RQ3ECAACATScriptFactoryProcessTest {
 protected:
  companion::SaveManagerOptions managerOptions() const override {
    companion::SaveManagerOptions options = RQ3ECAACATScriptFactoryProcessTest::managerOptions();
    options.saveAnswer.results = ":cancel\r\n";
    return options;
  }
};

TEST_F(RQ3ECAACATScriptFactoryCancelledSaveTest, ASaveThePDMSideCancelsReachesTheScriptAsFailed) {
  openSampleAssembly(false);
  RQ3IACAACATScriptFactory* factory = beginFrame(13);
  ASSERT_NE(factory, nullptr);
  std::filesystem::create_directories(staging());
  CATBSTR log = bstr(tempFile("SaveBRR.log")), folder = bstr(staging());
  CATIADocument* document = scriptDocument("Assembly.CATProduct");
  double status = 0;
  EXPECT_LT(factory->saveBRR(log, folder, 0, document, status), 0);
  EXPECT_EQ(status, 1);
  if (document) document->Release();
  SysFreeString(log);
  SysFreeString(folder);
  EXPECT_EQ(saveWords("BackgroundRoundRobin"),
            std::vector<std::string>{"BackgroundRoundRobinSaveAssemblyCommand"});
  EXPECT_TRUE(manager().checkIns().empty());
  EXPECT_TRUE(std::filesystem::is_empty(staging()));
  endFrame(factory);
}

// The import runs in CATIA's session, on the assembly of its window: the
// PDM side's answer, the documents written into the files folder under their
// new names, the check-in; the script is told with status 0.
class RQ3ECAACATScriptFactoryImportTest : public RQ3ECAACATScriptFactoryProcessTest {
 protected:
  void prepareHost(cathost::HostBuilder&) override {}
  std::string staging() const override { return install().filesDir(); }
};

TEST_F(RQ3ECAACATScriptFactoryImportTest, AnImportRunsTheSaveToItsCheckIn) {
  openSampleAssembly(true);
  RQ3IACAACATScriptFactory* factory = beginFrame(9);
  ASSERT_NE(factory, nullptr);
  CATBSTR log = bstr(tempFile("Import.log"));
  double status = 1;
  EXPECT_EQ(factory->importAll(log, 1, status), S_OK);
  SysFreeString(log);
  EXPECT_EQ(status, 0) << journalFiles(".syslog");
  EXPECT_EQ(saveWords("Files"), (std::vector<std::string>{"SaveFilesCommand"}));
  EXPECT_EQ(saveWords("ImportAll"), (std::vector<std::string>{"ImportAllAssemblyCommand"}));
  expectEveryNamedFileCheckedIn();
  endFrame(factory);
}

// The highlight processes run the highlight library's commands and worker
// on what the companion's status window lists, and say when one fails.
class RQ3ECAACATScriptFactoryHighlightTest : public scripttest::ScriptFactoryTestWorld {
 protected:
  // Top.CATProduct (TOP-1) holds Bracket.1 (BRK-100), open in a window.
  void SetUp() override {
    ScriptFactoryTestWorld::SetUp();
    if (HasFatalFailure()) return;
    catmodel::SessionBuilder& b = session();
    b.product("Top.CATProduct")
        .partNumber("TOP-1")
        .instance(b.part("Bracket.CATPart").partNumber("BRK-100"), "Bracket.1");
    buildSession();
    ASSERT_NE(open("Top.CATProduct"), nullptr);
    ASSERT_EQ(load(52), S_OK);
    _factory = factoryOf("Bracket.CATPart");
    ASSERT_NE(_factory, nullptr);
  }
  void TearDown() override {
    if (_factory) _factory->Release();
    UTILLog::closeLogFile();
    ScriptFactoryTestWorld::TearDown();
  }
  void statusWindow(const std::string& window, const std::string& partNumber, const std::string& file) {
    rq3test::writeFile(tempFile("documentsOfStatusWindow.xml"),
                       "<Context>\n" + window + "\n</Context>\n<selection>\n<partnumber>\n" + partNumber +
                           "\n</partnumber>\n<filename>\n" + file + "\n</filename>\n</selection>\n");
  }
  // The current editor's selection, as paths.
  static std::vector<std::string> selected() {
    std::vector<std::string> out;
    CATCSO* cso = CATFrmEditor::GetCurrentEditor() ? CATFrmEditor::GetCurrentEditor()->GetCSO() : nullptr;
    for (int i = 0; cso && i < cso->GetSize(); ++i) out.push_back(catmodel::describe((*cso)[i]));
    return out;
  }
  RQ3IACAACATScriptFactory* _factory = nullptr;
};

TEST_F(RQ3ECAACATScriptFactoryHighlightTest, TheHighlightProcessesSelectWhatTheCompanionLists) {
  CATBSTR log = bstr(tempFile("Highlight.log"));
  statusWindow("Top.CATProduct", "BRK-100", "Bracket.CATPart");
  EXPECT_EQ(_factory->activateHighlightSelected(log), S_OK);
  EXPECT_EQ(selected(), std::vector<std::string>{"TOP-1/Bracket.1"});

  // The worker alone runs under the command the script has set: the parents.
  statusWindow("Top.CATProduct", "BRK-100", "Bracket.CATPart");
  EXPECT_EQ(_factory->procManagerSetCommand(59), 0);
  EXPECT_EQ(_factory->startHighlightFactory(), S_OK);
  EXPECT_EQ(selected(), std::vector<std::string>{"TOP-1"});

  // Without the companion's list the command fails, and the script is told.
  std::filesystem::remove(tempFile("documentsOfStatusWindow.xml"));
  EXPECT_LT(_factory->activateHighlightSelected(log), 0);
  // A command the worker has no list for.
  EXPECT_EQ(_factory->procManagerSetCommand(5), 0);
  EXPECT_LT(_factory->startHighlightFactory(), 0);
  SysFreeString(log);

  const std::string syslog = systemLog();
  const std::string c = "RQ3ECAACATScriptFactory::";
  EXPECT_EQ(count(syslog, c + "activateHighlightSelected: 10005 - Error : Call failed : "
                              "RQ3CAACmdHighlightSelected :: activate"),
            1);
  EXPECT_EQ(count(syslog, c + "startHighlightFactory: 10005 - Error : Call failed : startHighlightFactory"),
            1);
  // Journalled, begin and end, each call.
  const std::string journal = xmlJournal();
  EXPECT_EQ(count(journal, "<function id=\"" + c + "activateHighlightSelected\">"), 2);
  EXPECT_EQ(count(journal, "<function id=\"" + c + "startHighlightFactory\">"), 2);
}

// The process methods run their workers: the spreadsheets of the session
// handed over end with status 0; the status window's update runs as command
// 37 and, failing without a status window's list, tells the companion under
// the script's identifier. A method not built yet says so and answers failure.
TEST_F(RQ3ECAACATScriptFactoryProcessTest, TheProcessMethodsRunTheirWorkers) {
  session().part("Bracket.CATPart");
  buildSession();
  RQ3IACAACATScriptFactory* factory = factoryOf("Bracket.CATPart");
  ASSERT_NE(factory, nullptr);
  ASSERT_EQ(load(12), S_OK);
  double status = 1;
  EXPECT_EQ(factory->createAllSpreadSheets(status), S_OK) << systemLog();
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(waitForCompanionRequests(1));
  EXPECT_EQ(companionWords(), std::vector<std::string>{"CreateAllSprdSheetCommand"});
  endRun();

  ASSERT_EQ(load(20), S_OK);
  CATBSTR log = bstr(tempFile("Status.log"));
  EXPECT_LT(factory->updateStatusWindow(log, 7), 0);
  SysFreeString(log);
  ASSERT_TRUE(waitForCompanionRequests(2));
  EXPECT_EQ(companionWords(), (std::vector<std::string>{"CreateAllSprdSheetCommand", "StateDetailsCommand"}));
  EXPECT_EQ(companionRequests()[1].param("process_id"), "7");
  EXPECT_EQ(rq3test::readFile(tempFile("results")), ":cancel\r\n");

  // The answer the TIE gives for a method the implementation lacks.
  auto* implementation = dynamic_cast<RQ3ECAACATScriptFactory*>(factory);
  ASSERT_NE(implementation, nullptr);
  EXPECT_EQ(implementation->notBuilt(2, "DocumentSaveAs"), E_FAIL);
  factory->Release();
  const std::string c = "RQ3ECAACATScriptFactory::";
  EXPECT_EQ(count(systemLog(), c + "updateStatusWindow: 10003"), 1) << systemLog();
  EXPECT_EQ(count(xmlJournal(),
                  c + "DocumentSaveAs (method 2 of the scripting interface) is not part of this build."),
            1);
}

}  // namespace
