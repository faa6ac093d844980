#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "APIDialog.h"
#include "CompanionStandIn.h"
#include "ENVTestWorld.h"
#include "IWSettings.h"
#include "PITManager.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAUtilsOSWindows.h"
#include "SOCKManager.h"
#include "WinDesktop.h"
#include "WinError.h"
#include "WinFormat.h"

namespace {

// The number must stay in step with the literal "4242" in the tests, which is how it is expected
// in the process_id parameter and how it is written into a marker file.
const long kLock = 4242;

// A preference file with these lines between its root tags.
std::string preferences(const std::vector<std::string>& lines) {
  // Without lines the result is still three lines long: the declaration, the opening tag and the
  // closing tag. The reader accepts that, while a file of the first two lines alone is refused.
  std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<KLIX_PREFERENCES>\r\n";
  for (const auto& line : lines) text += line + "\r\n";
  return text + "</KLIX_PREFERENCES>\r\n";
}

// The separator is "-" because the default is "_", so a test can tell from the separator whether
// this file was read. The value "perf" is expected to give journal level 2, and the block of two
// lines a list of two entries.
const std::string kPreferences = preferences({
    "<CATIA_partnumber_separator>-</CATIA_partnumber_separator>",
    "<CATIA_journal_catia>perf</CATIA_journal_catia>",
    "<CATIA_occmapp_corproperties>",
    "Owner",
    "Project",
    "</CATIA_occmapp_corproperties>",
});

// Fixture for the start-up tests. It owns the companion and the inbound window, registers the
// message texts that the boxes are compared with, and undoes the process-wide singletons so that
// tests don't depend on their order.
class ENVStartupTest : public ENVTestWorld {
 protected:
  void SetUp() override {
    ENVTestWorld::SetUp();
    // The verdicts on writable directories outlive a manager. Left over from another test, they
    // would decide this one without its own folders being tested.
    ENVManagerTestPeer::forgetWriteAccess();
    // Values from the surrounding environment would change the results: without KLIX_LOGIN_WAIT
    // the wait is 180, and RQ3_UNDEFINED has to be undefined for the tests that expect a message
    // about it.
    env().unset("KLIX_LOGIN_WAIT");
    env().unset("CATEnvName");
    env().unset("RQ3_UNDEFINED");
    // The expected box and log texts in the tests are built from these, with %1 replaced by the
    // argument. A changed wording here has to be changed there too.
    install()
        .message(kDialogs, "11102", "The command is stopped")
        .message(kDialogs, "11115", "The PDM side is busy")
        .message(kDialogs, "11159", "The installation variables are not valid")
        .message(kDialogs, "11160", "The preference file %1 cannot be read")
        .message(kDialogs, "11161", "Key %1 is missing")
        .message(kDialogs, "11163", "These directories cannot be written:")
        .message(kDialogs, "11168", "The gateway cannot be started%1")
        .message(kDialogs, "11172", "The gateway did not answer in time")
        .message(kDialogs, "11182", "Directory %1 ends with a backslash")
        .errorCode(6001, "ER", "Operation failed : %1")
        .errorCode(6002, "ER", "Object exists already : %1");
  }
  // PITManager is destroyed in a loop until getInstance returns null, so the teardown doesn't rely
  // on one call being enough. The manager goes before the companion, so its client is deleted
  // while the other end still exists, and the configuration goes after both.
  void TearDown() override {
    IWSettings::removeInstance();
    while (PITManager::getInstance()) PITManager::destroyInstance();
    ENVManager::destroyInstance();
    _companion.reset();
    RQ3CAAEnvConfig::removeInstance();
    ENVManagerTestPeer::forgetWriteAccess();
    ENVTestWorld::TearDown();
  }

  // The stand-in companion on the installation's port, writing into its temporary folder.
  companion::Companion& companion() {
    // Created on the first call, so a test that never asks for a companion runs without one and
    // without its port in the installation variables.
    if (!_companion) {
      _companion = std::make_unique<companion::Companion>(install().tempDir());
      // The port is known only once the companion exists. A first call after begin would come too
      // late, since the configuration has been read by then.
      install().var("Klix_socket_port", std::to_string(_companion->port()));
    }
    return *_companion;
  }
  // A companion that accepts the command: free, locked, files written.
  void acceptingCompanion(const std::string& results = ":ok\r\nQV\r\n",
                          const std::string& prefs = kPreferences) {
    // The default result text has ":ok" on its first line, which grants the lock, and "QV" on the
    // second, which makes needToOpenQVWindow true. The files belong to the lock rule, so a load
    // that sends no lock command finds no preference file unless the test writes one itself.
    companion().on("IsCorEngFreeCommand").reply("FREE");
    companion().on("TClassCheckCorEngBusy").reply("FREE");
    companion()
        .on("LockSocketServerCommand")
        .file("results", results)
        .file("klix_preferences.xml", prefs)
        .reply("locked");
    // Only a load that fails after the lock needs this answer; a successful one keeps the lock and
    // sends nothing more.
    companion().on("UnlockSocketServerCommand").reply("unlocked");
  }

  // The command's start as the add-in session left the process: the
  // configuration read, the inbound field and the information settings there.
  ENVManager* begin(int command = 5) {
    // Called once per test, after the companion and the installation variables are set up.
    // Variables changed later need install().build() and, for the configuration, a new
    // RQ3CAAEnvConfig instance.
    ENVManager* manager = start(command);
    RQ3CAAEnvConfig::getInstance()->init();
    // This handle is what the lock command must pass on as its "PIT" parameter.
    _inbound = win::desktop::createWindow({"Edit", "", nullptr, nullptr, 0});
    PITManager::createInstance()->setWindowHandle(_inbound);
    IWSettings::createInstance();
    return manager;
  }

  std::string temp(const std::string& name) { return install().tempDir() + "/" + name; }
  // The boxes shown, the paths they name with slashes.
  static std::vector<std::string> shownPaths() {
    // temp() joins with a slash, so the box texts are brought to the same form before they are
    // compared.
    std::vector<std::string> out;
    for (const std::string& text : shown()) out.push_back(slashes(text.c_str()));
    return out;
  }
  // The box that names the preference file of the temporary folder.
  std::string preferencesUnreadable() {
    return "The preference file " + temp("klix_preferences.xml") + " cannot be read";
  }
  // An empty list means that nothing was received, or that this test has no companion at all.
  std::vector<std::string> words() const {
    return _companion ? _companion->words() : std::vector<std::string>{};
  }
  HWND inbound() const { return _inbound; }

  // Whether a box showed a text holding this.
  static bool shows(const std::string& text) {
    for (const auto& m : shown())
      if (m.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  // Null until companion() is first called; words() relies on that.
  std::unique_ptr<companion::Companion> _companion;
  HWND _inbound = nullptr;
};

// ---------------------------------------------------------------- a save command

TEST_F(ENVStartupTest, ASaveCommandLocksTheCompanionAndReadsItsFiles) {
  // The two rectangles differ only in height, 1080 for the whole monitor and 1040 for its work
  // area. The lock is expected to carry 1040, so it is the work area that is sent.
  const HMONITOR monitor = win::desktop::addMonitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040});
  hostOnMonitor(monitor);
  acceptingCompanion();
  ENVManager* m = begin(5);
  // These files have to be there before load. The leftover cancel_process must be gone afterwards,
  // and user_settings is what activates the information settings.
  rq3test::writeFile(temp("cancel_process"), "cancel_process");
  rq3test::writeFile(temp("user_settings"), "summary_url=https://pdm/summary\r\n");
  rq3test::writeFile(temp("runFromCor"), "77\r\n");  // not for a save: left alone

  ASSERT_EQ(m->load(5, kLock, 0), S_OK);

  // Both busy questions come before the lock, and no unlock follows, because the running command
  // keeps the lock it was given.
  EXPECT_EQ(words(), (std::vector<std::string>{"IsCorEngFreeCommand", "TClassCheckCorEngBusy",
                                               "LockSocketServerCommand"}));
  const companion::Request lock = companion().requests().at(2);
  HWND power = nullptr;
  ASSERT_EQ(RQ3CAAUtilsOSWindows::getPowerInputHandle(power), S_OK);
  // The parameters are compared as an ordered list, so their order counts as well as their values.
  // Window and monitor handles travel as pointer text.
  const std::vector<std::pair<std::string, std::string>> params{
      {"process_id", "4242"},
      {"lock_command", "5"},
      {"CATIA_UUID", RQ3CAAToolsCommon().getCATIA_UUID().CastToCharPtr()},
      {"CATIA_LOCAL", "en"},
      {"monitor", win::pointerText(monitor)},
      {"position_x", "0"},
      {"position_y", "0"},
      {"width", "1920"},
      {"height", "1040"},
      {"power_input", win::pointerText(power)},
      {"PIT", win::pointerText(inbound())},
  };
  EXPECT_EQ(lock.params, params);
  // The process state knows the lock the command holds.
  EXPECT_EQ(PROCManager::getInstance()->getLockIdentifier(), kLock);

  // The result file: locked, and the hosted web client is the user's.
  EXPECT_TRUE(m->needToOpenQVWindow());
  EXPECT_FALSE(rq3test::fileExists(temp("cancel_process")));
  // The preference file overrides the defaults.
  EXPECT_EQ(m->getReferenceNameSeparator(), "-");
  // Each line between the opening and closing tag becomes one entry, so "Owner" and "Project" give
  // a size of 2 with "Project" at index 1.
  TYPVectorCATUnicodeString corproperties;
  m->getOccmappCorproperties(corproperties);
  ASSERT_EQ(corproperties.size(), 2);
  EXPECT_EQ(corproperties[1], "Project");
  // The information settings were read, the marker of another command was not taken.
  EXPECT_TRUE(IWSettings::getInstance()->isActivated());
  EXPECT_TRUE(rq3test::fileExists(temp("runFromCor")));
  EXPECT_FALSE(m->isRunFromCor());
  // The journal is open at the preference's level, for the save.
  EXPECT_EQ(JNLManager::getInstance()->get_journal_level(), 2);
  EXPECT_TRUE(rq3test::fileExists(slashes(JNLManager::getInstance()->get_pjl_file_path())));
  // The configuration is complete.
  EXPECT_EQ(m->getKLIXOperatingSystem(), "WIN32");
  // The configured value comes back with a backslash added. A configured value that already ends
  // with one is refused, as the test of configuration faults shows.
  EXPECT_EQ(m->getStagingDirectory(), (install().varValue("Klix_files_dir") + "\\").c_str());
  EXPECT_TRUE(shown().empty());

  // The command's end deletes the companion client.
  EXPECT_NE(m->getSocket(), nullptr);
  // m must not be used after this call, so the last check goes through the static instanceExists.
  ENVManager::destroyInstance();
  EXPECT_FALSE(SOCKManager::instanceExists());
}

// ---------------------------------------------------------------- the gateway

const char* const kGatewayScript =
    "on IsCorEngFreeCommand\nreply FREE\n"
    "on TClassCheckCorEngBusy\nreply FREE\n"
    "on LockSocketServerCommand\nfile results :ok\\r\\n\n"
    "file klix_preferences.xml <?xml version=\"1.0\"?>\\r\\n<KLIX_PREFERENCES>\\r\\n"
    "<CATIA_partnumber_separator>#</CATIA_partnumber_separator>\\r\\n</KLIX_PREFERENCES>\\r\\n\n"
    "reply locked\n";

TEST_F(ENVStartupTest, TheGatewayIsStartedWhenTheCompanionDoesNotAnswer) {
  // The companion of the fixture is never created in this test, so the answers can only come from
  // the script that the started gateway follows.
  install().gatewayCompanion(kGatewayScript, 1500);
  // Raises no box as long as the gateway answers within 20 seconds, and keeps a failing run well
  // below the default wait of 180.
  env().set("KLIX_LOGIN_WAIT", "20");
  ENVManager* m = begin(5);
  ASSERT_EQ(m->load(5, kLock, 0), S_OK);
  EXPECT_EQ(install().gatewayStarts(), 1);
  // The requests are recorded on the gateway's side, so the test waits for the third one before it
  // reads the list; at(2) depends on that.
  ASSERT_TRUE(install().waitForGatewayRequests(3));
  const auto requests = install().gatewayRequests();
  EXPECT_EQ(requests.at(2).word, "LockSocketServerCommand");
  EXPECT_EQ(requests.at(2).param("process_id"), "4242");
  // The script's file uses "#", neither the default "_" nor the "-" of kPreferences, which proves
  // that the file the gateway wrote was read.
  EXPECT_EQ(m->getReferenceNameSeparator(), "#");
  EXPECT_TRUE(shown().empty());
}

TEST_F(ENVStartupTest, TheWaitForTheGatewayHasItsLimit) {
  // Started, but it listens too late.
  install().gatewayCompanion(kGatewayScript, 30000, 20);
  env().set("KLIX_LOGIN_WAIT", "2");
  ENVManager* m = begin(5);
  // A steady clock is used, since a change of the system time during the wait would spoil the
  // measurement.
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(m->load(5, kLock, 0), E_FAIL);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  // With a limit of 2 the load may not give up earlier than two seconds. The upper bound leaves
  // four seconds for starting the gateway and for a slow machine, yet still shows that the wait
  // ended at its limit.
  EXPECT_GE(seconds, 2.0);
  EXPECT_LT(seconds, 6.0);
  EXPECT_EQ(install().gatewayStarts(), 1);
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_TRUE(shows("The gateway did not answer in time"));
  // The load gave up while the gateway was still on its way to listening, so the test has to end
  // it itself.
  install().stopGateway();
}

TEST_F(ENVStartupTest, AGatewayThatCannotBeStarted) {
  // Creating the companion first puts a port into the configuration. What fails is then the
  // connection and the start of the gateway, not a missing port.
  companion().stop();  // nobody listens, and there is no start script
  env().set("KLIX_LOGIN_WAIT", "1");
  ENVManager* m = begin(5);
  EXPECT_EQ(m->load(5, kLock, 0), E_FAIL);
  // The message text ends with %1 and the box shows nothing in its place, so the argument is empty
  // here.
  EXPECT_EQ(shown(), std::vector<std::string>{"The gateway cannot be started"});
  EXPECT_EQ(count(systemLog(), "Operation failed : StartKprlessServer"), 1);
}

// ---------------------------------------------------------------- failures after the lock

TEST_F(ENVStartupTest, EveryFailureAfterTheLockGivesTheLockBack) {
  // One way for a load to fail once the lock command has been sent. The two flags default to
  // false, so most entries leave them out, and stale is looked at only when results is null.
  struct Case {
    const char* what;
    const char* results;  // null: no result file
    const char* prefs;    // null: no preference file
    const char* message;  // the box shown, if any
    bool stale = false;   // an ":ok" of an earlier command is there, and the companion writes none
    bool reset = false;   // the companion resets the connection instead of replying
  };
  // The table keeps bare pointers, so this text and the next one are held in locals that outlive
  // the loop.
  const std::string unterminated = preferences({"<CATIA_oem_prefix>OEM_"});
  const std::string unreadable = preferencesUnreadable();
  const Case cases[] = {
      {"no result file", nullptr, kPreferences.c_str(), nullptr},
      {"cancelled", ":cancel\r\n", kPreferences.c_str(), nullptr},
      {"empty first line", "\r\n:ok\r\n", kPreferences.c_str(), nullptr},
      {"no preference file", ":ok\r\n", nullptr, unreadable.c_str()},
      {"unterminated preference", ":ok\r\n", unterminated.c_str(), unreadable.c_str()},
      {"a refusal beside an earlier command's answer", nullptr, kPreferences.c_str(), nullptr, true},
      {"a reset instead of the reply", nullptr, kPreferences.c_str(), nullptr, true, true},
  };
  // Called for its side effect: the port has to be configured before begin. The rules themselves
  // are set anew for each case.
  companion();
  begin(5);
  for (const Case& c : cases) {
    // Rules and record are both cleared, or the answers of the case before would still apply and
    // its requests would be counted in this one.
    companion().clearRules();
    companion().clearRecord();
    companion().on("IsCorEngFreeCommand").reply("FREE");
    companion().on("TClassCheckCorEngBusy").reply("FREE");
    companion::Rule lock = companion().on("LockSocketServerCommand");
    // With stale the test writes the file itself, before the load starts, and the lock rule leaves
    // it alone. The load must still fail, so an old ":ok" is not taken for an answer. In the last
    // branch the rule removes the file, since a case before may have left one in the folder.
    if (c.results)
      lock.file("results", c.results);
    else if (c.stale)
      companion().writeFile("results", ":ok\r\n");
    else
      lock.removeFile("results");
    c.prefs ? lock.file("klix_preferences.xml", c.prefs) : lock.removeFile("klix_preferences.xml");
    if (c.reset)
      lock.reset();
    else
      lock.reply("locked");
    companion().on("UnlockSocketServerCommand").reply("unlocked");
    catdialog::reset();
    // Kept to see whether this load opens a journal. The check at the end compares c.prefs by
    // address with the shared good text: cases using that text fail at the lock and open none,
    // while a missing or broken preference file fails later and opens one.
    const int opensBefore = JNLManager::get_nb_instance();

    ENVManager* m = restart(5);
    EXPECT_EQ(m->load(5, kLock, 0), E_FAIL) << c.what;
    const std::vector<std::string> w = words();
    ASSERT_FALSE(w.empty()) << c.what;
    EXPECT_EQ(w.back(), "UnlockSocketServerCommand") << c.what;
    EXPECT_EQ(companion().requests().back().param("process_id"), "4242") << c.what;
    // The lock is given back on a connection of its own: never on the one the companion broke.
    EXPECT_NE(companion().requests().back().connection, companion().requests()[w.size() - 2].connection)
        << c.what;
    // The lock given back is no longer the command's.
    EXPECT_EQ(PROCManager::getInstance()->getLockIdentifier(), 0) << c.what;
    // A lock that was cancelled, refused or cut off ends the command without a box; only the two
    // cases with a bad or missing preference file tell the user.
    if (c.message)
      EXPECT_EQ(shownPaths(), std::vector<std::string>{c.message}) << c.what;
    else
      EXPECT_TRUE(shown().empty()) << c.what;
    // A failed preference file still lets the journal open; a failed lock does not get that far.
    EXPECT_EQ(JNLManager::get_nb_instance() - opensBefore, c.prefs != kPreferences.c_str() ? 1 : 0) << c.what;
  }
}

TEST_F(ENVStartupTest, ABusyCompanionStopsTheCommand) {
  struct Case {
    const char* first;   // the answer to "IsCorEngFreeCommand"
    const char* second;  // the answer to "TClassCheckCorEngBusy"
    bool busy;
  };
  // The table fixes the spelling that counts: "BUSY" and "Busy" stop the command at the first
  // question, "BUSY" stops it at the second, but "busy" there does not. The last entry shows that
  // a companion without a rule for either question doesn't stop it.
  const Case cases[] = {
      {"BUSY", "FREE", true},  {"Busy", "FREE", true}, {"FREE", "BUSY", true},
      {"FREE", "busy", false}, {"", "", false},
  };
  companion();
  begin(5);
  for (const Case& c : cases) {
    companion().clearRules();
    companion().clearRecord();
    // An empty string sets up no rule, which differs from a rule that replies with an empty text.
    if (*c.first) companion().on("IsCorEngFreeCommand").reply(c.first);
    if (*c.second) companion().on("TClassCheckCorEngBusy").reply(c.second);
    companion()
        .on("LockSocketServerCommand")
        .file("results", ":ok\r\n")
        .file("klix_preferences.xml", kPreferences)
        .reply("locked");
    catdialog::reset();
    ENVManager* m = restart(5);
    const HRESULT rc = m->load(5, kLock, 0);
    const std::vector<std::string> w = words();
    const bool locked = !w.empty() && w.back() == "LockSocketServerCommand";
    if (c.busy) {
      EXPECT_EQ(rc, E_FAIL) << c.first << "/" << c.second;
      EXPECT_FALSE(locked) << c.first << "/" << c.second;
      EXPECT_EQ(shown(), std::vector<std::string>{"The PDM side is busy"}) << c.first << "/" << c.second;
    } else {
      EXPECT_EQ(rc, S_OK) << c.first << "/" << c.second;
      EXPECT_TRUE(locked) << c.first << "/" << c.second;
      EXPECT_TRUE(shown().empty());
    }
  }
  // The log is not cleared between the cases, so the count covers the whole loop: three of the
  // five cases are busy.
  EXPECT_EQ(count(systemLog(), "initializeCorvane: 6001 - Error : Operation failed : startAndConnectGateway"),
            3);
}

// ---------------------------------------------------------------- lock identifiers

TEST_F(ENVStartupTest, SpecialLockIdentifiers) {
  acceptingCompanion();
  begin(5);
  // Written by the test, because neither -1 nor -2 sends the lock command that would make the
  // companion write it.
  rq3test::writeFile(temp("klix_preferences.xml"), kPreferences);

  // -1: only the running report; the preference file is read.
  ENVManager* m = restart(5);
  ASSERT_EQ(m->load(5, -1, 0), S_OK);
  // The report may still be on its way when load returns, so the test waits for it before
  // comparing the words.
  ASSERT_TRUE(companion().waitForRequests(1));
  EXPECT_EQ(words(), std::vector<std::string>{"CATIAIsRunningCommand"});
  EXPECT_EQ(m->getReferenceNameSeparator(), "-");

  // -2: the busy test, nothing sent for the lock, no preference file.
  companion().clearRecord();
  m = restart(5);
  ASSERT_EQ(m->load(5, -2, 0), S_OK);
  EXPECT_EQ(words(), (std::vector<std::string>{"IsCorEngFreeCommand", "TClassCheckCorEngBusy"}));
  // The file with "-" still lies in the folder, so the default "_" shows that it was left unread,
  // not that it was missing.
  EXPECT_EQ(m->getReferenceNameSeparator(), "_");

  // A command that can run without the companion, the companion away: -2,
  // no gateway, nothing sent, no preference file; the journal still opens.
  companion().stop();
  companion().clearRecord();
  const int opensBefore = JNLManager::get_nb_instance();
  m = restart(56);
  ASSERT_EQ(m->load(56, kLock, 0), S_OK);
  // kLock was passed in, but the process state holds -2: the load replaced the identifier when it
  // found no companion for a command that can do without it.
  EXPECT_EQ(PROCManager::getInstance()->getLockIdentifier(), -2);
  EXPECT_TRUE(words().empty());
  EXPECT_EQ(m->getReferenceNameSeparator(), "_");
  EXPECT_EQ(JNLManager::get_nb_instance(), opensBefore + 1);
  // ... unless the load comes from the catalog loader.
  m = restart(56);
  // The flag belongs to the new manager, so it is set after restart and before load. With it the
  // file is read and the separator is "-" again, although the companion is still away.
  m->setIsLoadFromCatuii(1);
  ASSERT_EQ(m->load(56, kLock, 0), S_OK);
  EXPECT_EQ(m->getReferenceNameSeparator(), "-");
  EXPECT_TRUE(shown().empty());
}

// ---------------------------------------------------------------- markers

TEST_F(ENVStartupTest, CommandsStartedByTheCompanionTakeItsMarkers) {
  // The connection closes without a reply and the loads still succeed, so a command does not
  // depend on an answer to its running report.
  companion().on("CATIAIsRunningCommand").closeConnection();
  begin(79);
  rq3test::writeFile(temp("klix_preferences.xml"), kPreferences);

  // The final load: the companion's lock identifier, the running report only.
  rq3test::writeFile(temp("runFromCor"), "4242\r\n");
  ENVManager* m = restart(79);
  // The 1 passed in does not survive: the marker's first line gives 4242, which becomes the lock
  // identifier, and the marker is deleted so that it can't serve another command.
  ASSERT_EQ(m->load(79, 1, 0), S_OK);
  EXPECT_TRUE(m->isRunFromCor());
  EXPECT_FALSE(m->isRunFromCatia());
  EXPECT_EQ(PROCManager::getInstance()->getLockIdentifier(), kLock);
  EXPECT_FALSE(rq3test::fileExists(temp("runFromCor")));
  ASSERT_TRUE(companion().waitForRequests(1));
  EXPECT_EQ(words(), std::vector<std::string>{"CATIAIsRunningCommand"});

  // The CATIA-options command runs as the command the marker's second line names.
  companion().clearRecord();
  rq3test::writeFile(temp("runFromCor"), "77\r\n12\r\n");
  m = restart(87);
  // Started as 87, the command becomes 12 from the marker's second line, and 77 from the first
  // line is its lock identifier.
  ASSERT_EQ(m->load(87, 1, 0), S_OK);
  EXPECT_EQ(PROCManager::getInstance()->get_command(), 12);
  EXPECT_EQ(PROCManager::getInstance()->getLockIdentifier(), 77);
  // The record was cleared before this load, so the wait is for this load's own report and is not
  // met by the earlier one.
  ASSERT_TRUE(companion().waitForRequests(1));
  EXPECT_EQ(words(), std::vector<std::string>{"CATIAIsRunningCommand"});

  // A command started from CATIA's side of the companion: its marker, nothing sent.
  companion().clearRecord();
  rq3test::writeFile(temp("runFromCatia"), "55\r\n");
  m = restart(83);
  ASSERT_EQ(m->load(83, 1, 0), S_OK);
  EXPECT_TRUE(m->isRunFromCatia());
  EXPECT_FALSE(m->isRunFromCor());
  EXPECT_EQ(PROCManager::getInstance()->getLockIdentifier(), 55);
  EXPECT_FALSE(rq3test::fileExists(temp("runFromCatia")));
  EXPECT_TRUE(words().empty());

  // A marker with no number gives the lock identifier 0.
  rq3test::writeFile(temp("runFromCatia"), "none\r\n");
  m = restart(83);
  // Text that is not a number doesn't stop the command; the load succeeds and the identifier is 0,
  // not the 1 passed in.
  ASSERT_EQ(m->load(83, 1, 0), S_OK);
  EXPECT_EQ(PROCManager::getInstance()->getLockIdentifier(), 0);
  EXPECT_TRUE(shown().empty());
}

TEST_F(ENVStartupTest, TheDisconnectGatewayCommandNeverConnects) {
  // This command gets through load without a companion, which is why the tests of the host
  // description use it too.
  ENVManager* m = begin(66);
  rq3test::writeFile(temp("user_settings"), "rollover_mode=1\r\n");
  ASSERT_EQ(m->load(66, kLock, 0), S_OK);
  EXPECT_TRUE(words().empty());
  EXPECT_FALSE(IWSettings::getInstance()->isActivated()) << "no user settings read";
  EXPECT_NE(m->getSocket(), nullptr) << "the client is there for the disconnect request";

  // Without KLIXV5_DIR it stops without a word; another command says why.
  {
    // The block limits the change to the environment, and the last manager started without the
    // folder is destroyed before the block ends.
    rq3test::ScopedEnv noInstallation;
    noInstallation.unset("KLIXV5_DIR");
    m = restart(66);
    EXPECT_EQ(m->load(66, kLock, 0), E_FAIL);
    EXPECT_TRUE(shown().empty());
    m = restart(5);
    EXPECT_EQ(m->load(5, kLock, 0), E_FAIL);
    // The boxes are not reset between the two loads, so the single entry also proves that command
    // 66 added none.
    EXPECT_EQ(shown(), std::vector<std::string>{"Variable KLIXV5_DIR is not defined"});
    ENVManager::destroyInstance();
  }
}

// The predicate the commands ask before they start: the running command of
// the process state decides whether the missing folder is told.
TEST_F(ENVStartupTest, TheInstallationFolderPredicateTellsTheRunningCommand) {
  ENVManager* m = begin(5);
  EXPECT_EQ(m->checkKLIXV5DirectoryIsValid(), 1);
  EXPECT_TRUE(shown().empty());
  rq3test::ScopedEnv noInstallation;
  noInstallation.unset("KLIXV5_DIR");
  m = restart(66);
  // The return value is 0 for both commands; only the box depends on which one is running.
  EXPECT_EQ(m->checkKLIXV5DirectoryIsValid(), 0);
  EXPECT_TRUE(shown().empty());
  m = restart(5);
  EXPECT_EQ(m->checkKLIXV5DirectoryIsValid(), 0);
  EXPECT_EQ(shown(), std::vector<std::string>{"Variable KLIXV5_DIR is not defined"});
  ENVManager::destroyInstance();
}

// ---------------------------------------------------------------- the installation

TEST_F(ENVStartupTest, ConfigurationFaultsStopTheCommandBeforeAnyConnection) {
  struct Case {
    const char* what;
    const char* key;
    std::string value;  // empty: the key is left out
    std::string message;
  };
  const std::string files = install().varValue("Klix_files_dir");
  // Each entry breaks one key and names the single box expected. In the last one the value refers
  // to a variable that SetUp has unset, and the message names it without its percent signs.
  const Case cases[] = {
      {"a directory with a backslash", "Klix_files_dir", files + "\\",
       "Directory " + files + "\\ ends with a backslash"},
      {"a required key missing", "Klix_reference_dir", "", "Key Klix_reference_dir is missing"},
      {"an undefined variable", "Klix_config_dir", "%RQ3_UNDEFINED%\\config",
       "Variable RQ3_UNDEFINED is not defined"},
  };
  acceptingCompanion();
  begin(5);
  for (const Case& c : cases) {
    // The good value is kept and put back at the end of the round, so that each case has one fault
    // only.
    const std::string sound = install().varValue(c.key);
    c.value.empty() ? install().removeVar(c.key) : install().var(c.key, c.value);
    install().build();
    // init alone would work on the instance that begin filled, so the old one is removed first to
    // have the rebuilt installation read afresh.
    RQ3CAAEnvConfig::removeInstance();
    RQ3CAAEnvConfig::getInstance()->init();
    catdialog::reset();
    ENVManager* m = restart(5);
    EXPECT_EQ(m->load(5, kLock, 0), E_FAIL) << c.what;
    EXPECT_EQ(shown(), std::vector<std::string>{c.message}) << c.what;
    // The record is not cleared in this loop, so zero means that no case so far has sent anything.
    EXPECT_EQ(companion().requestCount(), 0u) << c.what;
    // This only changes the variable; the next round's build() writes it out together with the
    // next fault.
    install().var(c.key, sound);
  }
}

TEST_F(ENVStartupTest, DirectoriesAreTestedForWritingOncePerProcess) {
  // A file where the export folder should be: it cannot be made.
  rq3test::writeFile(dir() + "/blocked", "a file");
  install().var("Klix_export_dir", dir() + "/blocked/export").noFolder("Klix_export_dir");
  acceptingCompanion();
  ENVManager* m = begin(5);
  EXPECT_EQ(m->load(5, kLock, 0), E_FAIL);
  ASSERT_EQ(shown().size(), 1u);
  // Heading, directory and closing sentence share one box, so its parts are searched for and not
  // compared as a whole.
  const std::string box = shown()[0];
  EXPECT_NE(box.find("These directories cannot be written:"), std::string::npos);
  EXPECT_NE(box.find(dir() + "/blocked/export"), std::string::npos);
  EXPECT_NE(box.find("The command is stopped"), std::string::npos);
  EXPECT_EQ(companion().requestCount(), 0u);
  EXPECT_TRUE(ENVManagerTestPeer::hasWriteAccessVerdicts());

  // The verdict stands for the process, even once the folder could be made...
  std::remove((dir() + "/blocked").c_str());
  catdialog::reset();
  m = restart(5);
  EXPECT_EQ(m->load(5, kLock, 0), E_FAIL);
  // The boxes were reset before this load, so the one counted is new: the stored verdict is
  // reported again by a later command.
  EXPECT_EQ(shown().size(), 1u);

  // ... a command without the lock tests nothing ...
  rq3test::writeFile(temp("klix_preferences.xml"), kPreferences);
  catdialog::reset();
  m = restart(5);
  // The last argument is 1 only here. The bad verdict on the export folder still stands, but this
  // load doesn't ask for it, and as no lock command is sent the test had to write the preference
  // file itself.
  EXPECT_EQ(m->load(5, kLock, 1), S_OK);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(companion().requestCount(), 0u) << "nothing is sent without the lock";

  // ... and a directory configured after the first test is not tested.
  install().var("Klix_export_dir", dir() + "/work/export2");
  install().build();
  RQ3CAAEnvConfig::removeInstance();
  RQ3CAAEnvConfig::getInstance()->init();
  // The same key now names another folder, and the earlier verdict no longer stops the command, so
  // a verdict belongs to the path and not to the key.
  m = restart(5);
  EXPECT_EQ(m->load(5, kLock, 0), S_OK);
}

TEST_F(ENVStartupTest, TheHostIsDescribedInTheConfiguration) {
  env().set("CATEnvName", "C:\\CATEnv\\CATIA.V5R28.B28.txt");
  install().forbiddenCharacters("*?");
  ENVManager* m = begin(66);
  ASSERT_EQ(m->load(66, kLock, 0), S_OK);
  EXPECT_EQ(m->getCatiaFullVersion(), "V5R28SP2");
  EXPECT_EQ(m->getCatiaReleaseNumber(), "28");
  EXPECT_EQ(m->getCatiaOperatingSystem(), "win_b64");
  // CATEnvName is split at the last backslash: "C:\CATEnv" is the path, and the name loses only
  // its ".txt", so the dots in "CATIA.V5R28.B28" remain.
  EXPECT_EQ(m->getCatiaEnvironmentPath(), "C:\\CATEnv");
  EXPECT_EQ(m->getCatiaEnvironmentName(), "CATIA.V5R28.B28");
  EXPECT_EQ(ENVManagerTestPeer::get("FORBIDDEN_CHARACTERS"), "*?");
  TYPVectorCATUnicodeString extensions;
  // An entry is put in first, so that the size of 0 shows the list was emptied and not merely left
  // untouched.
  extensions.push_back("old");
  EXPECT_EQ(m->getExternalFileExtensions(2, extensions), S_OK);
  EXPECT_EQ(extensions.size(), 0) << "the document types are bound at start-up";

  // Without the host's level, the automation object's configuration tells.
  cathost::setLevelInfoAvailable(false);
  m = restart(66);
  ASSERT_EQ(m->load(66, kLock, 0), S_OK);
  EXPECT_EQ(m->getCatiaFullVersion(), "V5R28SP2");
  // All sources give the same version, so the log entry is what shows that the first one failed
  // and the next was used.
  EXPECT_EQ(count(systemLog(), "Operation failed : CATGetCATIALevelInfo"), 1);

  // Without a host at all, the installation's description of it.
  cathost::removeHost();
  m = restart(66);
  ASSERT_EQ(m->load(66, kLock, 0), S_OK);
  EXPECT_EQ(m->getCatiaFullVersion(), "V5R28SP2");
  EXPECT_EQ(m->getCatiaDirectory(), (dir() + "/catia/B28\\").c_str());
  EXPECT_EQ(m->getCatiaEnvironmentPath(), "C:\\CATEnv");
  EXPECT_EQ(count(systemLog(), "Operation failed : getCatiaSystemConfigurationAndExecDirectory"), 1);
}

TEST_F(ENVStartupTest, ABadHostDescriptionIsReported) {
  install().envFile("catia_env", "<env>\r\n%RQ3_UNDEFINED%\r\n");
  ENVManager* m = begin(66);
  ASSERT_EQ(m->load(66, kLock, 0), S_OK) << "the host description never stops a command";
  // The name keeps its percent signs here, unlike the message for an undefined variable in the
  // configuration.
  EXPECT_EQ(shown(), std::vector<std::string>{"Variable %RQ3_UNDEFINED% is not defined"});
  EXPECT_EQ(count(systemLog(), "Operation failed : readKLIXCatiaEnvFile"), 1);
  EXPECT_EQ(count(systemLog(), "Operation failed : setDefaultValuesCATIAEnv"), 1);

  // A file without a block: the message without a line, and the defaults.
  catdialog::reset();
  install().envFile("catia_env", "nothing here\r\n");
  // The file is changed after begin, so it has to be written out again before the next manager
  // reads it.
  install().build();
  m = restart(66);
  ASSERT_EQ(m->load(66, kLock, 0), S_OK);
  EXPECT_EQ(shown(), std::vector<std::string>{"Variable  is not defined"});
  // The log still holds the entry of the first load, so a count of 1 means that the second load
  // added none.
  EXPECT_EQ(count(systemLog(), "Operation failed : readKLIXCatiaEnvFile"), 1) << "no failure this time";
}

// ---------------------------------------------------------------- the preference file

TEST_F(ENVStartupTest, ThePreferenceFileFormat) {
  // The preference file is read here through the entry for command 106, without load, so no
  // companion takes part and the file on disk is the one the test wrote.
  ENVManager* m = begin(106);
  rq3test::writeFile(temp("klix_preferences.xml"),
                     preferences({
                         "<CATIA_partnumber_separator>-</CATIA_partnumber_separator> trailing text",
                         "",
                         "<CATIA_reference_prefix>",
                         "REF_",
                         "</CATIA_reference_prefix>",
                         "<CATIA_supplier_prefix>S\tUP_</CATIA_supplier_prefix>",
                         "<CATIA_DLName_required_on_export>   </CATIA_DLName_required_on_export>",
                         "<CATIA_set_readonly_properties_on_create>",
                         "A",
                         "B</CATIA_set_readonly_properties_on_create>",
                         "<CATIA_set_readonly_properties_on_create>",
                         "C",
                         "D",
                         "</CATIA_set_readonly_properties_on_create>",
                         "<Klix_doc_dir>C:\\\\data\\\\doc</Klix_doc_dir>",
                         "<CATIA_seed_part_id>\\\\server\\\\share</CATIA_seed_part_id>",
                     }));
  ASSERT_EQ(m->initializePropertiesForcatalogBrowser(106), S_OK);
  EXPECT_EQ(m->getReferenceNameSeparator(), "-");
  EXPECT_EQ(m->getReferencePrefix(), "REF_");
  EXPECT_EQ(m->getSupplierPrefix(), "SUP_") << "tabs are removed";
  // Three blanks count as no value. The key then exists as an empty list, so asking for its text
  // gives an empty string.
  EXPECT_EQ(m->exportDlNameRequired(), "") << "no value: a list took the default text's place";
  EXPECT_TRUE(ENVManagerTestPeer::hasKey("CATIA_DLName_required_on_export"));
  EXPECT_EQ(ENVManagerTestPeer::listValue("CATIA_DLName_required_on_export"), std::vector<std::string>{});
  // The key is defined twice, and the second definition with "C" and "D" neither replaces nor
  // extends the first. The closing tag may also follow the last entry on its own line, as it does
  // after "B".
  EXPECT_EQ(ENVManagerTestPeer::listValue("CATIA_set_readonly_properties_on_create"),
            (std::vector<std::string>{"A", "B"}))
      << "a list is kept";
  // The file holds doubled backslashes, C:\\data\\doc, and each pair is read as one.
  EXPECT_EQ(m->getDocDir(), "C:\\data\\doc");
  // In the file the value is \\server\\share. Only the inner pair shrinks to one, because a
  // network path needs the two in front.
  EXPECT_EQ(m->getSeedPartID(), "\\\\server\\share") << "the leading pair is kept";
  EXPECT_TRUE(shown().empty());

  // Nothing between the root tags; no file; a short file; an unterminated definition.
  rq3test::writeFile(temp("klix_preferences.xml"), preferences({}));
  m = restart(106);
  EXPECT_EQ(m->initializePropertiesForcatalogBrowser(106), S_OK);
  std::remove(temp("klix_preferences.xml").c_str());
  m = restart(106);
  // At this entry a missing file is noted in the journal and nothing more, whereas a load that
  // holds the lock fails and shows the box.
  EXPECT_EQ(m->initializePropertiesForcatalogBrowser(106), S_OK);
  EXPECT_NE(xmlJournal().find("klix_preferences.xml file does not exist"), std::string::npos);
  rq3test::writeFile(temp("klix_preferences.xml"), "<?xml?>\r\n<KLIX_PREFERENCES>\r\n");
  m = restart(106);
  EXPECT_EQ(m->initializePropertiesForcatalogBrowser(106), E_FAIL);
  EXPECT_EQ(shownPaths(), std::vector<std::string>{preferencesUnreadable()});
  // A definition without its end: the file cannot be read, whatever its key.
  const struct {
    const char* what;
    std::vector<std::string> lines;
  } broken[] = {
      {"the closing root tag does not end a definition", {"<CATIA_oem_prefix>", "OEM_"}},
      {"a key of one letter", {"<CATIA_oem_prefix>OEM_</CATIA_oem_prefix>", "<a>value"}},
      {"no key", {"OEM_"}},
  };
  for (const auto& b : broken) {
    catdialog::reset();
    rq3test::writeFile(temp("klix_preferences.xml"), preferences(b.lines));
    m = restart(106);
    EXPECT_EQ(m->initializePropertiesForcatalogBrowser(106), E_FAIL) << b.what;
    EXPECT_EQ(shownPaths(), std::vector<std::string>{preferencesUnreadable()}) << b.what;
  }
  // Four failures in the whole test: the file that stops after the opening root tag, and the three
  // in the table. The empty and the missing file add none.
  EXPECT_EQ(
      count(systemLog(), "initializeProperties: 6001 - Error : Operation failed : readPropertiesFileXml"), 4);
}

// ---------------------------------------------------------------- the companion client

TEST_F(ENVStartupTest, OneCompanionClientPerManager) {
  // start is used in place of begin, so the configuration is not read and there is no port yet.
  ENVManager* m = start(5);
  EXPECT_EQ(m->init_socket(), E_FAIL) << "no port configured";
  EXPECT_EQ(
      count(systemLog(), "RQ3CAAEnvironment::init_socket: 6001 - Error : Operation failed : getSocketPort"),
      1);
  ASSERT_EQ(ENVManagerTestPeer::text("Klix_socket_port", "5999"), S_OK);
  // The test starts no listener on this port, so success means that the client was created, not
  // that anyone answered.
  EXPECT_EQ(m->init_socket(), S_OK);
  SOCKManager* client = m->getSocket();
  ASSERT_NE(client, nullptr);
  // A second call succeeds and keeps the client it finds; the only trace of it is the log entry
  // 6002.
  EXPECT_EQ(m->init_socket(), S_OK);
  EXPECT_EQ(m->getSocket(), client);
  EXPECT_EQ(
      count(systemLog(), "RQ3CAAEnvironment::init_socket: 6002 - Error : Object exists already : _p_corvane"),
      1);
  EXPECT_EQ(m->free_socket(), S_OK);
  EXPECT_EQ(m->getSocket(), nullptr);
  EXPECT_FALSE(SOCKManager::instanceExists());
  // Freeing twice is allowed: with no client left the call still returns S_OK.
  EXPECT_EQ(m->free_socket(), S_OK);
}

TEST_F(ENVStartupTest, LoginWaitDefaultsAndNumbers) {
  ENVManager* m = start(5);
  // The variable is read at each call, so one manager sees all three values: unset gives 180, text
  // that is not a number gives 0, and "5" gives 5.
  EXPECT_EQ(m->getVarEnvLoginWait(), 180);
  env().set("KLIX_LOGIN_WAIT", "abc");
  EXPECT_EQ(m->getVarEnvLoginWait(), 0);
  env().set("KLIX_LOGIN_WAIT", "5");
  EXPECT_EQ(m->getVarEnvLoginWait(), 5);
}

}  // namespace
