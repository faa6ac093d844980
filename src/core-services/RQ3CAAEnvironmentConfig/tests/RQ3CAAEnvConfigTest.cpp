/*
 * Runs the environment configuration against small installations built on disk and checks the
 * variables, the registered files and the validity it reports. A test describes an installation,
 * builds it, calls init on the singleton and then questions it through the fixture's helpers.
 * Three answers are kept apart throughout: the result of init, the validity of the variables and
 * the registration of files, since one can fail while another succeeds. The singleton outlives an
 * installation, so it is removed between tests and between the cases of a loop.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RQ3CAAEnvConfig.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "WinError.h"

namespace {

// The file names looked up after init. A complete installation registers all of them, and the
// tests with omitted files expect "" for exactly the names left out.
const char* const kEnvFiles[] = {"catia_env",
                                 "characters_list",
                                 "IgnoreNodesIdentifiers.txt",
                                 "References.CATProduct",
                                 "seedpart_CAA.CATPart",
                                 "seedproduct_CAA.CATProduct",
                                 "klix_var_env.xml",
                                 "client_env"};

class RQ3CAAEnvConfigTest : public rq3test::TempDirTest {
 protected:
  void TearDown() override {
    // Without this the next test would start with the variables and files of this one, whose
    // folder is about to go.
    RQ3CAAEnvConfig::removeInstance();
    rq3test::TempDirTest::TearDown();
  }

  // Asks for the instance on each call and never keeps the pointer, so a call after removeInstance
  // reaches a new object rather than the deleted one.
  RQ3CAAEnvConfig* config() { return RQ3CAAEnvConfig::getInstance(); }

  // The result code is dropped on purpose: a key that is not defined shows as "", because a failed
  // lookup empties the text.
  std::string var(const char* key) {
    CATUnicodeString value;
    config()->getVarEnvValue(key, value);
    return value.CastToCharPtr();
  }
  std::vector<std::string> keys() {
    CATListValCATUnicodeString list;
    EXPECT_EQ(config()->getAllVarEnvConfigs(list), S_OK);
    std::vector<std::string> out;
    // This list type counts from 1 to Size() inclusive, unlike the vector it is copied into.
    for (int i = 1; i <= list.Size(); ++i) out.push_back(list[i].CastToCharPtr());
    return out;
  }
  // The registered path with slashes, "" when the file is not registered.
  std::string envFile(const char* name) {
    CATUnicodeString path;
    if (FAILED(config()->getEnvFullFilename(name, path))) return "";
    std::string out = path.CastToCharPtr();
    // Registered paths may contain backslashes, while the expected ones are joined with slashes;
    // one form makes them comparable.
    for (char& c : out)
      if (c == '\\') c = '/';
    return out;
  }
};

TEST_F(RQ3CAAEnvConfigTest, ACompleteInstallationIsReadAndEveryFileRegistered) {
  rq3test::Installation install(dir());
  install.var("Klix_socket_port", "5123").build();

  EXPECT_EQ(config()->isValidVarEnv(), 0) << "not valid before init";
  ASSERT_EQ(config()->init(), S_OK);
  EXPECT_TRUE(config()->isValidVarEnv());
  EXPECT_EQ(var("Klix_socket_port"), "5123");
  EXPECT_EQ(var("Klix_tmp_dir"), install.tempDir());
  // The number follows from the variables that the installation helper writes, so a change to
  // those changes it as well.
  EXPECT_EQ(keys().size(), 11u);
  for (const char* name : kEnvFiles) EXPECT_EQ(envFile(name), install.envDir() + "/" + name) << name;
  EXPECT_EQ(config()->getMissingVarEnv(), "");
  EXPECT_EQ(config()->getVarEnvWithForbiddenChar(), "");

  // Filled beforehand to show that a failed lookup empties the caller's text instead of leaving
  // the old one in it.
  CATUnicodeString value = "stale";
  EXPECT_EQ(config()->getVarEnvValue("Klix_unknown", value), E_FAIL);
  EXPECT_EQ(value, "");
  EXPECT_EQ(config()->getEnvFullFilename("unknown.txt", value), E_FAIL);
  EXPECT_EQ(value, "");

  // The singleton is one per process until removed.
  EXPECT_EQ(RQ3CAAEnvConfig::getInstance(), config());
  RQ3CAAEnvConfig::removeInstance();
  // The helper has just created a new instance, which knows no variables until its own init.
  EXPECT_EQ(var("Klix_socket_port"), "");
}

TEST_F(RQ3CAAEnvConfigTest, MissingEnvFiles) {
  struct Case {
    std::vector<std::string> omitted;
    HRESULT rc;
  };
  // The first case leaves out two files that init can do without. Each of the others leaves out a
  // single file whose absence makes init fail.
  const Case cases[] = {
      {{"IgnoreNodesIdentifiers.txt", "client_env"}, S_OK},
      {{"characters_list"}, E_FAIL},
      {{"catia_env"}, E_FAIL},
      {{"seedpart_CAA.CATPart"}, E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.omitted.front());
    // A folder for each case, named after its first omitted file, so that no file of an earlier
    // case can stand in for the omitted one.
    rq3test::Installation install(dir() + "/" + c.omitted.front());
    for (const auto& name : c.omitted) install.omit("env/" + name);
    install.build();
    RQ3CAAEnvConfig::removeInstance();
    EXPECT_EQ(config()->init(), c.rc);
    // Whatever is missing, every file that exists is registered.
    for (const char* name : kEnvFiles) {
      bool omitted = std::find(c.omitted.begin(), c.omitted.end(), name) != c.omitted.end();
      EXPECT_EQ(envFile(name), omitted ? "" : install.envDir() + "/" + name) << name;
    }
    // Validity concerns the variables alone: it holds even in the cases where init returned E_FAIL
    // for a missing file.
    EXPECT_TRUE(config()->isValidVarEnv());
  }
}

TEST_F(RQ3CAAEnvConfigTest, WithoutTheInstallationDirectoryNothingIsRead) {
  rq3test::Installation install(dir());
  install.build();
  // The installation is complete on disk, so the failure comes from the unset variable alone.
  env().unset("KLIXV5_DIR");
  EXPECT_EQ(config()->init(), E_FAIL);
  EXPECT_TRUE(keys().empty());
  EXPECT_EQ(envFile("catia_env"), "");

  env().unset("RQ3_UNDEFINED");
  // Now the directory is set, but its value refers to a variable that does not exist, which fails
  // in the same way.
  env().set("KLIXV5_DIR", "%RQ3_UNDEFINED%");
  EXPECT_EQ(config()->init(), E_FAIL);
  EXPECT_EQ(envFile("catia_env"), "");
}

TEST_F(RQ3CAAEnvConfigTest, AFaultyVariableFileLeavesOnlyTheSecondFolderNamed) {
  env().unset("RQ3_UNDEFINED");
  struct Case {
    const char* key;
    const char* value;
    const char* missing;
    const char* forbidden;
  };
  // The three ways a definition can be faulty: an undefined variable, a forbidden character and an
  // empty value. The middle one fills the forbidden report, the other two the missing report.
  const Case cases[] = {
      {"Klix_site_path", "%RQ3_UNDEFINED%\\import", "RQ3_UNDEFINED", ""},
      {"Klix_site_path", "C:\\import*", "", "Klix_site_path"},
      {"Klix_site_path", "", "Klix_site_path", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Numbered folders, since the value of the last case is empty and could not name one.
    rq3test::Installation install(dir() + "/case" + std::to_string(++n));
    // After the second folder's name, which is then kept.
    install.secondEnvDir(dir() + "/second").var(c.key, c.value).build();
    RQ3CAAEnvConfig::removeInstance();
    // The files are registered all the same.
    EXPECT_EQ(config()->init(), S_OK);
    EXPECT_FALSE(config()->isValidVarEnv());
    EXPECT_EQ(config()->getMissingVarEnv(), c.missing);
    EXPECT_EQ(config()->getVarEnvWithForbiddenChar(), c.forbidden);
    // Of all the variables only the second folder's name is left, although the file defined
    // others.
    EXPECT_EQ(keys(), std::vector<std::string>{"Klix_env_dir"});
    EXPECT_EQ(envFile("catia_env"), install.envDir() + "/catia_env");
  }
}

TEST_F(RQ3CAAEnvConfigTest, TheSecondFolderOverridesTheFirst) {
  rq3test::Installation install(dir());
  const std::string second = dir() + "/site";
  // The same key is 5000 in the first file and 6000 in the second, and the second is expected to
  // win. Klix_site_key stands in the second file only, which shows that its keys are added as well
  // as replaced.
  install.var("Klix_socket_port", "5000").secondEnvDir(second);
  install.secondVar("Klix_socket_port", "6000").secondVar("Klix_env_dir", dir() + "/third");
  install.secondVar("Klix_site_key", "site");
  install.secondEnvFile("catia_env", "site host\r\n").secondEnvFile("client_env", "site clients\r\n").build();

  ASSERT_EQ(config()->init(), S_OK);
  EXPECT_TRUE(config()->isValidVarEnv());
  EXPECT_EQ(var("Klix_socket_port"), "6000");
  EXPECT_EQ(var("Klix_site_key"), "site");
  EXPECT_EQ(var("Klix_env_dir"), second) << "the second folder cannot name a third";
  // The second folder is searched first; what it lacks comes from the env folder.
  EXPECT_EQ(envFile("catia_env"), second + "/catia_env");
  EXPECT_EQ(envFile("client_env"), second + "/client_env");
  EXPECT_EQ(envFile("klix_var_env.xml"), second + "/klix_var_env.xml");
  EXPECT_EQ(envFile("characters_list"), install.envDir() + "/characters_list");
}

// Here the second folder has no variable file, so the port stays 5000 and the configuration stays
// valid; only characters_list is taken from it.
TEST_F(RQ3CAAEnvConfigTest, ASecondFolderWithoutVariableFileOnlyGivesFiles) {
  rq3test::Installation install(dir());
  const std::string second = dir() + "/site";
  install.var("Klix_socket_port", "5000")
      .secondEnvDir(second)
      .secondEnvFile("characters_list", "#\r\n")
      .build();
  ASSERT_EQ(config()->init(), S_OK);
  EXPECT_TRUE(config()->isValidVarEnv());
  EXPECT_EQ(var("Klix_socket_port"), "5000");
  EXPECT_EQ(envFile("characters_list"), second + "/characters_list");
  EXPECT_EQ(envFile("klix_var_env.xml"), install.envDir() + "/klix_var_env.xml");
}

TEST_F(RQ3CAAEnvConfigTest, AMissingSecondFolderRegistersNothing) {
  rq3test::Installation install(dir());
  install.secondEnvDir(dir() + "/absent").noFolder("Klix_env_dir").build();
  // The folder is named but never created. Init still returns S_OK and no missing name is
  // reported, so validity is what tells the caller. Even the files of the first env folder stay
  // unregistered.
  EXPECT_EQ(config()->init(), S_OK);
  EXPECT_FALSE(config()->isValidVarEnv());
  EXPECT_EQ(config()->getMissingVarEnv(), "");
  EXPECT_EQ(keys(), std::vector<std::string>{"Klix_env_dir"});
  for (const char* name : kEnvFiles) EXPECT_EQ(envFile(name), "") << name;
}

TEST_F(RQ3CAAEnvConfigTest, AnUnlistableSecondFolderRegistersNothing) {
  // Permission bits do not stop root, so the folder could not be made unreadable for it.
  if (geteuid() == 0) GTEST_SKIP() << "root lists every folder";
  rq3test::Installation install(dir());
  const std::string second = dir() + "/locked";
  install.secondEnvDir(second).build();
  // Only after the build, which has to write into the folder first.
  chmod(second.c_str(), 0);
  EXPECT_EQ(config()->init(), S_OK);
  // Restored before the checks, so that the temporary folder can be deleted whatever they find.
  // The check on init above must stay an EXPECT, as an ASSERT would leave the test before this
  // line.
  chmod(second.c_str(), 0755);
  EXPECT_FALSE(config()->isValidVarEnv());
  EXPECT_EQ(config()->getMissingVarEnv(), "Klix_env_dir");
  EXPECT_EQ(envFile("catia_env"), "");
}

TEST_F(RQ3CAAEnvConfigTest, ASecondFolderThatIsTheEnvFolderIsIgnored) {
  rq3test::Installation install(dir());
  // The same folder written with a backslash and in capitals. It has to be recognised despite both
  // differences; taken as a separate, absent folder it would make the configuration invalid.
  install.var("Klix_env_dir", install.dir() + "\\ENV").build();
  ASSERT_EQ(config()->init(), S_OK);
  EXPECT_TRUE(config()->isValidVarEnv());
  EXPECT_EQ(envFile("catia_env"), install.envDir() + "/catia_env");
}

TEST_F(RQ3CAAEnvConfigTest, AFaultySecondVariableFileInvalidatesTheConfiguration) {
  rq3test::Installation install(dir());
  const std::string second = dir() + "/site";
  // An empty value in the second file also costs the good variables of the first: only
  // Klix_env_dir remains. The faulty file itself is still registered from the second folder.
  install.secondEnvDir(second).secondVar("Klix_files_dir", "").build();
  EXPECT_EQ(config()->init(), S_OK);
  EXPECT_FALSE(config()->isValidVarEnv());
  EXPECT_EQ(config()->getMissingVarEnv(), "Klix_files_dir");
  EXPECT_EQ(keys(), std::vector<std::string>{"Klix_env_dir"});
  EXPECT_EQ(envFile("klix_var_env.xml"), second + "/klix_var_env.xml");
}

TEST_F(RQ3CAAEnvConfigTest, TheHostedWebClientIsDefinedByAClientZeroBlockWithAWebAddress) {
  struct Case {
    const char* text;
    bool hosted;
  };
  // The line before Client_0 decides: an empty line or an address starting with http or https in
  // either case counts, while ftp or a plain name does not. Client_0 itself must match in case,
  // and a matching block may follow others.
  const Case cases[] = {
      {"<client>\r\nQuill View\r\n\r\nClient_0\r\n", true},
      {"<client>\r\nQuill View\r\nHTTPS://quill.example/\r\nClient_0\r\n", true},
      {"<client>\r\nQuill View\r\nhttp://quill.example/\r\nClient_0\r\n", true},
      {"<client>\r\nQuill View\r\nftp://quill.example/\r\nClient_0\r\n", false},
      {"<client>\r\nQuill View\r\nClient_0\r\n", false},
      {"<client>\r\nDesktop\r\ncorvane://desktop\r\nClient_1\r\n<client>\r\nQuill\r\nhttp://q/"
       "\r\nClient_0\r\n",
       true},
      {"<client>\r\nQuill\r\nhttp://q/\r\nclient_0\r\n", false},
      // The start of the file opens a block too.
      {"Quill\r\nhttp://q/\r\nClient_0\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // All cases share one folder and rewrite client_env in it, so the instance must be removed
    // before init can read the new text.
    rq3test::Installation install(dir() + "/case");
    install.envFile("client_env", c.text).build();
    RQ3CAAEnvConfig::removeInstance();
    ASSERT_EQ(config()->init(), S_OK);
    EXPECT_EQ(config()->QVHostedClientDefined(), c.hosted);
  }

  // A missing client_env is no failure of init; it only means that no hosted client is defined.
  rq3test::Installation install(dir() + "/none");
  install.omit("env/client_env").build();
  RQ3CAAEnvConfig::removeInstance();
  ASSERT_EQ(config()->init(), S_OK);
  EXPECT_FALSE(config()->QVHostedClientDefined());
}

}  // namespace
