// The stand-in host and the stand-in companion as two processes on the sample:
// the companion started by the installation's gateway script, the host opening
// the sample assembly, starting the add-in and running a command, the companion
// driving the add-in's inbound field from its own process.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CATModelStandIn.h"
#include "CompanionStandIn.h"
#include "RQ3TestSupport.h"

namespace {

// The sample installation (with PageJoiner as its program) and CATIA's settings
// made ready to run in a folder, as tools/sample-run.sh makes them.
void copyInstallation(const std::string& run, int port) {
  namespace fs = std::filesystem;
  fs::copy(std::string(RQ3_SOURCE_DIR) + "/samples/installation", run + "/KlixV5",
           fs::copy_options::recursive);
  fs::create_directories(run + "/KlixV5/bin/WIN32");
  fs::copy_file(RQ3_PAGEJOINER_PROGRAM, run + "/KlixV5/bin/WIN32/PageJoiner.exe");
  fs::copy(std::string(RQ3_SOURCE_DIR) + "/samples/settings", run + "/settings", fs::copy_options::recursive);
  for (const char* folder : {"temp", "profile", "cache", "catia-temp", "work/files", "work/import",
                             "work/export", "work/config", "work/reference", "work/catalog"})
    fs::create_directories(run + "/" + folder);
  std::vector<std::string> files{run + "/KlixV5/env/klix_var_env.xml", run + "/KlixV5/env/catia_env",
                                 run + "/KlixV5/kprless/companion-scenario"};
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

// Every file below the folder with a checksum of its bytes (FNV-1a).
std::map<std::string, uint64_t> checksums(const std::string& folder) {
  std::map<std::string, uint64_t> sums;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    uint64_t hash = 1469598103934665603ULL;
    for (unsigned char c : rq3test::readFile(it->path().string())) hash = (hash ^ c) * 1099511628211ULL;
    sums[it->path().string()] = hash;
  }
  return sums;
}

typedef std::chrono::steady_clock Clock;

// The sample installation, CATIA's settings and the user's documents (a copy
// of the sample assembly) in a run folder of the test, the gateway (the
// companion program) started from the installation's start script, and the
// host run on the documents. The companion plays the installation's scenario,
// which a test may change first. Every run leaves the user's documents and
// files folder as they were, checked by checksum.
class HostProcessTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    prepare("run");
  }
  void TearDown() override {
    if (gateway > 0) rq3test::waitForProgram(gateway, 1);
    TempDirTest::TearDown();
  }

  // A fresh run folder, with the environment of CATIA and the gateway pointing into it.
  void prepare(const std::string& name) {
    if (gateway > 0) rq3test::waitForProgram(gateway, 1);
    gateway = -1;
    run = dir() + "/" + name;
    std::filesystem::create_directories(run + "/samples");
    const int port = companion::freePort();
    ASSERT_GT(port, 0);
    copyInstallation(run, port);
    std::filesystem::copy(std::string(RQ3_SOURCE_DIR) + "/samples/assembly", run + "/samples/assembly",
                          std::filesystem::copy_options::recursive);
    env().set("KLIXV5_DIR", run + "/KlixV5");
    env().set("TEMP", run + "/temp");
    env().set("TMP", run + "/temp");
    env().set("USERPROFILE", run + "/profile");
    env().set("CATTemp", run + "/catia-temp");
    env().set("CATMsgCatalogPath", run + "/KlixV5/resources/msgcatalog");
    env().set("RQ3_COMPANION", RQ3_COMPANION_PROGRAM);
  }
  std::string kprless() const { return run + "/KlixV5/kprless"; }
  std::string temp(const std::string& name) const { return run + "/temp/" + name; }

  // The companion's scenario with other acts of the Save Manager's user
  // (instead of the sample's navigate, cancel) and rules of its own,
  // which come before the Save Manager's.
  void scenario(const std::string& acts, const std::string& rules = std::string()) {
    std::string text = rq3test::readFile(kprless() + "/companion-scenario");
    const size_t at = text.find("save-manager\n");
    ASSERT_NE(at, std::string::npos);
    text = text.substr(0, at) + rules + "save-manager\n  answer-highlights\n" + acts;
    rq3test::writeFile(kprless() + "/companion-scenario", text);
  }

  void startGateway() {
    gateway = rq3test::startProgram({kprless() + "/StartKprlessServer.bat"}, run, path("gateway.out"));
    ASSERT_GT(gateway, 0);
    bool listening = false;
    for (int i = 0; i < 200 && !listening; ++i) {
      listening = rq3test::fileExists(kprless() + "/companion.pid");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(listening) << rq3test::readFile(path("gateway.out"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the pid file comes just before it listens
  }

  // Starts the host on the documents with these arguments after them (the
  // gateway first, unless it runs); no file of the host can grow past
  // fileSizeLimit bytes when one is given (a disk that fills up).
  int startHost(std::vector<std::string> arguments, long long fileSizeLimit = 0) {
    if (gateway <= 0) startGateway();
    documentsBefore = checksums(run + "/samples/assembly");
    filesBefore = checksums(run + "/work/files");
    arguments.insert(arguments.begin(),
                     {RQ3_HOST_PROGRAM, "--documents", "samples/assembly", "--settings", run + "/settings"});
    std::unique_ptr<rq3test::ScopedFileSizeLimit> limit;
    if (fileSizeLimit > 0) limit = std::make_unique<rq3test::ScopedFileSizeLimit>(fileSizeLimit);
    started = Clock::now();
    return rq3test::startProgram(arguments, run, path("host.out"));
  }
  // Waits for the host: its exit code; its output is in `said`, how long it
  // ran in `ran`. The gateway's exit code follows in `gatewayExit`. The
  // user's documents and files are as they were.
  int finishHost(int host) {
    const int exit = rq3test::waitForProgram(host, 50);
    ran = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    said = rq3test::readFile(path("host.out"));
    // A host that could not start the add-in never asks the gateway to close.
    const bool closed = said.find("Request to the companion: CloseKPRLessServer") != std::string::npos;
    gatewayExit = rq3test::waitForProgram(gateway, closed ? 10 : 1);
    gateway = -1;
    EXPECT_EQ(checksums(run + "/samples/assembly"), documentsBefore) << "the user's documents changed";
    // The staging folder is the files folder: only a save that ran to its end writes there.
    if (!savesIntoStaging) {
      EXPECT_EQ(checksums(run + "/work/files"), filesBefore) << "the user's files changed";
    }
    return exit;
  }
  bool savesIntoStaging = false;
  int runHost(std::vector<std::string> arguments, long long fileSizeLimit = 0) {
    return finishHost(startHost(std::move(arguments), fileSizeLimit));
  }
  // The host saving the sample assembly, answering its boxes with OK.
  std::vector<std::string> save(const std::vector<std::string>& before = {}) {
    std::vector<std::string> arguments = before;
    for (const char* a : {"--open", "Assembly.CATProduct", "--run", "Mav2Save", "--answer", "1", "--answer",
                          "1", "--settle", "1000", "--limit", "40"})
      arguments.push_back(a);
    return arguments;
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
  void expectNotSaid(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
      EXPECT_EQ(said.find(line), std::string::npos) << line << "\n" << said;
  }
  // The save ended by itself within the bound and gave CATIA back to the user.
  void expectEndedAndGivenBack(std::chrono::milliseconds bound) {
    EXPECT_LT(ran, bound) << said;
    expectSaid({"The command Mav2Save has ended."});
    expectNotSaid({"CATIA's screen was left locked.", "Command headers left unavailable", "default message",
                   "stopped by the user"});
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

  std::string run;  // the run folder
  int gateway = -1;
  int gatewayExit = -1;
  std::string said;
  Clock::time_point started;
  std::chrono::milliseconds ran{0};
  std::map<std::string, uint64_t> documentsBefore, filesBefore;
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
       "The preference file of the PDM side cannot be read."},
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
