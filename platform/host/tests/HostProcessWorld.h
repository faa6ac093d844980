// The stand-in host and the stand-in companion as two processes on the sample:
// the companion started by the installation's gateway script, the host opening
// the sample assembly, starting the add-in and running a command, the companion
// driving the add-in's inbound field from its own process. The fixture every
// process test of the host builds on; RoadTest runs a road of samples/roads as
// tools/demo.sh does and reads its Outcome line against the road's.
#pragma once

#include <arpa/inet.h>
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CATModelStandIn.h"
#include "CompanionStandIn.h"
#include "ErrorRecords.h"
#include "RQ3TestSupport.h"

namespace hostprocess {

// Whether something accepts a connection on the loopback port (the
// connection is closed at once, as a user's check of the gateway does).
inline bool portAnswers(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return answered;
}

// The sample installation (with PageJoiner as its program), CATIA's settings,
// the PDM side's store and the documents the user put into the import folder
// made ready to run in a folder, as tools/sample-run.sh makes them.
inline void copyInstallation(const std::string& run, int port) {
  namespace fs = std::filesystem;
  fs::copy(std::string(RQ3_SOURCE_DIR) + "/samples/installation", run + "/KlixV5",
           fs::copy_options::recursive);
  fs::copy(std::string(RQ3_SOURCE_DIR) + "/samples/pdm", run + "/pdm", fs::copy_options::recursive);
  fs::create_directories(run + "/KlixV5/bin/WIN32");
  fs::copy_file(RQ3_PAGEJOINER_PROGRAM, run + "/KlixV5/bin/WIN32/PageJoiner.exe");
  fs::copy(std::string(RQ3_SOURCE_DIR) + "/samples/settings", run + "/settings", fs::copy_options::recursive);
  for (const char* folder : {"temp", "profile", "cache", "catia-temp", "work/files", "work/import",
                             "work/export", "work/config", "work/reference", "work/catalog"})
    fs::create_directories(run + "/" + folder);
  fs::copy(std::string(RQ3_SOURCE_DIR) + "/samples/import", run + "/work/import",
           fs::copy_options::recursive);
  std::vector<std::string> files{run + "/KlixV5/env/klix_var_env.xml", run + "/KlixV5/env/catia_env",
                                 run + "/KlixV5/kprless/companion-scenario"};
  for (const auto& entry : fs::directory_iterator(run + "/settings")) files.push_back(entry.path().string());
  for (const auto& entry : fs::directory_iterator(run + "/work/import"))
    if (entry.path().extension() == ".CATProduct") files.push_back(entry.path().string());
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
inline std::map<std::string, uint64_t> checksums(const std::string& folder) {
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
    gatewayPort = companion::freePort();
    ASSERT_GT(gatewayPort, 0);
    copyInstallation(run, gatewayPort);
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
    // The pid file comes just before it listens: a loaded machine may take a while between the two.
    bool answers = false;
    for (int i = 0; i < 1000 && !(answers = portAnswers(gatewayPort)); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(answers) << "nothing listens on port " << gatewayPort << "\n"
                         << rq3test::readFile(path("gateway.out"));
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
  int gatewayPort = -1;
  int gatewayExit = -1;
  std::string said;
  Clock::time_point started;
  std::chrono::milliseconds ran{0};
  std::map<std::string, uint64_t> documentsBefore, filesBefore;
};

// ---- The roads of samples/roads (docs/layout.md gives their form) -----------------

// One road: the header the PDM side starts, the user's first acts in CATIA, what
// the PDM side does before it starts the header and the texts that start it,
// its answers to the road's requests, what the road's Outcome line must read and
// the error records that mean a failure it expects ("<record> -- <reason>").
struct Road {
  std::string family, header;
  std::vector<std::string> user, before, start, rules, expected;
  std::string outcome;
  std::string cannot;  // why the road cannot do its work here (the README names it)
};

// The roads of one family (samples/roads/<family>.roads), in the file's order.
inline std::vector<Road> roadsOf(const std::string& family) {
  std::vector<Road> roads;
  std::istringstream in(
      rq3test::readFile(std::string(RQ3_SOURCE_DIR) + "/samples/roads/" + family + ".roads"));
  for (std::string line; std::getline(in, line);) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    const std::string word = line.substr(first, line.find_first_of(" \t", first) - first);
    const size_t restAt = line.find_first_not_of(" \t", first + word.size());
    const std::string rest = restAt == std::string::npos ? std::string() : line.substr(restAt);
    if (word == "road") {
      roads.push_back(Road());
      roads.back().family = family;
      roads.back().header = rest;
      continue;
    }
    if (roads.empty()) continue;
    Road& road = roads.back();
    if (word == "user") {
      std::istringstream words(rest);
      for (std::string w; words >> w;) road.user.push_back(w);
    } else if (word == "before") {
      road.before.push_back(rest);
    } else if (word == "start") {
      road.start.push_back(rest);
    } else if (word == "outcome") {
      road.outcome = rest;
    } else if (word == "cannot") {
      road.cannot = rest;
    } else if (word == "expected") {
      road.expected.push_back(rest);
    } else {
      road.rules.push_back(line);
    }
  }
  return roads;
}

// The road's part of the companion's scenario, before the installation's own
// rules: its acts once the add-in has recorded its inbound field, then its answers.
inline std::string roadScenario(const Road& road) {
  std::string text = "on @inbound-field\n";
  for (const std::string& line : road.before) text += "  " + line + "\n";
  const std::vector<std::string> start =
      road.start.empty() ? std::vector<std::string>{"Msg2CATIAToFront", road.header} : road.start;
  for (const std::string& line : start) text += "  inbound " + line + "\n";
  for (const std::string& line : road.rules) text += line + "\n";
  return text;
}

inline std::string roadName(const testing::TestParamInfo<Road>& info) { return info.param.header; }
inline void PrintTo(const Road& road, std::ostream* os) { *os << road.header; }

// A road run as the demo runs it: the road's part of the scenario, the host on
// the user's acts, and its Outcome line read against what the road must do.
class RoadTest : public HostProcessTest, public testing::WithParamInterface<Road> {
 protected:
  // The text with the run folder in place of @RUN@.
  std::string inRun(std::string text) const {
    for (size_t at = text.find("@RUN@"); at != std::string::npos; at = text.find("@RUN@", at + run.size()))
      text.replace(at, 5, run);
    return text;
  }
  // The road's Outcome line (the last one the host said).
  std::string runRoad(const Road& road) {
    rq3test::writeFile(
        kprless() + "/companion-scenario",
        inRun(roadScenario(road)) + "\n" + rq3test::readFile(kprless() + "/companion-scenario"));
    std::vector<std::string> arguments;
    for (const std::string& a : road.user) arguments.push_back(inRun(a));
    for (const char* a : {"--printer", "PDFCreator", "--settle", "500", "--limit", "30", "--staging"})
      arguments.push_back(a);
    arguments.push_back(run + "/work/files");
    savesIntoStaging = true;  // the files folder is the PDM side's to deliver into
    EXPECT_EQ(runHost(arguments), 0) << said;
    const std::vector<std::string> outcomes = saidLines({"Outcome: "});
    return outcomes.empty() ? std::string() : outcomes.back();
  }
  // The road did its work: its Outcome line reads as the road says, and its
  // account holds no record that means a failure the road does not expect.
  void expectItsWork(const Road& road) {
    if (!road.cannot.empty()) GTEST_SKIP() << road.header << " cannot do its work here: " << road.cannot;
    const std::string expected = inRun(road.outcome);
    const std::string outcome = runRoad(road);
    expectSaid({"Command header " + road.header + " started"});
    EXPECT_EQ(fnmatch(expected.c_str(), outcome.c_str(), FNM_NOESCAPE), 0)
        << "the outcome should read\n  " << expected << "\nbut reads\n  " << outcome << "\n"
        << said << rq3test::readFile(path("gateway.out"));
    std::vector<rq3host::ExpectedRecord> records;
    for (const std::string& line : road.expected) {
      rq3host::ExpectedRecord record;
      std::string why;
      EXPECT_TRUE(rq3host::expectedRecordOf(inRun(line), record, why)) << line << ": " << why;
      records.push_back(record);
    }
    rq3host::ErrorRecordsTeller teller(records, path("host.out"));
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) teller.tell(line);
    EXPECT_EQ(teller.unexpected(), std::vector<std::string>()) << said;
  }
};

}  // namespace hostprocess
