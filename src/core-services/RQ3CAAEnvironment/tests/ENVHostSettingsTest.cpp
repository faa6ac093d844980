#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CATSettingRepository.h"
#include "CATSettingsStandIn.h"
#include "ENVManagerCATSetting.h"
#include "ENVTestWorld.h"
#include "WinError.h"

namespace {

const char* const kAlready = "do_not_activate_default_shape_on_open_already_activated";
const char* const kBackup = "do_not_activate_default_shape_on_open_backup";
const char* const kCurrent = "do_not_activate_default_shape_on_open";

class ENVHostSettingsTest : public ENVTestWorld {
 protected:
  // The base SetUp goes first, so that path() is asked of a world already set up.
  void SetUp() override {
    ENVTestWorld::SetUp();
    catsettings::setFolder(path("settings"));
  }
  // Reads the stored setting directly, not through the manager. The whole list is returned, so
  // comparing it with {0} fails on an absent value as well as on a wrong one.
  static std::vector<long long> treeGraphOnly() {
    return catsettings::current("VisuCustomize", "TreeGraphOnly").numbers;
  }
};

// ---------------------------------------------------------------- typed access

TEST_F(ENVHostSettingsTest, TypedReadsFillCheckTheTypeAndTellWhetherFound) {
  // One setting per type, so that each readSetting overload meets its own. "i" and "t" hold two
  // values, which lets a read ask for more or fewer than are stored.
  catsettings::Builder("Typed")
      .chars("c", {7})
      .shorts("s", {-3})
      .ints("i", {4, 5})
      .unsignedInts("u", {9})
      .texts("t", {"one", "two"})
      .build();
  CATSettingRepository* repo = CATSettingRepository::GetRepository("Typed");
  ASSERT_NE(repo, nullptr);
  unsigned char found = 7;

  char c = 1;
  // The result is the number of values read, not a status: 1 here, 2 for the two ints below, and
  // -1 on failure.
  EXPECT_EQ(ENVManagerCATSetting::readSetting(repo, "c", found, &c, 1), 1);
  EXPECT_TRUE(found);
  EXPECT_EQ(c, 7);
  short s = 1;
  EXPECT_EQ(ENVManagerCATSetting::readSetting(repo, "s", found, &s, 1), 1);
  EXPECT_EQ(s, -3);
  unsigned int u = 1;
  EXPECT_EQ(ENVManagerCATSetting::readSetting(repo, "u", found, &u, 1), 1);
  EXPECT_EQ(u, 9u);
  int ints[3] = {8, 8, 8};
  // Three are asked for and two are stored: the result is 2, and the third slot goes from 8 to 0,
  // so it does not keep what the caller had there.
  EXPECT_EQ(ENVManagerCATSetting::readSetting(repo, "i", found, ints, 3), 2);
  EXPECT_EQ(ints[0], 4);
  EXPECT_EQ(ints[1], 5);
  EXPECT_EQ(ints[2], 0) << "zero-filled before the read";
  CATString one("x"), two("y");
  CATString* texts[] = {&one, &two};
  // Several texts are read through an array of pointers to strings the caller owns. The form below
  // takes one string without a count and gets the first text, "one".
  EXPECT_EQ(ENVManagerCATSetting::readSetting(repo, "t", found, texts, 2), 2);
  EXPECT_EQ(one, CATString("one"));
  EXPECT_EQ(two, CATString("two"));
  CATString single("x");
  EXPECT_EQ(ENVManagerCATSetting::readSetting(repo, "t", found, &single), 1);
  EXPECT_EQ(single, CATString("one"));

  // Absent, of another type, or no repository at all: -1, not found, values cleared.
  int asInt = 5;
  // "s" holds -3 as a short. Asking for it as an int gives -1 and 0; the value is not converted.
  EXPECT_EQ(ENVManagerCATSetting::readSetting(repo, "s", found, &asInt, 1), -1);
  EXPECT_FALSE(found);
  EXPECT_EQ(asInt, 0);
  asInt = 5;
  // A count of 0 still writes one value, so the caller must pass room for one even then.
  EXPECT_EQ(ENVManagerCATSetting::readSetting(repo, "missing", found, &asInt, 0), -1);
  EXPECT_EQ(asInt, 0) << "the first value is cleared even for a count of 0";
  single = "x";
  EXPECT_EQ(ENVManagerCATSetting::readSetting(nullptr, "t", found, &single), -1);
  EXPECT_FALSE(found);
  EXPECT_TRUE(single.IsNull());
}

TEST_F(ENVHostSettingsTest, OnlyAnExistingIntegerSettingCanBeWritten) {
  catsettings::Builder("Typed").ints("i", {1}).shorts("s", {1}).build();
  CATSettingRepository* repo = CATSettingRepository::GetRepository("Typed");
  unsigned char found = 0;
  int values[] = {3};
  EXPECT_EQ(ENVManagerCATSetting::writeSetting(repo, "i", found, values, 1), 1);
  EXPECT_TRUE(found);
  EXPECT_EQ(catsettings::current("Typed", "i").numbers, std::vector<long long>{3});
  // Writing does not create a setting: the name stays absent from the repository, and found tells
  // the caller so.
  EXPECT_EQ(ENVManagerCATSetting::writeSetting(repo, "new", found, values, 1), -1);
  EXPECT_FALSE(found);
  EXPECT_FALSE(catsettings::current("Typed", "new").present);
  EXPECT_EQ(ENVManagerCATSetting::writeSetting(repo, "s", found, values, 1), -1) << "another type";
  EXPECT_EQ(ENVManagerCATSetting::writeSetting(nullptr, "i", found, values, 1), -1);
}

// ---------------------------------------------------------------- TreeGraphOnly

TEST_F(ENVHostSettingsTest, TreeGraphOnlyIsTurnedOffOnceAndTheUsersValueComesBack) {
  // A value other than 0 and 1 shows that the value read goes back, not a fixed one.
  start();
  // With 2 the stored number goes 2, 0, 2. With 1 alone, a restore that simply wrote 1 would pass
  // as well.
  for (int value : {1, 2}) {
    catsettings::Builder("VisuCustomize").intValue("TreeGraphOnly", value).build();
    ENVManager* m = restart();
    bool changed = false;
    ASSERT_EQ(m->activateCATSettingDoNotActivateDefaultShapeOnOpen(changed), S_OK);
    EXPECT_TRUE(changed);
    EXPECT_EQ(treeGraphOnly(), std::vector<long long>{0});
    // kAlready is what makes the next call do nothing. kBackup is false because the value read was
    // not 0; a setting already at 0 gives true, as TreeGraphOnlyAlreadyOffIsLeftAlone shows.
    EXPECT_TRUE(ENVManagerTestPeer::flagValue(kAlready));
    EXPECT_FALSE(ENVManagerTestPeer::flagValue(kBackup));
    EXPECT_TRUE(ENVManagerTestPeer::flagValue(kCurrent));

    // S_OK with changed false means there was nothing left to do. A caller must not take false for
    // a failure.
    ASSERT_EQ(m->activateCATSettingDoNotActivateDefaultShapeOnOpen(changed), S_OK);
    EXPECT_FALSE(changed) << "done already in this command";
    // Starts at 1, so the 0 below shows that the unsigned char overload writes its argument too.
    unsigned char changedByte = 1;
    ASSERT_EQ(m->activateCATSettingDoNotActivateDefaultShapeOnOpen(changedByte), S_OK);
    EXPECT_EQ(changedByte, 0);

    ASSERT_EQ(m->restoreCATSettingDoNotActivateDefaultShapeOnOpen(), S_OK);
    EXPECT_EQ(treeGraphOnly(), std::vector<long long>{value});
    // The restore clears both flags. Were kAlready left set, the activation further down would
    // report no change.
    EXPECT_FALSE(ENVManagerTestPeer::flagValue(kAlready));
    EXPECT_FALSE(ENVManagerTestPeer::flagValue(kCurrent));
    ASSERT_EQ(m->restoreCATSettingDoNotActivateDefaultShapeOnOpen(), S_OK);
    EXPECT_EQ(treeGraphOnly(), std::vector<long long>{value}) << "nothing more to restore";

    // A new change in the same command is possible again after the restore.
    ASSERT_EQ(m->activateCATSettingDoNotActivateDefaultShapeOnOpen(changed), S_OK);
    EXPECT_TRUE(changed);
    // The end of the command restores what it changed.
    ENVManager::destroyInstance();
    EXPECT_EQ(treeGraphOnly(), std::vector<long long>{value});
  }
}

// A manager destroyed by an exit handler registered before its first look-up
// runs after the statics the process made since: its look-ups must not need
// any of them. The user's value still comes back. A process of its own (the
// look-ups' statics are made once per process), which removes its folder.
TEST_F(ENVHostSettingsTest, TreeGraphOnlyComesBackWhenAnExitHandlerEndsTheManager) {
  // In the "threadsafe" style the child process runs the test binary anew, so the look-ups'
  // statics have not been made there yet. The style is a flag of the whole process, hence the copy
  // that is put back at the end.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  catsettings::Builder("VisuCustomize").intValue("TreeGraphOnly", 2).build();
  // The exit handler is a lambda without captures, so it can only reach a static. A pointer to a
  // string that is never deleted has no destructor that could run before the handler.
  static std::string* folder = nullptr;
  EXPECT_EXIT(
      {
        folder = new std::string(dir());
        std::atexit([] {
          // The order matters: ending the manager writes the value back, the next line reads it,
          // and only then may the folder go.
          ENVManager::destroyInstance();
          // An empty list prints -1, so a lost setting differs from a wrong one. The text goes to
          // stderr because EXPECT_EXIT matches that stream.
          std::fprintf(stderr, "outcome: %lld\n", treeGraphOnly().empty() ? -1 : treeGraphOnly()[0]);
          std::filesystem::remove_all(*folder);
        });
        bool changed = false;
        start()->activateCATSettingDoNotActivateDefaultShapeOnOpen(changed);
        std::fprintf(stderr, "changed: %d\n", changed);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "changed: 1\noutcome: 2\n");
  GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(ENVHostSettingsTest, TreeGraphOnlyAlreadyOffIsLeftAlone) {
  catsettings::Builder("VisuCustomize").intValue("TreeGraphOnly", 0).build();
  ENVManager* m = start();
  // Starts at true, so the false below must have been written by the call.
  bool changed = true;
  ASSERT_EQ(m->activateCATSettingDoNotActivateDefaultShapeOnOpen(changed), S_OK);
  EXPECT_FALSE(changed);
  // kBackup remembers that the setting was off beforehand, so the restore has nothing to turn on
  // again.
  EXPECT_TRUE(ENVManagerTestPeer::flagValue(kBackup));
  EXPECT_TRUE(ENVManagerTestPeer::flagValue(kCurrent));
  ASSERT_EQ(m->restoreCATSettingDoNotActivateDefaultShapeOnOpen(), S_OK);
  EXPECT_EQ(treeGraphOnly(), std::vector<long long>{0});
  EXPECT_FALSE(ENVManagerTestPeer::flagValue(kAlready));
  // Neither the activation nor the restore saved the repository, since the value was 0 all along.
  EXPECT_EQ(catsettings::saveCount("VisuCustomize"), 0);
}

TEST_F(ENVHostSettingsTest, TreeGraphOnlyWithoutItsRepositoryOrSetting) {
  ENVManager* m = start();
  bool changed = true;
  // Three causes give E_FAIL: no repository, no setting, a setting that cannot be written. In the
  // first and last case changed is checked to be false, so it can be read after a failure.
  EXPECT_EQ(m->activateCATSettingDoNotActivateDefaultShapeOnOpen(changed), E_FAIL) << "no repository";
  EXPECT_FALSE(changed);
  EXPECT_EQ(m->restoreCATSettingDoNotActivateDefaultShapeOnOpen(), S_OK) << "nothing was changed";

  m = restart();
  catsettings::Builder("VisuCustomize").intValue("Other", 1).build();
  EXPECT_EQ(m->activateCATSettingDoNotActivateDefaultShapeOnOpen(changed), E_FAIL) << "no setting";

  m = restart();
  catsettings::Builder("VisuCustomize").intValue("TreeGraphOnly", 1).readOnly().build();
  EXPECT_EQ(m->activateCATSettingDoNotActivateDefaultShapeOnOpen(changed), E_FAIL) << "not writable";
  EXPECT_FALSE(changed);
  EXPECT_EQ(treeGraphOnly(), std::vector<long long>{1});
}

// ---------------------------------------------------------------- values read at start-up

TEST_F(ENVHostSettingsTest, LogicalNamesInUseFollowTheDocumentEnvironment) {
  struct Case {
    const char* what;
    bool repository;
    const char* environment;  // null: no "CurrentDocEnv"
    int dlNames;              // -1: no "CATFmuDLNameDocEnv"
    bool usingDLName;
    bool dlNameCurrent;  // the flag reads true when never set
  };
  // The first answer is false only when the environment is the folder one, empty or absent and the
  // logical-name entry is 0 or absent. An unrelated environment with 0 still gives true, as does a
  // missing repository.
  const Case cases[] = {
      {"no repository", false, nullptr, -1, true, true},
      {"logical-name environment", true, "CATFmuDLNameDocEnv", -1, true, true},
      {"folder environment, no logical names", true, "CATFmuFolderDocEnv", 0, false, true},
      {"no environment, no logical names", true, nullptr, -1, false, true},
      {"empty environment, no logical names", true, "", 0, false, true},
      {"folder environment with logical names", true, "CATFmuFolderDocEnv", 1, true, true},
      {"another environment", true, "CATOtherDocEnv", 0, true, true},
  };
  start();
  for (const Case& c : cases) {
    // Removed before each row, so that no entry of the previous row is left for one that leaves it
    // out.
    catsettings::removeRepository("DocEnv");
    if (c.repository) {
      catsettings::Builder b("DocEnv");
      // A null leaves the entry out, while "" stores an empty text; both rows are in the table.
      if (c.environment) b.text("CurrentDocEnv", c.environment);
      if (c.dlNames >= 0) b.shortValue("CATFmuDLNameDocEnv", c.dlNames);
      b.build();
    }
    ENVManager* m = restart();
    ENVManagerTestPeer::setCATIAIsUsingDLName();
    EXPECT_EQ(m->getCATIAIsUsingDLName() != 0, c.usingDLName) << c.what;
    EXPECT_EQ(m->getCATIAIsDLNameCurrentDocEnv() != 0, c.dlNameCurrent) << c.what;
  }
  // Only the logical-name environment sets the second flag itself.
  ENVManagerTestPeer::setCATIAIsUsingDLName();
  // The last row used another environment, so the true read there came from the default of a
  // missing flag and not from a stored one.
  EXPECT_FALSE(ENVManagerTestPeer::hasFlag("CATIA_IS_DLNAME_CURRENT_DOC_ENV"));
}

TEST_F(ENVHostSettingsTest, CacheDirectoriesAreExpandedFromTheCacheSettings) {
  env().set("CACHE_ROOT", "C:\\cache");
  catsettings::Builder("CATIAV5Cache")
      .text("LocalCacheDir", "${CACHE_ROOT}\\local")
      .unsignedInts("NbReleaseDir", {2})
      .texts("ReleaseCachePath", {"${CACHE_ROOT}\\r1", "D:\\r2", "E:\\unused"})
      .build();
  ENVManager* m = start();
  EXPECT_EQ(ENVManagerTestPeer::setCacheDirectories(), S_OK);
  EXPECT_EQ(m->getLocalCacheDirectory(), "C:\\cache\\local");
  EXPECT_EQ(ENVManagerTestPeer::listValue("ReleaseCacheDirectoriesPath"),
            (std::vector<std::string>{"C:\\cache\\r1", "D:\\r2"}));

  // No release directory: no list.
  catsettings::Builder("CATIAV5Cache")
      .text("LocalCacheDir", "C:\\l")
      .unsignedInts("NbReleaseDir", {0})
      .build();
  // The old manager's map still holds the list of two, so only a new one can show that no list is
  // made.
  m = restart();
  ENVManagerTestPeer::setCacheDirectories();
  EXPECT_EQ(m->getLocalCacheDirectory(), "C:\\l");
  EXPECT_FALSE(ENVManagerTestPeer::hasKey("ReleaseCacheDirectoriesPath"));

  // No repository: reported, nothing set, still 0.
  catsettings::removeRepository("CATIAV5Cache");
  m = restart();
  EXPECT_EQ(ENVManagerTestPeer::setCacheDirectories(), S_OK);
  EXPECT_EQ(m->getLocalCacheDirectory(), "");
  EXPECT_EQ(count(systemLog(), "RQ3CAAEnvironment::setCacheDirectories: 6001"), 1);
  EXPECT_NE(systemLog().find("CATSettingRepository::GetRepository"), std::string::npos);
}

TEST_F(ENVHostSettingsTest, DxfSheetsAndPartNumberInput) {
  ENVManager* m = start();
  EXPECT_EQ(m->readCATIAExportSheetsDxfSetting(), E_FAIL);
  EXPECT_TRUE(m->getCATIAExportSheetsDxfSetting());
  // Starts at 7, so the 0 shows that the value is cleared even when the call fails.
  int value = 7;
  EXPECT_EQ(m->readCATIAPNManualInputValue(&value), E_FAIL);
  EXPECT_EQ(value, 0);

  catsettings::Builder("DXF").intValue("ExportSheets", 1).build();
  catsettings::Builder("ProductStructure").intValue("IdentType", 1).build();
  EXPECT_EQ(m->readCATIAExportSheetsDxfSetting(), S_OK);
  // The getter is the reverse of the stored number: ExportSheets 1 gives false, and 0 or an unread
  // setting gives true.
  EXPECT_FALSE(m->getCATIAExportSheetsDxfSetting());
  EXPECT_EQ(m->readCATIAPNManualInputValue(&value), S_OK);
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(m->get_catia_pn_manual_input());

  catsettings::Builder("DXF").intValue("ExportSheets", 0).build();
  catsettings::Builder("ProductStructure").intValue("IdentType", 2).build();
  EXPECT_EQ(m->readCATIAExportSheetsDxfSetting(), S_OK);
  EXPECT_TRUE(m->getCATIAExportSheetsDxfSetting());
  EXPECT_EQ(m->readCATIAPNManualInputValue(&value), S_OK);
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(m->get_catia_pn_manual_input());

  catsettings::Builder("ProductStructure").intValue("Other", 1).build();
  // A repository without IdentType gives S_OK and 0, whereas no repository gives E_FAIL and 0. The
  // build above replaced the earlier one, so its 2 is gone.
  EXPECT_EQ(m->readCATIAPNManualInputValue(&value), S_OK) << "IdentType absent";
  EXPECT_EQ(value, 0);
}

}  // namespace
