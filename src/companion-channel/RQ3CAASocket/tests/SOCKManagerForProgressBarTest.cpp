/*
 * Drives the progress window's client against a scripted companion that plays the window and
 * records requests and connections. The cases follow a client from its greeting to its closing,
 * then try a port that is absent, refused or set elsewhere, a silent import, task counts and
 * answers longer than one receive. The largest group covers cancelling, where a marker file and an
 * answer on the connection must come together. Receives block, so those cases put the answer on
 * its way before they create the marker.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "SOCKTestWorld.h"

namespace {

// A command runs: its process state and configuration manager exist, the
// temporary directory is the installation's.
class SOCKManagerForProgressBarTest : public SOCKTestWorld {
 protected:
  // The base world comes first, since its installation supplies the temporary folder. The folder
  // is set in ENVManager because the client takes it from there when it looks for the marker.
  void SetUp() override {
    SOCKTestWorld::SetUp();
    ENVManager::createInstance();
    PROCManager::createInstance()->setCommand(5);
    ASSERT_EQ(ENVManagerTestPeer::text(ENVManager::_ENVCteTMP_DIR, install().tempDir()), S_OK);
  }

  // The client looks here only as long as the setting names the installation's folder; one case
  // below moves the setting away.
  std::string marker() const { return tempFile("cancel_process"); }
  // The texts the progress window received, in order.
  std::vector<std::string> texts() const {
    // The copies outlive the companion's record, so a whole conversation can be compared in one
    // assertion.
    std::vector<std::string> out;
    for (const auto& r : companion().requests()) out.push_back(r.text);
    return out;
  }
};

// Sent by connectClientToServer itself, so it is request 0 of a connected client and the messages
// of a case begin at index 1.
const char kGreeting[] = "msg@PB:from=CATIA::SET,initCATIAService;";

TEST_F(SOCKManagerForProgressBarTest, GreetsThenSendsStepsAndClosesWithItsReason) {
  SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::getInstance();
  ASSERT_NE(bar, nullptr);
  // A second call must return the same client; a new one would greet again and upset the counts
  // below.
  EXPECT_EQ(SOCKManagerForProgressBar::getInstance(), bar);
  EXPECT_TRUE(bar->isProgressBarEnable());
  EXPECT_EQ(bar->sendMessageToProgressBar(5, 505, 10, "1"), S_OK);
  EXPECT_EQ(bar->sendMessageToProgressBar("SET,free text"), S_OK);
  EXPECT_EQ(bar->closeProgressBar("CLOSE_BY_CANCEL"), S_OK);
  // Four requests: the greeting, two messages and the closing reason.
  ASSERT_TRUE(companion().waitForRequests(4));
  EXPECT_EQ(texts(), (std::vector<std::string>{kGreeting, "msg@PB:from=CATIA::5,505,10,1;",
                                               "msg@PB:from=CATIA::SET,free text;",
                                               "msg@PB:from=CATIA::CLOSE_BY_CANCEL;"}));
  EXPECT_EQ(companion().requests()[1].channel, companion::Channel::ProgressBar);
  // The word is the text without the header and the closing semicolon.
  EXPECT_EQ(companion().requests()[1].word, "5,505,10,1");
  // One connection for the whole process, closed by the client.
  EXPECT_EQ(companion().connections().size(), 1u);
  // The close is seen by the companion on its own time, so it is waited for and not read at once.
  EXPECT_TRUE(companion().waitForConnectionClosed(1));
  EXPECT_FALSE(companion().connections()[0].closedByCompanion);
  EXPECT_EQ(SOCKManagerForProgressBar::removeInstance(), S_OK);
  EXPECT_FALSE(SOCKManagerForProgressBar::isInstantiated());
}

TEST_F(SOCKManagerForProgressBarTest, ThePortOfTheConfigurationManagerComesFirst) {
  // A second window on a port of its own. The installation's companion keeps listening, so a
  // client that took the wrong port would show up there.
  companion::Companion window(install().tempDir());
  ASSERT_EQ(ENVManagerTestPeer::text(CATUnicodeString("Klix_socket_port"), std::to_string(window.port())),
            S_OK);
  SOCKManagerForProgressBar::getInstance();
  ASSERT_TRUE(window.waitForRequests(1));
  EXPECT_EQ(window.requests()[0].text, kGreeting);
  // Not even the greeting went to the port of the environment setting.
  EXPECT_EQ(companion().requestCount(), 0u);
  SOCKManagerForProgressBar::removeInstance();
}

TEST_F(SOCKManagerForProgressBarTest, WithoutAPortTheClientIsSilentAndSucceeds) {
  // A negative number, zero and a word: the constructor ends with port -1 for each of them.
  for (const char* value : {"-5", "0", "none"}) {
    SCOPED_TRACE(value);
    rq3test::Installation other(dir() + "/other-" + value);
    other.var("Klix_socket_port", value).build();
    // The configuration is made anew, so that the port is read from this round's installation and
    // not from the one before.
    RQ3CAAEnvConfig::removeInstance();
    RQ3CAAEnvConfig::getInstance()->init();
    // Captured around the creation only, because the message about the port is printed by the
    // constructor.
    testing::internal::CaptureStdout();
    SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::createInstance();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Unable to read \"<Klix_socket_port>\"\n"), std::string::npos);
    EXPECT_FALSE(bar->isProgressBarEnable());
    EXPECT_EQ(bar->sendMessageToProgressBar(0, 300, 0, "1"), S_OK);
    EXPECT_EQ(bar->sendMessageToProgressBar("x"), S_OK);
    // The marker is there, but a disabled client returns before it looks for one.
    rq3test::writeFile(marker(), "");
    EXPECT_FALSE(bar->isProcessCanceledByUser());
    // Returns at once: a receive here would have no connection to read from.
    EXPECT_EQ(bar->getNbTasks(), 0);
    EXPECT_EQ(bar->closeProgressBar("CLOSE_WITH_ERROR"), S_OK);
    SOCKManagerForProgressBar::removeInstance();
  }
  EXPECT_EQ(companion().requestCount(), 0u);
  // The constructor returns before it starts the socket library, so there is nothing to clean up
  // either.
  EXPECT_EQ(win::winsock::startups(), 0);
}

TEST_F(SOCKManagerForProgressBarTest, ASilentImportNeverTalksToTheWindow) {
  PROCManager::getInstance()->setCommand(9);
  ASSERT_EQ(ENVManagerTestPeer::text(ENVManager::_ENVCteSILENT_IMPORT, "TRUE"), S_OK);
  // The client is made and has its port, but connectClientToServer returns before connecting, so
  // not even a greeting is sent.
  SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::getInstance();
  // Has no lasting effect: the next call runs silentImport, which switches the client off again.
  bar->setProgressBarEnable(true);
  EXPECT_FALSE(bar->isProgressBarEnable());
  bar->setProgressBarEnable(true);
  EXPECT_EQ(bar->sendMessageToProgressBar(1, 505, 0, "3"), S_OK);
  rq3test::writeFile(marker(), "");
  EXPECT_FALSE(bar->isProcessCanceledByUser());
  // The send inside switches the client off again, and that keeps the call from waiting for an
  // answer nobody was asked for.
  EXPECT_EQ(bar->getNbTasks(), 0);
  SOCKManagerForProgressBar::removeInstance();
  EXPECT_EQ(companion().requestCount(), 0u);
}

TEST_F(SOCKManagerForProgressBarTest, TheCancelMarkerAnnouncesTheWindowsAnswer) {
  SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::getInstance();
  ASSERT_TRUE(companion().waitForRequests(1));
  // The window's answer waits on the connection; without the marker it is not read.
  ASSERT_TRUE(companion().send(1, "cancel_process"));
  EXPECT_FALSE(bar->isProcessCanceledByUser());
  EXPECT_FALSE(PROCManager::getInstance()->get_stop_process());

  rq3test::writeFile(marker(), "");
  // Now the marker lets the client read the answer that has been waiting since before the first
  // test.
  EXPECT_TRUE(bar->isProcessCanceledByUser());
  // The marker is used up by the test that found it.
  EXPECT_FALSE(rq3test::fileExists(marker()));
  EXPECT_TRUE(PROCManager::getInstance()->get_stop_process());

  // Cleared by hand, since otherwise the last check below would see the flag of the first cancel.
  PROCManager::getInstance()->set_stop_process(false);
  // An answer without the cancel word: the marker is used up all the same, but the process goes
  // on.
  ASSERT_TRUE(companion().send(1, "continue"));
  rq3test::writeFile(marker(), "");
  EXPECT_FALSE(bar->isProcessCanceledByUser());
  EXPECT_FALSE(rq3test::fileExists(marker()));
  EXPECT_FALSE(PROCManager::getInstance()->get_stop_process());
  SOCKManagerForProgressBar::removeInstance();
}

// The marker is looked for in the temporary folder as set at each check: a
// folder set anew is followed, and a folder that does not exist holds none.
TEST_F(SOCKManagerForProgressBarTest, TheCancelMarkerFollowsTheTemporaryFolderSetting) {
  SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::getInstance();
  ASSERT_TRUE(companion().waitForRequests(1));
  // This first test starts the watch on the old folder, so the new setting must end that watch as
  // well as change the path.
  EXPECT_FALSE(bar->isProcessCanceledByUser());
  const std::string other = install().tempDir() + "/other";
  ASSERT_EQ(ENVManagerTestPeer::text(ENVManager::_ENVCteTMP_DIR, other), S_OK);
  rq3test::writeFile(marker(), "");  // in the folder no longer set
  EXPECT_FALSE(bar->isProcessCanceledByUser());
  // The marker in the old folder is neither taken for a cancel nor deleted.
  EXPECT_TRUE(rq3test::fileExists(marker()));
  // Looking for the marker must not create the folder.
  EXPECT_FALSE(rq3test::fileExists(other));

  ASSERT_TRUE(companion().send(1, "cancel_process"));
  // The folder appears together with the marker. It could not be watched before, so the next test
  // simply looks.
  rq3test::writeFile(other + "/cancel_process", "");
  EXPECT_TRUE(bar->isProcessCanceledByUser());
  EXPECT_FALSE(rq3test::fileExists(other + "/cancel_process"));
  EXPECT_TRUE(PROCManager::getInstance()->get_stop_process());
  SOCKManagerForProgressBar::removeInstance();
}

// Between two tests the folder is looked into again only when a name in it
// changed; however the marker came, the next test finds it.
TEST_F(SOCKManagerForProgressBarTest, AMarkerPutThereBetweenTwoTestsIsFoundByTheNext) {
  const std::string folder = install().tempDir();
  auto rename = [](const std::string& from, const std::string& to) {
    // The assertion sits in a function without a result, and a failure leaves only the lambda, not
    // the test.
    ASSERT_EQ(std::rename(from.c_str(), to.c_str()), 0);
  };
  struct Case {
    const char* how;
    std::function<void()> put;
  };
  const Case cases[] = {
      {"written", [&] { rq3test::writeFile(marker(), ""); }},
      {"renamed into place",
       [&] {
         // The first name is not the marker's; only the rename makes the marker appear, with no
         // write under its own name.
         rq3test::writeFile(folder + "/cancel_process.partial", "");
         rename(folder + "/cancel_process.partial", marker());
       }},
      {"moved in from another folder",
       [&] {
         // Comes from outside the watched folder, so the only thing to notice there is the
         // arriving name.
         rq3test::writeFile(dir() + "/cancel_process", "");
         rename(dir() + "/cancel_process", marker());
       }},
      {"written by another process",
       [&] { ASSERT_EQ(std::system(("touch '" + marker() + "'").c_str()), 0); }},
      {"written by the companion", [&] { companion().writeFile("cancel_process", "cancel_process"); }},
      {"with the folder made anew",
       [&] {
         // The folder that was watched is gone, and a new one has taken its path; the watch must
         // not stay with the old one.
         std::filesystem::remove_all(folder);
         std::filesystem::create_directories(folder);
         rq3test::writeFile(marker(), "");
       }},
      {"in a folder that was not there at the last test",
       [&] {
         std::filesystem::remove_all(folder);
         // One test while the folder is away, so that the client has met its absence before the
         // marker comes.
         EXPECT_FALSE(SOCKManagerForProgressBar::getInstance()->isProcessCanceledByUser());
         std::filesystem::create_directories(folder);
         rq3test::writeFile(marker(), "");
       }},
  };
  SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::getInstance();
  ASSERT_TRUE(companion().waitForRequests(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // The first round may look into the folder; the next ones can be answered by the watch alone,
    // and that is the state in which a marker could be overlooked.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(bar->isProcessCanceledByUser());
    // Names that are not the marker's change nothing either.
    rq3test::writeFile(folder + "/desc.xml", "");
    // Creating and removing another file changes the folder, which makes the client look again
    // without finding a marker.
    std::remove((folder + "/desc.xml").c_str());
    EXPECT_FALSE(bar->isProcessCanceledByUser());
    // Sent before the marker is put there, because the test that finds the marker blocks until an
    // answer arrives.
    ASSERT_TRUE(companion().send(1, "cancel_process"));
    c.put();
    EXPECT_TRUE(bar->isProcessCanceledByUser());
    EXPECT_FALSE(rq3test::fileExists(marker()));
    PROCManager::getInstance()->set_stop_process(false);
  }
  SOCKManagerForProgressBar::removeInstance();
}

// A marker left from before the first test, and one put back while the
// client answers another, are found too.
TEST_F(SOCKManagerForProgressBarTest, AMarkerThereBeforeTheFirstTestOrAfterTheLastFoundIsFound) {
  // Written before the client exists, so no watch can report it; the first test has to look for
  // itself.
  rq3test::writeFile(marker(), "");
  SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::getInstance();
  ASSERT_TRUE(companion().waitForRequests(1));
  ASSERT_TRUE(companion().send(1, "continue"));
  // False because the answer is "continue", not because the marker was overlooked: the next check
  // shows it was used up.
  EXPECT_FALSE(bar->isProcessCanceledByUser());
  EXPECT_FALSE(rq3test::fileExists(marker()));

  ASSERT_TRUE(companion().send(1, "cancel_process"));
  rq3test::writeFile(marker(), "");
  EXPECT_TRUE(bar->isProcessCanceledByUser());
  // Follows a found marker directly. No empty look lies between, so the client must look again and
  // not rely on the watch.
  ASSERT_TRUE(companion().send(1, "cancel_process"));
  rq3test::writeFile(marker(), "");
  EXPECT_TRUE(bar->isProcessCanceledByUser());
  // No third marker and no third answer: the call must return false without starting a receive,
  // which would block.
  EXPECT_FALSE(bar->isProcessCanceledByUser());
  SOCKManagerForProgressBar::removeInstance();
}

TEST_F(SOCKManagerForProgressBarTest, AnAnswerIsAtMost1024BytesTheRestWaits) {
  SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::getInstance();
  ASSERT_TRUE(companion().waitForRequests(1));
  const std::string k1024(1024, 'k');
  // 1030 bytes in all: the first receive takes the 1024 letters, the second the remaining
  // "a%3Db+", which decodes to "a=b ".
  ASSERT_TRUE(companion().send(1, k1024 + "a%3Db+"));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // both parts on their way
  CATUnicodeString answer;
  EXPECT_EQ(bar->getAnswerFromServer(&answer), S_OK);
  EXPECT_EQ(std::string(answer.CastToCharPtr()), k1024);
  EXPECT_EQ(bar->getAnswerFromServer(&answer), S_OK);
  EXPECT_EQ(answer, "a=b ");
  SOCKManagerForProgressBar::removeInstance();
  // Starts with a text so that the failed receive can be seen to empty it.
  CATUnicodeString after("x");
  // Without a connection a receive fails.
  SOCKManagerForProgressBar* none = SOCKManagerForProgressBar::getInstance();
  // Closes the socket while the client object lives on.
  none->closeProgressBar("CLOSE");
  EXPECT_EQ(none->getAnswerFromServer(&after), E_FAIL);
  EXPECT_TRUE(after.IsNull());
  SOCKManagerForProgressBar::removeInstance();
}

TEST_F(SOCKManagerForProgressBarTest, TaskCountIsTheWindowsNumber) {
  // This rule serves one request and then gives way to the next rule, so the two calls below get
  // "7" and "several".
  companion().on("GET_NB_TASKS").reply("7").times(1);
  companion().on("GET_NB_TASKS").reply("several");
  SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::getInstance();
  EXPECT_EQ(bar->getNbTasks(), 7);
  EXPECT_EQ(bar->getNbTasks(), 0);
  // The greeting and the two questions.
  ASSERT_TRUE(companion().waitForRequests(3));
  EXPECT_EQ(companion().requests()[1].text, "msg@PB:from=CATIA::GET_NB_TASKS;");
  // A window that was switched off is not asked and not waited for.
  bar->setProgressBarEnable(false);
  EXPECT_EQ(bar->getNbTasks(), 0);
  EXPECT_EQ(companion().requestCount(), 3u);
  SOCKManagerForProgressBar::removeInstance();
}

TEST_F(SOCKManagerForProgressBarTest, ARefusedConnectionLeavesTheClientEnabledAndItsSendsFail) {
  // A port on which nobody listens, so the connect is refused and does not block.
  ASSERT_EQ(
      ENVManagerTestPeer::text(CATUnicodeString("Klix_socket_port"), std::to_string(companion::freePort())),
      S_OK);
  SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::getInstance();
  EXPECT_TRUE(bar->isProgressBarEnable());
  // Still fails: the first refusal closed the socket, and this client does not make another.
  EXPECT_EQ(bar->connectClientToServer(), E_FAIL);
  // Unlike a client without a port, which reports success, this one is enabled and passes the
  // failed send on.
  EXPECT_EQ(bar->sendMessageToProgressBar(0, 301, 0, "1"), E_FAIL);
  // The failed receive ends as a count of 0, not as an error.
  EXPECT_EQ(bar->getNbTasks(), 0);
  SOCKManagerForProgressBar::removeInstance();
}

TEST_F(SOCKManagerForProgressBarTest, ANewClientEndsTheOldOnesConnection) {
  SOCKManagerForProgressBar::createInstance();
  ASSERT_TRUE(companion().waitForRequests(1));
  // Creating again first removes the old client, and that closes connection 1.
  SOCKManagerForProgressBar* second = SOCKManagerForProgressBar::createInstance();
  EXPECT_EQ(SOCKManagerForProgressBar::getInstance(), second);
  EXPECT_TRUE(companion().waitForConnectionClosed(1));
  ASSERT_TRUE(companion().waitForRequests(2));
  // The second greeting came on a new connection and not on the one left over.
  EXPECT_EQ(companion().requests()[1].connection, 2);
  SOCKManagerForProgressBar::removeInstance();
}

TEST_F(SOCKManagerForProgressBarTest, DeleteCancelProcessFileRemovesALeftOverMarker) {
  rq3test::writeFile(marker(), "");
  SOCKManagerForProgressBar::deleteCancelProcessFile();
  EXPECT_FALSE(rq3test::fileExists(marker()));
  SOCKManagerForProgressBar::deleteCancelProcessFile();  // none: nothing happens
  // The static call must not bring a client into being, since that would connect to the window.
  EXPECT_FALSE(SOCKManagerForProgressBar::isInstantiated());
}

}  // namespace
