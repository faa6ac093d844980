// The stand-in host and the stand-in companion as two processes on the sample:
// the companion started by the installation's gateway script, the host opening
// the sample assembly, starting the add-in and running a command, the companion
// driving the add-in's inbound field from its own process.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "CompanionStandIn.h"
#include "RQ3TestSupport.h"

namespace {

// The sample installation and CATIA's settings made ready to run in a folder, as
// tools/sample-run.sh makes them.
void copyInstallation(const std::string& run, int port) {
  namespace fs = std::filesystem;
  fs::copy(std::string(RQ3_SOURCE_DIR) + "/samples/installation", run + "/KlixV5",
           fs::copy_options::recursive);
  fs::copy(std::string(RQ3_SOURCE_DIR) + "/samples/settings", run + "/settings", fs::copy_options::recursive);
  for (const char* folder : {"temp", "profile", "cache", "catia-temp", "work/files", "work/import",
                             "work/export", "work/config", "work/reference", "work/catalog"})
    fs::create_directories(run + "/" + folder);
  std::vector<std::string> files{run + "/KlixV5/env/klix_var_env.xml", run + "/KlixV5/env/catia_env"};
  for (const auto& entry : fs::directory_iterator(run + "/settings")) files.push_back(entry.path().string());
  for (const std::string& file : files) {
    std::string text = rq3test::readFile(file);
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"@RUN@", run},
                                   std::pair<std::string, std::string>{"@PORT@", std::to_string(port)}})
      for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    rq3test::writeFile(file, text);
  }
}

// The sample installation in the test's folder, its gateway (the companion
// program) started from its start script, and the host run on the sample.
class HostProcessTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    const int port = companion::freePort();
    ASSERT_GT(port, 0);
    copyInstallation(dir(), port);
    env().set("KLIXV5_DIR", dir() + "/KlixV5");
    env().set("TEMP", dir() + "/temp");
    env().set("TMP", dir() + "/temp");
    env().set("USERPROFILE", dir() + "/profile");
    env().set("CATTemp", dir() + "/catia-temp");
    env().set("CATMsgCatalogPath", dir() + "/KlixV5/resources/msgcatalog");
    env().set("RQ3_COMPANION", RQ3_COMPANION_PROGRAM);

    startGateway();
  }
  // The PDM side's gateway, from its start script, listening.
  void startGateway() {
    std::filesystem::remove(kprless() + "/companion.pid");
    gateway = rq3test::startProgram({kprless() + "/StartKprlessServer.bat"}, dir(), path("gateway.out"));
    ASSERT_GT(gateway, 0);
    bool listening = false;
    for (int i = 0; i < 200 && !listening; ++i) {
      listening = rq3test::fileExists(kprless() + "/companion.pid");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(listening) << rq3test::readFile(path("gateway.out"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the pid file comes just before it listens
  }
  void TearDown() override {
    if (gateway > 0) rq3test::waitForProgram(gateway, 1);
    TempDirTest::TearDown();
  }
  std::string kprless() const { return dir() + "/KlixV5/kprless"; }

  // Runs the host on the sample with these arguments after the documents: its
  // exit code; its output is in `said`. The gateway's exit code follows in `gatewayExit`.
  int runHost(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {RQ3_HOST_PROGRAM, "--documents", "samples/assembly", "--settings",
                                         dir() + "/settings"});
    const int host = rq3test::startProgram(arguments, RQ3_SOURCE_DIR, path("host.out"));
    const int exit = rq3test::waitForProgram(host, 50);
    gatewayExit = rq3test::waitForProgram(gateway, 10);
    gateway = -1;
    said = rq3test::readFile(path("host.out"));
    return exit;
  }
  void expectSaid(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
      EXPECT_NE(said.find(line), std::string::npos) << line << "\n" << said;
  }
  // The lines said that begin with one of the prefixes, in order.
  std::vector<std::string> saidLines(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < said.size()) {
      size_t end = said.find('\n', at);
      if (end == std::string::npos) end = said.size();
      const std::string line = said.substr(at, end - at);
      for (const std::string& p : prefixes)
        if (line.compare(0, p.size(), p) == 0) {
          lines.push_back(line);
          break;
        }
      at = end + 1;
    }
    return lines;
  }
  // The words the companion received and set on the inbound field, in order
  // (progress messages apart).
  std::vector<std::string> exchange() const {
    std::vector<std::string> words;
    for (const companion::Request& r : record())
      if (r.channel != companion::Channel::ProgressBar) words.push_back(r.word);
    return words;
  }
  std::vector<companion::Request> record() const {
    return companion::readRecordFile(kprless() + "/companion-record");
  }

  int gateway = -1;
  int gatewayExit = -1;
  std::string said;
};

TEST_F(HostProcessTest, TheHostRunsACommandOnTheSampleWhileTheCompanionDrivesItsInboundField) {
  EXPECT_EQ(runHost({"--open", "Assembly.CATProduct", "--open", "Assembly.CATDrawing", "--run",
                     "Mav2HighlightSelected", "--settle", "1000", "--limit", "40"}),
            0)
      << said;
  EXPECT_EQ(gatewayExit, 0) << "the host's end closed the gateway";
  expectSaid({"Opened Assembly.CATProduct in a window.", "Opened Assembly.CATDrawing in a window.",
              "Started the add-in RQ3CAASessionAddIn.",
              "Message from the companion on the inbound field: Msg2CATIAToFront",
              "Running the command Mav2HighlightSelected.", "Script run: Mav2HighlightSelected.CATScript",
              "The command Mav2HighlightSelected has ended.",
              "Request to the companion: CloseKPRLessServer"});
  EXPECT_EQ(exchange(),
            (std::vector<std::string>{"AskCATDebugOptions", "Msg2CATIAToFront", "CloseKPRLessServer"}));

  // The field the companion reached is the one the add-in recorded.
  std::string handlers;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir() + "/profile/.Klix"))
    if (entry.path().filename() == "catia_handlers.txt") handlers = rq3test::readFile(entry.path().string());
  EXPECT_NE(handlers.find(" pit="), std::string::npos);
  EXPECT_NE(handlers.find(" release=28\r\n"), std::string::npos);
}

// The main job's save: the assembly's phase 1 writes its description and
// asks for the Save Manager, which the companion program plays from the
// sample scenario (CATIA navigated once, then cancel); the lock is released
// and the host tells it all.
TEST_F(HostProcessTest, TheSaveOfTheSampleAssemblyGoesThroughTheCompanionsSaveManager) {
  EXPECT_EQ(runHost({"--open", "Assembly.CATDrawing", "--open", "Assembly.CATProduct", "--run", "Mav2Save",
                     "--answer", "1", "--settle", "1000", "--limit", "40"}),
            0)
      << said;
  EXPECT_EQ(gatewayExit, 0) << rq3test::readFile(path("gateway.out"));
  EXPECT_EQ(exchange(),
            (std::vector<std::string>{"AskCATDebugOptions", "Msg2CATIAToFront", "IsCorEngFreeCommand",
                                      "TClassCheckCorEngBusy", "LockSocketServerCommand",
                                      "SaveManagerCommand", "Msg2DCH 1", "Msg2SaveManagerClosed 1",
                                      "UnlockSocketServerCommand", "CloseKPRLessServer"}))
      << said;

  // The unlock names the lock taken; the progress window closes by cancel.
  std::string locked, unlocked, lastProgress;
  for (const companion::Request& r : record()) {
    if (r.word == "LockSocketServerCommand") locked = r.param("process_id");
    if (r.word == "UnlockSocketServerCommand") unlocked = r.param("process_id");
    if (r.channel == companion::Channel::ProgressBar) lastProgress = r.word;
  }
  EXPECT_FALSE(locked.empty());
  EXPECT_EQ(unlocked, locked);
  EXPECT_EQ(lastProgress, "CLOSE_BY_CANCEL");

  // The description: the root product, its two sub-assemblies and their six parts.
  std::string description = rq3test::readFile(dir() + "/temp/desc.xml");
  const std::string count = "<NBElements>\r\n";
  const size_t at = description.find(count);
  ASSERT_NE(at, std::string::npos) << description.substr(0, 400);
  EXPECT_EQ(description.substr(at + count.size(), 3), "9\r\n");
  expectSaid({"Request to the companion: SaveManagerCommand",
              "desc.xml (" + std::to_string(description.size()) +
                  " bytes): the description of 9 elements (6 CATPart, 3 CATProduct)\n",
              "catia_options.txt (", "Dialog \"Save\": The process was stopped by the user. - answered OK",
              "Outcome: the Save Manager was shown and the user closed it with Cancel",
              "The companion's lock was taken and released.", "The command Mav2Save has ended."});
  const std::string companionSaid = rq3test::readFile(path("gateway.out"));
  EXPECT_NE(companionSaid.find("the Save Manager is shown with desc.xml of " +
                               std::to_string(description.size()) + " bytes"),
            std::string::npos)
      << companionSaid;
}

// Without CATIA's local cache the save stops before its first phase: the host
// tells the add-in's error reports, and the companion's lock is released all the same.
TEST_F(HostProcessTest, ASaveThatStopsEarlyTellsWhyAndReleasesTheLock) {
  std::filesystem::remove(dir() + "/settings/CATIAV5Cache.CATSettings");
  EXPECT_EQ(
      runHost({"--open", "Assembly.CATProduct", "--run", "Mav2Save", "--settle", "1000", "--limit", "40"}), 0)
      << said;
  EXPECT_EQ(exchange(),
            (std::vector<std::string>{"AskCATDebugOptions", "Msg2CATIAToFront", "IsCorEngFreeCommand",
                                      "TClassCheckCorEngBusy", "LockSocketServerCommand",
                                      "UnlockSocketServerCommand", "CloseKPRLessServer"}))
      << said;
  expectSaid({"Error reported by the add-in: ", "The companion's lock was taken and released."});
  EXPECT_EQ(said.find("Outcome: the Save Manager"), std::string::npos) << said;
  EXPECT_FALSE(rq3test::fileExists(dir() + "/temp/desc.xml"));
}

// The host's start makes the add-ins' headers and toolbars; the listing shows
// the six toolbars and the menu in the add-ins' order, with their entries.
TEST_F(HostProcessTest, TheHostListsTheSixToolbarsAndTheMenu) {
  EXPECT_EQ(runHost({"--toolbars", "--settle", "300", "--limit", "40"}), 0) << said;
  EXPECT_EQ(saidLines({"Toolbar ", "Menu bar ", "  Menu "}),
            (std::vector<std::string>{
                "Toolbar CorUtilityAddin \"Corvane Utilities\", next to CorReplaceLoadAsCgrAddin:",
                "Toolbar CorLoadAddin \"Corvane Load\", next to CorAddCATShapeAddin:",
                "Menu bar TLBCorMenuAddin of CORMenuAddin:",
                "  Menu Corvane:",
                "Toolbar CorSaveAddin \"Corvane Save\", next to CorImportAddin:",
                "Toolbar CorImportAddin \"Corvane Import\", next to CorLoadAddin:",
                "Toolbar CorReplaceLoadAsCgrAddin \"Corvane Replace as CGR\":",
                "Toolbar CorAddCATShapeAddin \"Corvane Add CATShape\":",
            }));
  expectSaid(
      {"The add-in TLBCorUtilityAddin made 29 command headers:\n"
       "  Mav2Update_TitleBlock: Update_TitleBlock of RQ3CAACmdCATScript\n",
       "  Mav2DisconnectGateway: RQ3CAACmdDisconnectGatewayMain of RQ3CAACmdDisconnectGateway (not "
       "installed), not in the command lists\n",
       "  command5: Mav2BrowseMML \"Browse Multi-Model Links\"\n"
       "  command6: Mav2PurgeStagingDir \"Purge Staging Directory\"\n"
       "The add-in TLBCorLoadAddin made 18 command headers:\n",
       "    p_command2: Mav2Corvane \"Start Corvane\"\n"
       "    separator2: a separator\n"
       "    p_command3: Mav2Documentation \"Documentation of the PDM integration\"\n",
       "  Mav2Save: RQ3CAACmdSaveExisting of RQ3CAACmdSave\n",
       "The add-in TLBCorAddCATShapeAddin made 1 command header:\n"});
  // The host's end hides the utility toolbar, which asks for the gateway's stop.
  expectSaid(
      {"Command header Mav2DisconnectGateway started, but its library RQ3CAACmdDisconnectGateway is not "
       "installed: no command."});
}

// The companion starts headers by identifier through the inbound field: a
// script command runs; one whose library is not installed starts nothing.
TEST_F(HostProcessTest, TheCompanionStartsHeadersByIdentifierThroughTheInboundField) {
  std::string scenario = rq3test::readFile(kprless() + "/companion-scenario");
  const std::string field = "on @inbound-field\n  inbound Msg2CATIAToFront\n";
  ASSERT_NE(scenario.find(field), std::string::npos);
  scenario.replace(scenario.find(field), field.size(),
                   field + "  inbound Mav2Load from the PDM\n  inbound Mav2HighlightSelected\n");
  rq3test::writeFile(kprless() + "/companion-scenario", scenario);
  // The gateway read its scenario at its start: start it again.
  rq3test::waitForProgram(gateway, 0);
  startGateway();

  EXPECT_EQ(runHost({"--open", "Assembly.CATProduct", "--settle", "1000", "--limit", "40"}), 0) << said;
  expectSaid(
      {"Message from the companion on the inbound field: Mav2Load from the PDM - the PDM side starts the "
       "command Mav2Load\n",
       "Command header Mav2Load started, but its library RQ3CAACmdLoad is not installed: no command.\n",
       "Message from the companion on the inbound field: Mav2HighlightSelected",
       "Command header Mav2HighlightSelected started: the command Mav2HighlightSelected of "
       "RQ3CAACmdCATScript.",
       "Script run: Mav2HighlightSelected.CATScript"});
  EXPECT_EQ(exchange(),
            (std::vector<std::string>{"AskCATDebugOptions", "Msg2CATIAToFront", "Mav2Load from the PDM",
                                      "Mav2HighlightSelected", "CloseKPRLessServer"}));
}

}  // namespace
