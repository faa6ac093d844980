// The toolbar environment: the menu switches of the configuration files, the
// second configuration folder, environment references in the values, the
// client environment file, and that each is read once.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "RQ3ToolbarEnvironment.h"
#include "TLBENVManager.h"

namespace {

// Each test starts and ends with the toolbar environment forgotten, because the manager keeps what
// it read from the files. Without that, a test would get the answers of the installation that an
// earlier test wrote.
class TLBENVManagerTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    rq3test::forgetToolbarEnvironment();
  }
  void TearDown() override {
    // Forgotten before the base class ends the temporary folder, so no answer read from this
    // test's files reaches the next test.
    rq3test::forgetToolbarEnvironment();
    TempDirTest::TearDown();
  }
};

// Both switches get the same value in each case, so one expectation serves for two keys. The value
// has to match as a whole line: "TRUE " with its trailing blank leaves the switch off, as do
// "yes", "1" and an empty line.
TEST_F(TLBENVManagerTest, AMenuSwitchIsOnForTrueInAnyLetterCaseOnTheLineAfterItsKey) {
  struct Case {
    const char* value;
    bool lines;  // the key over three lines, as this reader wants it
    bool on;
  };
  const Case cases[] = {
      {"tRuE", true, true}, {"TRUE", true, true}, {"true", true, true},   {"yes", true, false},
      {"1", true, false},   {"", true, false},    {"TRUE ", true, false}, {"TRUE", false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.value + "\"" + (c.lines ? "" : " on the key's line"));
    // The answers are kept after the first read, so each case has to forget them before it asks;
    // otherwise the second case would see the result of the first.
    rq3test::forgetToolbarEnvironment();
    // A folder of its own for each case, "case1", "case2" and so on, keeps the files of one case
    // out of the next.
    rq3test::Installation install(path("case" + std::to_string(++n)));
    if (c.lines)
      install.lineVar("Klix_qvhosted_menu", c.value).lineVar("Klix_assyconfig_menu", c.value);
    else
      install.var("Klix_qvhosted_menu", c.value).var("Klix_assyconfig_menu", c.value);
    install.build();
    EXPECT_EQ(TLBENVManager::isQVHostedMenuEnabled(), c.on);
    EXPECT_EQ(TLBENVManager::isAssyConfigMenuEnabled(), c.on);
  }
}

// The folder of Klix_env_dir, expanded: another existing folder adds its own
// file and its client file; the default folder itself is no second one; one
// that does not open switches everything off.
TEST_F(TLBENVManagerTest, TheSecondFolderReplacesTheSwitchesItNamesAndItsClientFileComesFirst) {
  // The default folder's client file names the loader and the second folder's does not, so the
  // loader's answer tells which of the two files was used.
  const std::string loader = "<client>\r\nC:\\Klix\\KlixLoader.bat -start\r\nClient_1\r\n";
  const std::string noLoader = "<client>\r\nhttps://qv\r\nClient_1\r\n";
  struct Case {
    const char* what;
    std::string folder;  // the value of Klix_env_dir; "@second" for the second folder
    bool secondFile;     // the second folder has its own variable file (web-client menu off)
    bool secondClient;   // the second folder has a client file without the loader
    bool qvMenu, assyMenu, loader;
  };
  // With both files in the second folder, its FALSE turns the web-client menu off, the other menu
  // keeps the default folder's TRUE, and its client file hides the default loader. Without a
  // client file there, the default one still counts and the loader is found. The last two cases
  // expect even the default folder's settings to be off.
  const Case cases[] = {
      {"a second folder with both files", "@second", true, true, false, true, false},
      {"a second folder without variable file", "@second", false, true, true, true, false},
      {"a second folder without client file", "@second", true, false, false, true, true},
      {"a folder with a percent sign", "@second50%", true, false, false, true, true},
      {"the default folder by reference", "%KLIXV5_DIR%\\env", false, false, true, true, true},
      {"the default folder in capitals", "@DEFAULT", false, false, true, true, true},
      {"a folder that is not there", "@missing", false, false, false, false, false},
      {"a variable that names itself", "%RQ3_SELF%", false, false, false, false, false},
  };
  // The value contains a reference to itself, so expanding it again and again would never leave a
  // text without references. The question must still come back, with everything off.
  env().set("RQ3_SELF", "%RQ3_SELF%\\more");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string root = "case" + std::to_string(++n);
    rq3test::forgetToolbarEnvironment();
    rq3test::Installation install(path(root));
    std::string second = c.folder;
    // This marker is tested before the general "@" branch, which would otherwise turn it into a
    // folder named "DEFAULT". The capitals check that the default folder is recognised whatever
    // its letter case.
    if (second == "@DEFAULT") {
      second = install.dir() + "\\env";
      for (char& ch : second) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    } else if (second.compare(0, 1, "@") == 0) {
      // In the fourth case "@second50%" becomes "case4/second50%" under the temporary folder, a
      // path whose lone percent sign must survive the expansion. Values that start with "%" stay
      // as they are.
      second = path(root + "/" + second.substr(1));
    }
    install.lineVar("Klix_qvhosted_menu", "TRUE").lineVar("Klix_assyconfig_menu", "TRUE");
    install.envFile("client_env", loader);
    install.lineVar("Klix_env_dir", second).noFolder("Klix_env_dir");
    install.build();
    // Only these two values get files in their folder; "@missing" must stay without any, as its
    // case depends on the folder not being there.
    if (c.folder == std::string("@second") || c.folder == std::string("@second50%")) {
      rq3test::writeFile(second + "/unrelated.txt", "");
      // The file names just one of the two switches, which shows that the other keeps the value of
      // the default folder.
      if (c.secondFile)
        rq3test::writeFile(second + "/klix_var_env.xml",
                           "<KLIX_VAR_ENV>\r\n<Klix_qvhosted_menu>\r\nFALSE\r\n</Klix_qvhosted_menu>\r\n");
      if (c.secondClient) rq3test::writeFile(second + "/client_env", noLoader);
    }
    EXPECT_EQ(TLBENVManager::isQVHostedMenuEnabled(), c.qvMenu);
    EXPECT_EQ(TLBENVManager::isAssyConfigMenuEnabled(), c.assyMenu);
    EXPECT_EQ(TLBENVManager::isLoaderEnvDefined(), c.loader);
  }
}

// The line after the client tag is the start entry and the next one the name. Hosted needs the
// name Client_0 together with a start entry that is empty or a web address; the loader is found in
// a start entry even with quotes and arguments around it. Each block counts, so two blocks can
// make both answers true.
TEST_F(TLBENVManagerTest, TheClientFileTellsTheLoaderAndTheHostedWebClient) {
  struct Case {
    const char* what;
    std::string text;
    bool loader, hosted;
  };
  const Case cases[] = {
      {"a web address and Client_0", "<client>\r\nhttps://qv.example/app\r\nClient_0\r\n", false, true},
      {"an http address and Client_0", "<client>\r\nhttp://qv\r\nClient_0\r\n", false, true},
      {"a web address and Client_1", "<client>\r\nhttps://qv.example/app\r\nClient_1\r\n", false, false},
      {"no start entry and Client_0", "<client>\r\n\r\nClient_0\r\n", false, true},
      {"another start entry and Client_0", "<client>\r\ncorvane://desktop\r\nClient_0\r\n", false, false},
      {"the loader", "<client>\r\n\"C:\\Klix\\KlixLoader.bat\" /s\r\nClient_1\r\n", true, false},
      {"the second block",
       "<client>\r\nC:\\Klix\\KlixLoader.bat\r\nClient_1\r\n<client>\r\nhttps://qv\r\nClient_0\r\n", true,
       true},
      {"a name on the start entry's line", "<client>\r\nClient_0\r\nhttps://qv\r\n", false, false},
      {"no file", "", false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rq3test::forgetToolbarEnvironment();
    rq3test::Installation install(path("case" + std::to_string(++n)));
    // An empty text stands for a client file that is left out, not for one without content.
    if (c.text.empty())
      install.omit("env/client_env");
    else
      install.envFile("client_env", c.text);
    install.build();
    // The loader's question first: the configuration is read all the same.
    EXPECT_EQ(TLBENVManager::isLoaderEnvDefined(), c.loader);
    EXPECT_EQ(TLBENVManager::isQuillViewEnvDefined(), c.hosted);
  }
}

TEST_F(TLBENVManagerTest, TheFilesAreReadOnceAndTheRunTimeFlagsAreKept) {
  rq3test::forgetToolbarEnvironment();
  rq3test::Installation install(path("installation"));
  install.lineVar("Klix_assyconfig_menu", "TRUE")
      .envFile("client_env", "<client>\r\nKlixLoader.bat\r\nClient_1\r\n")
      .build();
  EXPECT_TRUE(TLBENVManager::isAssyConfigMenuEnabled());
  EXPECT_TRUE(TLBENVManager::isLoaderEnvDefined());
  // Both files are overwritten with content that would turn the two answers off, so the answers
  // below can stay true only if they come from the first read.
  rq3test::writeFile(install.envDir() + "/klix_var_env.xml", "<KLIX_VAR_ENV>\r\n</KLIX_VAR_ENV>\r\n");
  rq3test::writeFile(install.envDir() + "/client_env", "");
  EXPECT_TRUE(TLBENVManager::isAssyConfigMenuEnabled()) << "a change needs a new host session";
  EXPECT_TRUE(TLBENVManager::isLoaderEnvDefined());

  // These two flags are set by calls, not by the files written here, and are off until then.
  EXPECT_FALSE(TLBENVManager::isEdgeEnabled());
  EXPECT_FALSE(TLBENVManager::isShowInformationVisible());
  TLBENVManager::setEdgeEnabled(true);
  TLBENVManager::setShowInformationVisibility(true);
  EXPECT_TRUE(TLBENVManager::isEdgeEnabled());
  EXPECT_TRUE(TLBENVManager::isShowInformationVisible());
}

// The variable is unset after SetUp has forgotten the environment and before the first question,
// so no earlier answer can stand in for the installation.
TEST_F(TLBENVManagerTest, WithoutAnInstallationNothingIsOn) {
  rq3test::ScopedEnv scoped;
  scoped.unset("KLIXV5_DIR");
  EXPECT_FALSE(TLBENVManager::isQVHostedMenuEnabled());
  EXPECT_FALSE(TLBENVManager::isLoaderEnvDefined());
  EXPECT_FALSE(TLBENVManager::isQuillViewEnvDefined());
}

}  // namespace
