// The companion playing a Save Manager session, seen from a plain client.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "CompanionSaveManager.h"
#include "CompanionStandIn.h"
#include "CompanionTestClient.h"
#include "RQ3TestSupport.h"

namespace {

using companiontest::Client;

class CompanionSaveManagerTest : public rq3test::TempDirTest {
 protected:
  std::string ask(companion::Companion& c, const std::string& text) {
    Client client(c.port());
    client.send(text);
    return client.receive();
  }
  void tell(companion::Companion& c, const std::string& text) {
    Client client(c.port());
    client.send(text);
  }
};

TEST_F(CompanionSaveManagerTest, ASessionFromTheLockToTheUnlock) {
  companion::Companion c(dir());
  companion::SaveManagerOptions options;
  options.results = ":ok\r\nQV\r\n";
  companion::SaveManager manager(c, options);
  std::mutex mutex;
  std::vector<std::string> delivered;
  manager.setInbound([&](const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    delivered.push_back(text);
  });

  EXPECT_EQ(ask(c, "IsCorEngFreeCommand"), "FREE");
  EXPECT_EQ(ask(c, "TClassCheckCorEngBusy"), "FREE");
  EXPECT_EQ(ask(c, "LockSocketServerCommand__param__process_id=42"), "locked");
  EXPECT_EQ(rq3test::readFile(path("results")), ":ok\r\nQV\r\n");
  EXPECT_NE(rq3test::readFile(path("klix_preferences.xml")).find("<KLIX_PREFERENCES>"), std::string::npos);

  EXPECT_FALSE(manager.saveManagerShown());
  rq3test::writeFile(path("desc.xml"), "<phase 1/>");
  tell(c, "SaveManagerCommand");
  ASSERT_TRUE(manager.waitForSaveManager());
  rq3test::writeFile(path("desc.xml"), "<changed later/>");
  EXPECT_EQ(manager.description(), "<phase 1/>");

  rq3test::writeFile(path("highlight_v01.txt"), "<selection>\n");
  tell(c, "DCHInSaveManagerAction");
  ASSERT_TRUE(manager.waitForHighlights(1));
  EXPECT_EQ(manager.highlights(), std::vector<std::string>{"<selection>\n"});

  manager.navigate();
  manager.lock();
  manager.highlightDone();
  manager.close(true);
  manager.close(false);
  const std::vector<std::string> texts{"Msg2DCH 1", "Msg2DCH 0", "Msg2DCHInSaveManagerDone",
                                       "Msg2SaveManagerClosed 1", "Msg2SaveManagerClosed 0"};
  EXPECT_EQ(manager.inboundSent(), texts);
  EXPECT_EQ(delivered, texts);
  EXPECT_EQ(ask(c, "UnlockSocketServerCommand__param__process_id=42"), "unlocked");
  EXPECT_EQ(manager.requestWords(),
            (std::vector<std::string>{"IsCorEngFreeCommand", "TClassCheckCorEngBusy",
                                      "LockSocketServerCommand", "SaveManagerCommand",
                                      "DCHInSaveManagerAction", "UnlockSocketServerCommand"}));
}

TEST_F(CompanionSaveManagerTest, HighlightsAnsweredAtOnceAndTheProgressWindowCancels) {
  companion::Companion c(dir());
  companion::SaveManagerOptions options;
  options.answerHighlights = true;
  companion::SaveManager manager(c, options);
  std::mutex mutex;
  std::vector<std::string> delivered;
  manager.setInbound([&](const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    delivered.push_back(text);
  });
  tell(c, "DCHInSaveManagerAction");
  ASSERT_TRUE(manager.waitForHighlights(1));
  EXPECT_EQ(manager.highlights(), std::vector<std::string>{""});  // no file: nothing read
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(delivered, std::vector<std::string>{"Msg2DCHInSaveManagerDone"});
  }

  EXPECT_FALSE(manager.cancelInProgressWindow());  // no progress window yet
  Client bar(c.port());
  ASSERT_TRUE(bar.send("msg@PB:from=CATIA::SET,initCATIAService;"));
  ASSERT_TRUE(bar.send("msg@PB:from=CATIA::3,301,19,1;"));
  ASSERT_TRUE(manager.waitForProgress("3,301,19,1"));
  EXPECT_EQ(manager.progress(), (std::vector<std::string>{"SET,initCATIAService", "3,301,19,1"}));
  EXPECT_TRUE(manager.requestWords().size() == 1);
  ASSERT_TRUE(manager.cancelInProgressWindow());
  EXPECT_EQ(bar.receive(), "cancel_process");
  EXPECT_TRUE(rq3test::fileExists(path("cancel_process")));
  EXPECT_FALSE(manager.waitForProgress("CLOSE_BY_CANCEL", 50));
}

}  // namespace
