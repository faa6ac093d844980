// The host and the companion as processes on the sample: commands, the save to
// its end, the faults of the infrastructure, the loads the PDM side delivers.
#include "HostProcessWorld.h"

namespace {

using hostprocess::checksums;
using hostprocess::Clock;
using hostprocess::HostProcessTest;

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
  for (const auto& entry : std::filesystem::recursive_directory_iterator(run + "/profile/.Klix"))
    if (entry.path().filename() == "catia_handlers.txt") handlers = rq3test::readFile(entry.path().string());
  EXPECT_NE(handlers.find(" pit="), std::string::npos);
  EXPECT_NE(handlers.find(" release=28\r\n"), std::string::npos);
}

// The main job's save: the assembly's phase 1 writes its description and
// asks for the Save Manager, which the companion program plays from the
// sample scenario (CATIA navigated once, then cancel); the lock is released
// and the host tells it all.
// The main job's save: the sample's PDM side saves the session's drawings with
// the assembly, lets the user navigate once, closes the Save Manager to save,
// names the two parts never saved anew, asks the drawing's PDF in one file and
// checks the staging folder in. The machine prints through PDFCreator.
TEST_F(HostProcessTest, TheSaveOfTheSampleAssemblyRunsToItsEndIntoTheStagingFolder) {
  const std::string staging = run + "/work/files";
  savesIntoStaging = true;
  EXPECT_EQ(runHost({"--open", "Assembly.CATDrawing", "--open", "Assembly.CATProduct", "--printer",
                     "PDFCreator", "--run", "Mav2Save", "--answer", "1", "--settle", "1000", "--limit", "40",
                     "--staging", staging}),
            0)
      << said;
  EXPECT_EQ(gatewayExit, 0) << rq3test::readFile(path("gateway.out"));
  EXPECT_EQ(exchange(),
            (std::vector<std::string>{"AskCATDebugOptions", "Msg2CATIAToFront", "IsCorEngFreeCommand",
                                      "TClassCheckCorEngBusy", "LockSocketServerCommand",
                                      "SaveManagerCommand", "Msg2DCH 1", "Msg2SaveManagerClosed 0",
                                      "SaveAssemblyCommand", "SaveManagerSaveFilesCommand",
                                      "UnlockSocketServerCommand", "CloseKPRLessServer"}))
      << said;

  // The unlock names the lock taken; the progress window closes after the check.
  std::string locked, unlocked, lastProgress;
  for (const companion::Request& r : record()) {
    if (r.word == "LockSocketServerCommand") locked = r.param("process_id");
    if (r.word == "UnlockSocketServerCommand") unlocked = r.param("process_id");
    if (r.channel == companion::Channel::ProgressBar) lastProgress = r.word;
  }
  EXPECT_FALSE(locked.empty());
  EXPECT_EQ(unlocked, locked);
  EXPECT_EQ(lastProgress, "CLOSE_CHECK_ERROR");

  // The staging folder: the drawing and its PDF (the prints merged, none left),
  // the three products, the two parts under the PDM's names.
  std::vector<std::string> staged;
  for (const auto& entry : std::filesystem::directory_iterator(staging))
    staged.push_back(entry.path().filename().string());
  std::sort(staged.begin(), staged.end());
  EXPECT_EQ(staged, (std::vector<std::string>{"Assembly.CATDrawing", "Assembly.CATProduct", "Assembly.pdf",
                                              "Drive.CATProduct", "Frame.CATProduct", "PRT-100234_A.CATPart",
                                              "PRT-100235_A.CATPart"}));
  EXPECT_EQ(rq3test::readFile(staging + "/Assembly.pdf").rfind("%PDF-", 0), 0u);
  // The staged sub-assembly points to its part under the PDM's name.
  EXPECT_NE(rq3test::readFile(staging + "/Drive.CATProduct").find("PRT-100235_A.CATPart"), std::string::npos);
  expectSaid({"Request to the companion: SaveManagerCommand", "Request to the companion: SaveAssemblyCommand",
              "multilink_desc (", "cache_desc (", "desc.xml (",
              "the description of 14 elements (1 CATDrawing, 9 CATPart, 4 CATProduct)",
              "Document written into the staging folder: Assembly.CATDrawing (",
              "Document written into the staging folder: PRT-100234_A.CATPart (",
              "saved from Bracket.CATPart under the name the PDM gave it",
              "Auxiliary file written into the staging folder: Assembly.pdf (",
              "bytes), the PDF the PDM asked of Assembly.CATDrawing, 2 pages read back from the file\n",
              "Outcome: the Save Manager was shown and closed; the save went on after it.",
              "The companion's lock was taken and released.", "The command Mav2Save has ended."});
  expectNotSaid({"Error reported by the add-in: RQ3CAACmdSaveUtilityDflt::saveCATIAFilesPhase"});
  const std::string companionSaid = rq3test::readFile(path("gateway.out"));
  EXPECT_NE(
      companionSaid.find("the check-in found in the staging folder: Assembly.CATProduct, Frame.CATProduct, "
                         "PRT-100234_A.CATPart, Drive.CATProduct, PRT-100235_A.CATPart, Assembly.CATDrawing, "
                         "Assembly.pdf\n"),
      std::string::npos)
      << companionSaid;
}

// Without CATIA's local cache the save stops before its first phase: the host
// tells the add-in's error reports, and the companion's lock is released all the same.
TEST_F(HostProcessTest, ASaveThatStopsEarlyTellsWhyAndReleasesTheLock) {
  std::filesystem::remove(run + "/settings/CATIAV5Cache.CATSettings");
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
  EXPECT_FALSE(rq3test::fileExists(temp("desc.xml")));
}

// A setting taken out of the variable file stops the save with two boxes, and
// no answer was given for them: the user confirms each with its default
// button, and the host tells that answer and that it was taken.
TEST_F(HostProcessTest, ABoxWithoutAnAnswerIsConfirmedWithItsDefault) {
  const std::string var = run + "/KlixV5/env/klix_var_env.xml";
  std::string text = rq3test::readFile(var);
  const size_t at = text.find("<Klix_files_dir>");
  ASSERT_NE(at, std::string::npos);
  text.erase(at, text.find('\n', at) + 1 - at);
  rq3test::writeFile(var, text);
  EXPECT_EQ(
      runHost({"--open", "Assembly.CATProduct", "--run", "Mav2Save", "--settle", "1000", "--limit", "40"}), 0)
      << said;
  expectSaid(
      {"The configuration has no value for Klix_files_dir. - no answer was played: its default answer, "
       "OK, was taken",
       "The process is stopped. - no answer was played: its default answer, OK, was taken",
       "told \"The process is stopped.\""});
  expectNotSaid({"the box could not be shown"});
}

// ---- The save against a companion that fails it ----------------------------------

// The companion's answers to the lock, as the Save Manager gives them.
const char* const kLockAnswers =
    "  file klix_preferences.xml <?xml version=\"1.0\" "
    "encoding=\"ISO-8859-1\"?>\\r\\n<KLIX_PREFERENCES>\\r\\n"
    "<CATIA_journal_catia>YES</CATIA_journal_catia>\\r\\n</KLIX_PREFERENCES>\\r\\n\n"
    "  file results :ok\\r\\n\n";

// A part made with File New is named as CATIA names every first new part of a
// session: the user's earlier "Part1.CATPart" of the files folder, which no
// document of the session holds, keeps its bytes and its side file.
TEST_F(HostProcessTest, ANewPartNamedLikeAUsersFileLeavesThatFileAndItsSideFileAlone) {
  rq3test::writeFile(run + "/work/files/Part1.CATPart",
                     rq3test::readFile(run + "/samples/assembly/Gear.CATPart"));
  rq3test::writeFile(run + "/work/files/Part1.CATPart.dat",
                     rq3test::readFile(run + "/samples/assembly/Gear.CATPart.dat"));
  EXPECT_EQ(runHost(save({"--new", "CATPart"})), 0) << said;
  expectSaid({"Made a new CATPart, Part1.CATPart, changed and never saved.",
              "Two documents would be saved under one file name, or a file of that name is already in the "
              "files directory.",
              "The companion's lock was taken and released."});
  expectEndedAndGivenBack(std::chrono::milliseconds(30000));
  EXPECT_EQ(exchange(),
            (std::vector<std::string>{"AskCATDebugOptions", "Msg2CATIAToFront", "IsCorEngFreeCommand",
                                      "TClassCheckCorEngBusy", "LockSocketServerCommand",
                                      "UnlockSocketServerCommand", "CloseKPRLessServer"}));
  const std::string log = rq3test::readFile(temp("SaveProcess.log"));
  EXPECT_NE(log.find("Conflict file name between Part1 and "), std::string::npos) << log;
}

// The companion's process ends once it has answered the lock: the request for
// the Save Manager reaches nobody, and the save ends at once instead of
// waiting for a Save Manager that nobody shows.
TEST_F(HostProcessTest, ACompanionThatStopsAfterTheLockEndsTheSaveAtOnce) {
  scenario("  navigate\n  close cancel\n",
           std::string("on LockSocketServerCommand\n") + kLockAnswers + "  reply locked\n  stop\n");
  EXPECT_EQ(runHost(save()), 0) << said;
  expectSaid({"The PDM side has gone away: the save is cancelled"});
  expectEndedAndGivenBack(std::chrono::milliseconds(30000));
  EXPECT_EQ(exchange(),
            (std::vector<std::string>{"AskCATDebugOptions", "Msg2CATIAToFront", "IsCorEngFreeCommand",
                                      "TClassCheckCorEngBusy", "LockSocketServerCommand"}));
  EXPECT_EQ(gatewayExit, 0) << "the companion ended by itself";
}

// The companion's process is killed while its Save Manager is shown and CATIA
// is navigable: the save finds it gone within seconds, ends as cancelled and
// gives CATIA back, headers and screen.
TEST_F(HostProcessTest, ACompanionKilledDuringTheSaveManagerEndsTheSaveAsCancelled) {
  scenario("  navigate\n  wait 60000\n  close cancel\n");
  const int host = startHost(save());
  bool shown = false;
  for (int i = 0; i < 1000 && !shown; ++i) {
    shown = rq3test::readFile(path("gateway.out")).find("the Save Manager is shown") != std::string::npos;
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(shown) << rq3test::readFile(path("gateway.out"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // CATIA made navigable
  const Clock::time_point killed = Clock::now();
  ASSERT_EQ(::kill(gateway, SIGKILL), 0);
  EXPECT_EQ(finishHost(host), 0) << said;
  EXPECT_LT(Clock::now() - killed, std::chrono::seconds(20)) << said;
  expectSaid(
      {"the Save Manager lets the user work in CATIA", "The PDM side has gone away: the save is cancelled",
       "The companion's lock was taken and not released: the companion is gone, and its lock with it."});
  expectEndedAndGivenBack(std::chrono::milliseconds(45000));
  const std::vector<std::string> words = exchange();
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.back(), "Msg2DCH 1") << "nothing reached the companion after its end";
}

// A companion that is only slow is waited for: the user keeps its Save
// Manager open for seconds, past several looks at the companion.
TEST_F(HostProcessTest, ASlowSaveManagerIsWaitedFor) {
  scenario("  navigate\n  wait 8000\n  close cancel\n");
  EXPECT_EQ(runHost(save()), 0) << said;
  expectSaid({"Outcome: the Save Manager was shown and the user closed it with Cancel",
              "The companion's lock was taken and released."});
  expectNotSaid({"gone away"});
  expectEndedAndGivenBack(std::chrono::milliseconds(45000));
}

// A disk that fills up: the description cannot be written whole, so the
// companion is never asked to show a Save Manager of it.
TEST_F(HostProcessTest, ADescriptionThatCannotBeWrittenWholeIsNeverHandedOver) {
  EXPECT_EQ(runHost(save(), 8192), 0) << said;
  expectSaid({"The file desc.xml for the PDM side cannot be written whole",
              "Error reported by the add-in: VekDMToXML::closeFile: 2102 - Error : Call failed : ",
              "The companion's lock was taken and released."});
  expectEndedAndGivenBack(std::chrono::milliseconds(30000));
  EXPECT_EQ(exchange(),
            (std::vector<std::string>{"AskCATDebugOptions", "Msg2CATIAToFront", "IsCorEngFreeCommand",
                                      "TClassCheckCorEngBusy", "LockSocketServerCommand",
                                      "UnlockSocketServerCommand", "CloseKPRLessServer"}));
  EXPECT_FALSE(rq3test::fileExists(temp("desc.xml")));
  EXPECT_FALSE(rq3test::fileExists(temp("desc.xml.partial")));
}

// The lock's answer is only what the companion writes for it: an ":ok" left
// by an earlier command does not pass for it, and a reset lock connection
// does not keep the lock from being given back.
TEST_F(HostProcessTest, AStaleAnswerOrAResetLockNeverLeavesTheSaveGoingOrTheLockTaken) {
  struct Case {
    const char* what;
    const char* lock;  // the companion's rule for the lock
  };
  const Case cases[] = {
      {"refused, beside a stale answer", "on LockSocketServerCommand\n  reply refused\n"},
      {"reset before the reply", "on LockSocketServerCommand\n  reset\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prepare("run" + std::to_string(++n));
    rq3test::writeFile(temp("results"), ":ok\r\n");
    scenario("  navigate\n  close cancel\n", c.lock);
    EXPECT_EQ(runHost(save()), 0) << said;
    expectEndedAndGivenBack(std::chrono::milliseconds(30000));
    EXPECT_EQ(exchange(),
              (std::vector<std::string>{"AskCATDebugOptions", "Msg2CATIAToFront", "IsCorEngFreeCommand",
                                        "TClassCheckCorEngBusy", "LockSocketServerCommand",
                                        "UnlockSocketServerCommand", "CloseKPRLessServer"}));
    std::string locked, unlocked;
    int lockConnection = 0, unlockConnection = 0;
    for (const companion::Request& r : record()) {
      if (r.word == "LockSocketServerCommand") locked = r.param("process_id"), lockConnection = r.connection;
      if (r.word == "UnlockSocketServerCommand")
        unlocked = r.param("process_id"), unlockConnection = r.connection;
    }
    EXPECT_EQ(unlocked, locked);
    EXPECT_GT(unlockConnection, lockConnection) << "given back on a connection of its own";
  }
}

// Faults of the installation and of the PDM side's files end the save with
// what went wrong, never with a text that is missing ("default message") or
// that blames the user.
TEST_F(HostProcessTest, InfrastructureFaultsSayWhatWentWrong) {
  struct Case {
    const char* what;
    std::function<void()> fault;
    const char* told;
  };
  const Case cases[] = {
      {"a directory that cannot be written",
       [this] {
         rq3test::writeFile(run + "/work/export-file", "");
         const std::string var = run + "/KlixV5/env/klix_var_env.xml";
         std::string text = rq3test::readFile(var);
         const std::string from = run + "/work/export<";
         text.replace(text.find(from), from.size() - 1, run + "/work/export-file");
         rq3test::writeFile(var, text);
       },
       "These configured directories cannot be written:"},
      {"a broken variable file",
       [this] {
         const std::string var = run + "/KlixV5/env/klix_var_env.xml";
         std::string text = rq3test::readFile(var);
         const std::string from = "<Klix_config_dir>";
         text.replace(text.find(from), from.size(), from + "%RQ3_NOT_DEFINED%");
         rq3test::writeFile(var, text);
       },
       "The variable RQ3_NOT_DEFINED is not defined"},
      {"a missing preference file",
       [this] {
         scenario("  navigate\n  close cancel\n",
                  "on LockSocketServerCommand\n  file results :ok\\r\\n\n  remove klix_preferences.xml\n"
                  "  reply locked\n");
       },
       "klix_preferences.xml of the PDM side cannot be read."},
      {"a broken preference file",
       [this] {
         scenario("  navigate\n  close cancel\n",
                  "on LockSocketServerCommand\n  file results :ok\\r\\n\n"
                  "  file klix_preferences.xml <?xml?>\\r\\n<KLIX_PREFERENCES>\\r\\n<a>value\\r\\n"
                  "</KLIX_PREFERENCES>\\r\\n\n"
                  "  reply locked\n");
       },
       "klix_preferences.xml of the PDM side cannot be read."},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prepare("fault" + std::to_string(++n));
    c.fault();
    EXPECT_EQ(runHost(save()), 0) << said;
    expectSaid({c.told});
    expectEndedAndGivenBack(std::chrono::milliseconds(30000));
    expectNotSaid({"Outcome: the Save Manager", "The companion's lock was taken and NOT released."});
  }
}

// A status update of the sample's sub-assemblies lays their masks over their
// nodes in the assembly's tree; a mask inside a sub-assembly belongs to a
// document no window shows.
TEST_F(HostProcessTest, TheTreeOfTheSampleAssemblyShowsItsMaskOverlays) {
  EXPECT_EQ(runHost({"--open", "Assembly.CATProduct", "--mask", "Frame.1", "2", "--mask", "Drive.1", "10",
                     "--mask", "Drive.1/Motor.1", "1", "--tree", "--settle", "300", "--limit", "40"}),
            0)
      << said;
  expectSaid({"The mask of \"Frame.1\" set to 2.\n", "The mask of \"Drive.1/Motor.1\" set to 1.\n"});
  EXPECT_EQ(
      saidLines({"The specification tree", "  "}),
      (std::vector<std::string>{
          "The specification tree of the window Assembly.CATProduct:",
          "  ASM-0100",
          "    Frame.1 (FRAME-1000) [I_Mav2PRDProduct] + I_Mav2MaskNotConfigured.bmp (23 1 1)",
          "      Rail.1 (RAIL-100)",
          "      Crossbar.1 (CROSS-110)",
          "      Bracket.1 (BRK-120)",
          "    Drive.1 (DRIVE-2000) [I_Mav2PRDProduct] + I_Mav2MaskCatalogCompAndNotConfigured.bmp (23 1 1)",
          "      Motor.1 (MOT-200)",
          "      Gear.1 (GEAR-210)",
          "      Shaft.1 (SHAFT-220)",
      }));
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
       "  Mav2DisconnectGateway: RQ3CAACmdDisconnectGatewayMain of RQ3CAACmdDisconnectGateway, not in the "
       "command lists\n",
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
      {"Command header Mav2DisconnectGateway started: the command RQ3CAACmdDisconnectGatewayMain of "
       "RQ3CAACmdDisconnectGateway.",
       "Request to the companion: CloseKPRLessServer (CATIA_UUID=CATIA)"});
}

// The options command runs the installation's batch script; a CATIA started
// with -batch for it ends with exit code 0 at once, one started for the user
// stays.
TEST_F(HostProcessTest, TheOptionsScriptRunsAndABatchCatiaEndsWithZero) {
  EXPECT_EQ(runHost({"--run", "Mav2CatiaOptions", "--settle", "500", "--limit", "40", "--", "-batch"}), 0)
      << said;
  expectSaid({"Running the command Mav2CatiaOptions.", "Script run: Catia_Options.CATScript",
              "CATIA ends with exit code 0."});
  expectNotSaid({"The command Mav2CatiaOptions has ended.", "Done."});

  prepare("interactive");
  EXPECT_EQ(runHost({"--run", "Mav2CatiaOptions", "--settle", "500", "--limit", "40"}), 0) << said;
  expectSaid({"Script run: Catia_Options.CATScript", "The command Mav2CatiaOptions has ended.", "Done."});
  expectNotSaid({"CATIA ends with exit code"});
}

// The companion starts headers by identifier through the inbound field: the
// load's command runs its installation script, and so does a script command.
TEST_F(HostProcessTest, TheCompanionStartsHeadersByIdentifierThroughTheInboundField) {
  std::string scenario = rq3test::readFile(kprless() + "/companion-scenario");
  const std::string field = "on @inbound-field\n  inbound Msg2CATIAToFront\n";
  ASSERT_NE(scenario.find(field), std::string::npos);
  scenario.replace(scenario.find(field), field.size(),
                   field + "  inbound Mav2Load from the PDM\n  inbound Mav2HighlightSelected\n");
  rq3test::writeFile(kprless() + "/companion-scenario", scenario);

  EXPECT_EQ(runHost({"--open", "Assembly.CATProduct", "--settle", "1000", "--limit", "40"}), 0) << said;
  expectSaid(
      {"Message from the companion on the inbound field: Mav2Load from the PDM - the PDM side starts the "
       "command Mav2Load\n",
       "Command header Mav2Load started: the command RQ3CAACmdLoadMain of RQ3CAACmdLoad.\n",
       "Script run: Load.CATScript", "Message from the companion on the inbound field: Mav2HighlightSelected",
       "Command header Mav2HighlightSelected started: the command Mav2HighlightSelected of "
       "RQ3CAACmdCATScript.",
       "Script run: Mav2HighlightSelected.CATScript"});
  EXPECT_EQ(exchange(),
            (std::vector<std::string>{"AskCATDebugOptions", "Msg2CATIAToFront", "Mav2Load from the PDM",
                                      "Mav2HighlightSelected", "CloseKPRLessServer"}));
}

// Without a command the host ends once the companion says that its scenario
// is over and nothing is left to do, not after a quiet as long as its limit.
TEST_F(HostProcessTest, WithoutACommandTheHostEndsWhenTheCompanionsScenarioIsOver) {
  std::string scenario = rq3test::readFile(kprless() + "/companion-scenario");
  const std::string field = "on @inbound-field\n  inbound Msg2CATIAToFront\n";
  ASSERT_NE(scenario.find(field), std::string::npos);
  scenario.replace(scenario.find(field), field.size(), field + "  inbound Mav2HighlightSelected\n");
  rq3test::writeFile(kprless() + "/companion-scenario", scenario);

  EXPECT_EQ(runHost({"--open", "Assembly.CATProduct", "--settle", "60000", "--limit", "40"}), 0) << said;
  expectSaid({"Message from the companion on the inbound field: Mav2HighlightSelected",
              "Script run: Mav2HighlightSelected.CATScript", "Done."});
  EXPECT_LT(ran, std::chrono::seconds(30)) << said;
}

// The limit holds while the add-in waits in a call of its own for a gateway
// that takes its requests and never answers them: the host says so and stops.
TEST_F(HostProcessTest, TheLimitHoldsWhileTheAddInWaitsForAGatewayThatNeverAnswers) {
  std::string scenario = rq3test::readFile(kprless() + "/companion-scenario");
  const std::string asked = "on AskCATDebugOptions\n  reply DEBUG_MODE=false\n";
  ASSERT_NE(scenario.find(asked), std::string::npos);
  scenario.replace(scenario.find(asked), asked.size(), "on AskCATDebugOptions\n  noreply\n");
  rq3test::writeFile(kprless() + "/companion-scenario", scenario);

  EXPECT_EQ(runHost({"--open", "Assembly.CATProduct", "--run", "Mav2Save", "--limit", "2"}), 1) << said;
  expectSaid({"Request to the companion: AskCATDebugOptions",
              "The add-ins did not start within 2 s: the add-in still waits in a call, CATIA is stopped.\n"});
  expectNotSaid({"Running the command Mav2Save.", "Done"});
}

// An installation folder that does not exist is refused before CATIA starts,
// where the add-in would only find no valid variable file.
TEST_F(HostProcessTest, AnInstallationFolderThatDoesNotExistIsRefused) {
  startGateway();
  env().set("KLIXV5_DIR", run + "/KlixV6");
  EXPECT_EQ(runHost({"--open", "Assembly.CATProduct", "--run", "Mav2Save", "--limit", "40"}), 2) << said;
  EXPECT_EQ(said,
            "rq3-host: the installation folder " + run + "/KlixV6 named by KLIXV5_DIR does not exist\n");
}

// The PDM side delivers two parts and a drawing of them into the files folder
// with their description, and starts the final load on the inbound field: the
// installation's script opens them in CATIA.
TEST_F(HostProcessTest, AFinalLoadOpensTheDocumentsThePDMSideDelivered) {
  const std::string files = run + "/work/files";
  // The documents as the PDM side keeps them; the drawing shows the parts where they are delivered.
  {
    catmodel::SessionBuilder b(run + "/pdm");
    b.part("Shaft.CATPart").partNumber("SHF-10");
    b.part("Gear.CATPart").partNumber("GER-20");
    catmodel::SheetSpec& sheet = b.document("Layout.CATDrawing").sheet("Sheet.1");
    sheet.view("Front view").shows(files + "/Shaft.CATPart");
    sheet.view("Gear view").shows(files + "/Gear.CATPart");
    b.open(b.document("Notes.CATDrawing").unsaved()).build();
    catmodel::reset();
  }
  const std::vector<std::string> delivered = {"Layout.CATDrawing", "Shaft.CATPart", "Gear.CATPart"};
  std::string description =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DESCFILE>\r\n<NBElements>\r\n3\r\n"
      "</NBElements>\r\n";
  std::string deliver;
  for (const std::string& name : delivered) {
    const std::string type = name.substr(name.rfind('.') + 1);
    description += "<" + type + ">\r\n<Item_Info>\r\n<File_Name>\r\n" + name +
                   "\r\n</File_Name>\r\n</Item_Info>\r\n</" + type + ">\r\n";
    deliver += "  file " + files + "/" + name + " " +
               companion::escapeText(rq3test::readFile(run + "/pdm/" + name)) + "\n";
  }
  description += "</DESCFILE>\r\n";
  // With them the description, the preferences of the load and the marker of the lock the PDM side keeps.
  deliver += "  file desc.xml " + companion::escapeText(description) + "\n";
  deliver += "  file klix_preferences.xml " +
             companion::escapeText(
                 "<?xml version=\"1.0\" "
                 "encoding=\"ISO-8859-1\"?>\r\n<KLIX_PREFERENCES>\r\n</KLIX_PREFERENCES>\r\n") +
             "\n  file runFromCor 4711\\r\\n\n";
  std::string scenario = rq3test::readFile(kprless() + "/companion-scenario");
  const std::string field = "on @inbound-field\n  inbound Msg2CATIAToFront\n";
  ASSERT_NE(scenario.find(field), std::string::npos);
  scenario.replace(scenario.find(field), field.size(), field + deliver + "  inbound Mav2FinalLoad\n");
  rq3test::writeFile(kprless() + "/companion-scenario", scenario);
  savesIntoStaging = true;  // the PDM side writes into the files folder

  EXPECT_EQ(runHost({"--settle", "1500", "--limit", "40"}), 0) << said;
  expectSaid({"Message from the companion on the inbound field: Mav2FinalLoad",
              "Command header Mav2FinalLoad started: the command RQ3CAACmdFinalLoadMain of RQ3CAACmdLoad.",
              "Script run: Mav2FinalLoad.CATScript"});
  const std::vector<std::string> loaded = saidLines({"Documents the run loaded: "});
  ASSERT_EQ(loaded.size(), 1u) << said;
  for (const std::string& name : delivered)
    EXPECT_NE(loaded[0].find(files + "/" + name), std::string::npos) << name << "\n" << loaded[0];
  EXPECT_EQ(loaded[0].find("seedpart_CAA"), std::string::npos) << loaded[0];
  expectSaid({"Progress window: CLOSE\n"});
  expectNotSaid({"Dialog ", "CATIA's screen was left locked.", "default message"});
  EXPECT_FALSE(rq3test::fileExists(temp("runFromCor")));
}

}  // namespace
