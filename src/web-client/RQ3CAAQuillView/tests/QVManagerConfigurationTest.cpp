/*
 * Checks how configuration replies become the manager's statics, how the singleton lives, and that
 * tokens are masked in the debug log. The reply tests call setConfigurations directly and read the
 * private statics through QVManagerTestPeer. The last test takes a window from openWindow to
 * closeWindow and then searches the log that this left.
 */
#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QVTestWorld.h"

namespace {

class QVManagerConfigurationTest : public QVTestWorld {
 protected:
  // The web-client debug log's text (the one file of the temporary folder).
  std::string debugLog() {
    const std::string folder = install().tempDir();
    std::string text;
    // A folder that cannot be opened gives an empty text, which the caller has to check for.
    if (DIR* d = opendir(folder.c_str())) {
      while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        // rfind limited to position 0 matches only a name that starts with the prefix.
        if (name.rfind("klix_qvhosted_out_", 0) == 0) text += rq3test::readFile(folder + "/" + name);
      }
      closedir(d);
    }
    return text;
  }
};

struct Statics {
  std::string url, toolbar, prefix, active;
  std::vector<std::string> tokens;
};

// The malformed reply is cut into "qv_url", "=x", "colour=red", an empty piece and "qv_url=b". The
// first two are refused, the third has an unknown key and the fourth is skipped, so only the last
// one sets a value.
TEST_F(QVManagerConfigurationTest, RepliesSetTheKeysTheyCarry) {
  struct Case {
    const char* what;
    const char* reply;
    Statics expected;
  } cases[] = {
      {"a complete reply, in any order",
       "tokens=t1 t2__param__active_token=t2__param__token_prefix=#t=__param__toolbar_url=https://qv/bar"
       "__param__qv_url=https://qv/app/",
       {"https://qv/app/", "https://qv/bar", "#t=", "t2", {"t1", "t2"}}},
      {"keys whatever their case", "QV_URL=a__param__TOKENS=t1 t2", {"a", "unknown", "", "", {"t1", "t2"}}},
      {"a value holding =", "toolbar_url=a=b", {"unknown", "a=b", "", "", {}}},
      {"an empty token list", "tokens=", {"unknown", "unknown", "", "", {}}},
      {"a trailing blank", "tokens=t1 t2 ", {"unknown", "unknown", "", "", {"t1", "t2"}}},
      {"two blanks in a row", "tokens=t1  t2", {"unknown", "unknown", "", "", {"t1", "", "t2"}}},
      {"the second tokens piece wins", "tokens=t1__param__tokens=t3", {"unknown", "unknown", "", "", {"t3"}}},
      {"pieces without =, starting with = or of unknown keys",
       "qv_url__param__=x__param__colour=red__param____param__qv_url=b",
       {"b", "unknown", "", "", {}}},
      {"an empty reply", "", {"unknown", "unknown", "", "", {}}},
  };
  QVManager* m = manager();
  for (const Case& c : cases) {
    // The cases share one manager and its statics, so without a reset the values of one case would
    // show up in the next.
    QVManagerTestPeer::reset();
    EXPECT_EQ(m->setConfigurations(c.reply), 0) << c.what;
    EXPECT_EQ(QVManagerTestPeer::url(), c.expected.url) << c.what;
    EXPECT_EQ(QVManagerTestPeer::toolbarUrl(), c.expected.toolbar) << c.what;
    EXPECT_EQ(QVManagerTestPeer::prefix(), c.expected.prefix) << c.what;
    EXPECT_EQ(QVManagerTestPeer::active(), c.expected.active) << c.what;
    EXPECT_EQ(QVManagerTestPeer::tokens(), c.expected.tokens) << c.what;
  }
}

TEST_F(QVManagerConfigurationTest, ALaterReplyReplacesOnlyWhatItCarries) {
  QVManager* m = manager();
  m->setConfigurations("qv_url=https://qv/app/__param__active_token=t2__param__tokens=t1 t2");
  // Carries neither qv_url nor active_token, so both must survive, while the token list is
  // replaced whole rather than extended.
  m->setConfigurations("tokens=t3__param__token_prefix=?t=");
  EXPECT_EQ(QVManagerTestPeer::url(), "https://qv/app/");
  EXPECT_EQ(QVManagerTestPeer::active(), "t2");
  EXPECT_EQ(QVManagerTestPeer::prefix(), "?t=");
  EXPECT_EQ(QVManagerTestPeer::tokens(), std::vector<std::string>{"t3"});
}

TEST_F(QVManagerConfigurationTest, TheSingletonIsMadeOnce) {
  EXPECT_EQ(QVManager::getInstance(), nullptr);
  QVManager* m = QVManager::createInstance();
  EXPECT_EQ(QVManager::createInstance(), m);
  EXPECT_EQ(QVManager::getInstance(), m);
  QVManager::destroyInstance();
  EXPECT_EQ(QVManager::getInstance(), nullptr);
  // With no instance left, a second call has to return without doing anything.
  QVManager::destroyInstance();
}

TEST_F(QVManagerConfigurationTest, TheDebugLogShowsTokensMasked) {
  RQ3CAADebugOptions::setDebugSettingsValue("CATIA_INDEPENDENT_OUTPUT=true");
  // The log is made anew after the option is set, so that it starts with that setting.
  QVDebugLogFile::destroyInstance();
  QVDebugLogFile::createInstance();
  configuration(
      "qv_url=https://qv/app/__param__active_token=SECRETTOKEN2__param__tokens=SECRETTOKEN1 SECRETTOKEN2");
  startCommand();
  QVManager* m = manager();
  EXPECT_EQ(m->openWindow(), 0);
  catloop::runUntilIdle();
  endCommand();
  EXPECT_EQ(m->createTab("SECRETTOKEN3", 1), 0);
  catloop::runUntilIdle();
  EXPECT_EQ(m->closeTab("SECRETTOKEN3", "SECRETTOKEN1"), 0);
  m->closeWindow(0);
  catloop::runUntilIdle();

  const std::string log = debugLog();
  // The last check below would also hold for an empty log, so an empty one ends the test here.
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.find("[active_token] : [SECR********]"), std::string::npos) << log;
  EXPECT_NE(log.find("[tokens] : [SECR******** SECR********]"), std::string::npos) << log;
  EXPECT_NE(log.find("QVFrameTabContent_SECR********"), std::string::npos) << log;
  EXPECT_NE(log.find("[qv_url] : [https://qv/app/]"), std::string::npos) << log;
  // Covers every line of the log at once: the masked form keeps "SECR" only, so the longer text
  // must not occur anywhere.
  EXPECT_EQ(log.find("SECRETTOKEN"), std::string::npos) << log;
}

}  // namespace
