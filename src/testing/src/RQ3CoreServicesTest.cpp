/*
 * Puts each test between two clean-ups and compares the process's resources across it. SetUp
 * destroys leftover singletons, zeroes the socket counters and then records the open descriptors.
 * TearDown destroys the singletons again before it checks both, so that only what outlives them is
 * reported. The journal readers write out waiting records before they read a file back, so a test
 * can look at it while the services still run.
 */
#include "RQ3CoreServicesTest.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "CATUnicodeString.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3Support.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"
#include "UTILLog.h"
#include "WinPath.h"
#include "winsock2.h"

namespace rq3test {

namespace {

// The open descriptors of the process, each as "<number> -> <what it is>".
std::vector<std::string> openDescriptors() {
  std::vector<std::string> out;
  DIR* d = ::opendir("/proc/self/fd");
  if (!d) return out;
  // Reading the folder opens a descriptor of its own, which must not be listed as one the test
  // holds.
  const int own = ::dirfd(d);
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == ".." || name == std::to_string(own)) continue;
    char target[4096];
    // readlink adds no terminating zero, so the text below is built from the returned length.
    const ssize_t n = ::readlink(("/proc/self/fd/" + name).c_str(), target, sizeof target - 1);
    out.push_back(name + " -> " + (n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string("?")));
  }
  ::closedir(d);
  // TearDown looks entries up with binary_search, which needs this order.
  std::sort(out.begin(), out.end());
  return out;
}

std::string journalFile(const CATUnicodeString& path) {
  // The records after the last message wait in the journal: written and
  // flushed as at the process's end.
  JNLManager::getInstance()->writeWaitingRecords();
  // A null argument flushes all open output streams, so the journal's stream need not be known
  // here.
  std::fflush(nullptr);
  return readFile(win::hostPath(path.CastToCharPtr()));
}

}  // namespace

void CoreServicesTest::destroySingletons() {
  SOCKManagerForProgressBar::removeInstance();
  PROCManager::destroyInstance();
  // The configuration manager deletes the companion client it made; one made by someone else goes here.
  ENVManager::destroyInstance();
  // getInstance is asked only when an instance exists, so that the clean-up does not make one;
  // otherwise a null pointer is deleted, which does nothing.
  delete (SOCKManager::instanceExists() ? SOCKManager::getInstance(0) : nullptr);
  JNLManager::removeInstance();
  EMHManager::removeInstance();
  RQ3CAAIHMMessageDialog::clean();
  UTILLog::closeLogFile();
  UTILLog::initLogFileName(CATUnicodeString());
  RQ3CAAEnvConfig::removeInstance();
  RQ3CAADebugOptions::setDebugSettingsValue(
      "PRESERVE_EXPORT_TMP=false CATIA_PROCESS_OUTPUT=false PRESERVE_COM_FILES=false "
      "CATIA_INDEPENDENT_OUTPUT=false CATIA_MEMORY_OUTPUT=false QV_HOSTED_DEBUG_APP=false DEBUG_MODE=false");
  RQ3CAADebugOptions::removeInstance();
}

void CoreServicesTest::SetUp() {
  HostTest::SetUp();
  destroySingletons();
  win::winsock::resetCounts();
  _openAtStart = openDescriptors();
}

void CoreServicesTest::TearDown() {
  destroySingletons();
  EXPECT_EQ(win::winsock::outstandingStartups(), 0) << "a start of the socket library was not released";
  EXPECT_EQ(win::winsock::failedCleanups(), 0);
  EXPECT_EQ(win::winsock::startups(), win::winsock::cleanups());
  win::winsock::resetCounts();
  std::vector<std::string> left;
  // Number and target are compared together: if "5 -> a" was open at the start and "5 -> b" is
  // now, the second is reported.
  for (const std::string& fd : openDescriptors())
    if (!std::binary_search(_openAtStart.begin(), _openAtStart.end(), fd)) left.push_back(fd);
  for (const std::string& fd : left) ADD_FAILURE() << "still open after the test: " << fd;
  HostTest::TearDown();
}

ENVManager* CoreServicesTest::startServices(int command) {
  JNLManager::getInstance()->open(0, "YES", "win_b64", "test", "V5R28SP2", false);
  EMHManager::getInstance();
  ENVManager* manager = ENVManager::createInstance();
  PROCManager* state = PROCManager::createInstance();
  if (command >= 0) state->setCommand(command);
  return manager;
}

std::string CoreServicesTest::xmlJournal() {
  return journalFile(JNLManager::getInstance()->get_xml_file_path());
}

std::string CoreServicesTest::systemLog() {
  return journalFile(JNLManager::getInstance()->get_syslog_file_path());
}

int CoreServicesTest::count(const std::string& text, const std::string& what) {
  int n = 0;
  // Matches do not overlap, so "aa" occurs twice in "aaaa". The searched text must not be empty,
  // or the position would not move on.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

int CoreServicesTest::errorRecords(int code) {
  return count(systemLog(), ": " + std::to_string(code) + " - ");
}

}  // namespace rq3test
