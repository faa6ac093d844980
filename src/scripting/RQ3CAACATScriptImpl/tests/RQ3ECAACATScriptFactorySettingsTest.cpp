// The scripting object's methods of host settings, texts, files and the
// environment: the document locators, the case setting, the tree setting,
// message texts, DLName paths, file dates, the configuration, and folder
// deletion with the folders it refuses.
#include <filesystem>
#include <optional>

#include "CATDLName.h"
#include "CATSettingsStandIn.h"
#include "ENVManagerTestPeer.h"
#include "RQ3CAACATScriptFolderGuard.h"
#include "RQ3CAADebugOptions.h"
#include "ScriptFactoryTestWorld.h"
#include "WinBase.h"
#include "WinFileHook.h"

namespace {

class RQ3ECAACATScriptFactorySettingsTest : public scripttest::ScriptFactoryTestWorld {
 protected:
  // The settings folder is set before the session is built and starts without repositories; each
  // test writes those it needs. Services are not started here, so a test that needs them or reads
  // the journal calls startServices itself.
  void SetUp() override {
    ScriptFactoryTestWorld::SetUp();
    if (HasFatalFailure()) return;
    catsettings::setFolder(path("settings"));
    session().part("Bracket.CATPart");
    buildSession();
    _factory = factoryOf("Bracket.CATPart");
    ASSERT_NE(_factory, nullptr);
  }
  // The settings and the DLName table are static and would carry over into the next test, so both
  // are emptied here.
  void TearDown() override {
    if (_factory) _factory->Release();
    catsettings::reset();
    CATDLNameTable::Clear();
    ScriptFactoryTestWorld::TearDown();
  }
  // What a text method gave, its automation string freed.
  static std::string taken(CATBSTR& value) {
    const std::string out = text(value);
    SysFreeString(value);
    value = nullptr;
    return out;
  }
  // The array belongs to the caller, who has to destroy it. An empty list gives an array of no
  // elements, which the folder tests pass as "keep nothing".
  static CATSafeArrayVariant* texts(const std::vector<std::string>& values) {
    std::vector<CATUnicodeString> list;
    for (const std::string& v : values) list.emplace_back(v.c_str());
    return CATScriptUtilities::BuildSafeArrayVariant(list.data(), static_cast<CATLONG>(list.size()));
  }
  RQ3IACAACATScriptFactory* _factory = nullptr;
};

// The answer is 0 when the current folder is the first active locator and 1 in all other cases,
// errors included. The text is a heading, then entries of name and switch. Upper and lower case
// are alike, and an entry switched off is passed over, so Other:0 before the current folder still
// gives 0. An empty entry is not passed over: the double semicolon gives 1.
TEST_F(RQ3ECAACATScriptFactorySettingsTest, TheCurrentFolderLocatorFirstAmongTheActiveOnes) {
  const struct {
    const char* locators;  // null: no such key
    double result;
  } cases[] = {
      {"Locators;file_currentdir:1;Other:1", 0},
      {"Locators;Other:0;File_CurrentDir:1", 0},
      {"Locators;Other:1;File_CurrentDir:1", 1},
      {"Locators;File_CurrentDir:0;Other:1", 1},
      {"Locators;;File_CurrentDir:1", 1},
      {"Locators", 1},
      {"", 1},
      {nullptr, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locators ? c.locators : "(absent)");
    // Written anew for each case. For the null row the repository is built without the key, which
    // differs from the later check where the repository itself is gone.
    catsettings::Builder repository("SymbolicLinks");
    if (c.locators) repository.text("DocLocators", c.locators);
    repository.build();
    double result = -1;
    EXPECT_EQ(_factory->isCurrentDirDocLocatorFirst(result), S_OK);
    EXPECT_EQ(result, c.result);
  }
  // Without the repository, or with a value that cannot be read.
  catsettings::removeRepository("SymbolicLinks");
  double result = -1;
  EXPECT_EQ(_factory->isCurrentDirDocLocatorFirst(result), S_OK);
  EXPECT_EQ(result, 1);
  // The stored text would give 0 if it were read, so the 1 shows that the unreadable mark was
  // respected.
  catsettings::Builder("SymbolicLinks")
      .text("DocLocators", "Locators;File_CurrentDir:1")
      .unreadable("DocLocators")
      .build();
  EXPECT_EQ(_factory->isCurrentDirDocLocatorFirst(result), S_OK);
  EXPECT_EQ(result, 1);
}

TEST_F(RQ3ECAACATScriptFactorySettingsTest, TheCaseAndTreeSettings) {
  double result = -1;
  // No repository exists yet. Both methods fail here and set their output to 0, while a repository
  // that merely lacks the key gives S_OK below.
  EXPECT_EQ(_factory->getKipCaseSetting(result), E_FAIL);
  EXPECT_EQ(result, 0);
  CAT_VARIANT_BOOL off = 1;
  EXPECT_EQ(_factory->isTreeGraphOnlyOff(off), E_FAIL);
  EXPECT_EQ(off, 0);

  // One value feeds two unrelated settings to save a second table. The case setting is on only for
  // 2, the tree setting counts as off only for 0. An absent or unreadable value leaves both at 0,
  // so for the tree setting "not known" looks the same as "not off".
  const struct {
    int value;  // -1: absent; -2: unreadable
    HRESULT kipRc;
    double kip;
    CAT_VARIANT_BOOL treeOff;
  } cases[] = {
      {2, 1, 1, 0}, {1, 1, 0, 0}, {0, 1, 0, 1}, {-1, S_OK, 0, 0}, {-2, -2, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    catsettings::Builder docEnv("DocEnv");
    catsettings::Builder visu("VisuCustomize");
    if (c.value >= 0) {
      docEnv.intValue("La_case_de_kip", c.value);
      visu.intValue("TreeGraphOnly", c.value);
    } else if (c.value == -2) {
      // The stored 2 and 0 would each give a 1 if they were read, so the zeros expected for this
      // case cannot come from the values.
      docEnv.intValue("La_case_de_kip", 2).unreadable("La_case_de_kip");
      visu.intValue("TreeGraphOnly", 0).unreadable("TreeGraphOnly");
    }
    docEnv.build();
    visu.build();
    // The settings' own return code is passed through: 1 for a value found, which is still a
    // success as an HRESULT, and -2 for the unreadable one, which is a failure. The tree method
    // below answers S_OK in all five cases.
    EXPECT_EQ(_factory->getKipCaseSetting(result), c.kipRc);
    EXPECT_EQ(result, c.kip);
    EXPECT_EQ(_factory->isTreeGraphOnlyOff(off), S_OK);
    EXPECT_EQ(off, c.treeOff);
  }
}

TEST_F(RQ3ECAACATScriptFactorySettingsTest, TheTreeSettingSwitchedOffForOpeningAndPutBack) {
  startServices();
  // The setting must start as 1, or switching it off would change nothing and the restore could
  // not be told from a call that does nothing.
  catsettings::Builder("VisuCustomize").intValue("TreeGraphOnly", 1).build();
  CAT_VARIANT_BOOL changed = 0;
  EXPECT_EQ(_factory->activateCATSettingDoNotActivateDefaultShapeOnOpen(changed), S_OK);
  EXPECT_EQ(changed, 1);
  // Read from the settings themselves, so the check does not rest on what the method reports.
  EXPECT_EQ(catsettings::current("VisuCustomize", "TreeGraphOnly").numbers, std::vector<long long>{0});
  EXPECT_EQ(_factory->restoreCATSettingDoNotActivateDefaultShapeOnOpen(), S_OK);
  EXPECT_EQ(catsettings::current("VisuCustomize", "TreeGraphOnly").numbers, std::vector<long long>{1});
}

TEST_F(RQ3ECAACATScriptFactorySettingsTest, SettingsTheConfigurationManagerReads) {
  startServices();
  double result = -1;
  // Without the repositories: no typed-in part numbers, every sheet exported.
  EXPECT_EQ(_factory->getCATIAPNManualInputValue(result), E_FAIL);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(_factory->getCATIAExportSheetsDxfSetting(result), S_OK);
  EXPECT_EQ(result, 1);
  catsettings::Builder("ProductStructure").intValue("IdentType", 1).build();
  // The export answer is the reverse of what is stored: ExportSheets 1 gives 0, and the missing
  // value above gave 1.
  catsettings::Builder("DXF").intValue("ExportSheets", 1).build();
  EXPECT_EQ(_factory->getCATIAPNManualInputValue(result), S_OK);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(_factory->getCATIAExportSheetsDxfSetting(result), S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(_factory->setIsLoadFromCatuii(1), S_OK);
}

TEST_F(RQ3ECAACATScriptFactorySettingsTest, TheScreenLockAndTheDebugSwitches) {
  EXPECT_EQ(_factory->lockScreen(), S_OK);
  EXPECT_TRUE(CATScriptUtilities::IsScreenLocked());
  // Locked twice and unlocked once, the screen is free again: the lock is a switch and not a
  // counter, so a script that locks it again does not need a second unlock.
  EXPECT_EQ(_factory->lockScreen(), S_OK);
  EXPECT_EQ(_factory->unlockScreen(), S_OK);
  EXPECT_FALSE(CATScriptUtilities::IsScreenLocked());
  for (bool on : {true, false}) {
    // A new instance starts with the switches off; then as the companion sends them.
    RQ3CAADebugOptions::removeInstance();
    RQ3CAADebugOptions::getInstance();
    RQ3CAADebugOptions::setDebugSettingsValue(on ? "DEBUG_MODE=true" : "PRESERVE_EXPORT_TMP=true");
    // Starts at 2, which is neither answer.
    CAT_VARIANT_BOOL debug = 2, preserve = 2;
    EXPECT_EQ(_factory->isDebugMode(debug), S_OK);
    EXPECT_EQ(_factory->isPreserveExportTmp(preserve), S_OK);
    EXPECT_EQ(debug, on ? 1 : 0);
    EXPECT_EQ(preserve, on ? 0 : 1);
  }
  CATLONG now = 0;
  EXPECT_EQ(_factory->getTimestamp(now), S_OK);
  // 1600000000 seconds after 1970 fall in September 2020, so any clock that is set correctly is
  // past it.
  EXPECT_GT(now, 1600000000);
}

TEST_F(RQ3ECAACATScriptFactorySettingsTest, MessageTextsAndTheirArguments) {
  // The text uses %1 twice and %2 once, to show that a placeholder is filled at every place where
  // it stands.
  install().message("RQ3CAAIHMMessageDialog", "11170", "%1 and %1 again, then %2").language("de").build();
  CATBSTR out = nullptr;
  // The deleter frees the array however the test ends.
  const std::unique_ptr<CATSafeArrayVariant, HRESULT (*)(CATSafeArrayVariant*)> arguments(
      texts({"a", "b", "c"}), SafeArrayDestroy);
  // A count of 0 leaves the array aside.
  EXPECT_EQ(_factory->getMessage(11170, *arguments, 0, out), S_OK);
  EXPECT_EQ(taken(out), "%1 and %1 again, then %2");
  // Only the first two of the three texts are used: a fills both %1, b fills %2, and c is left
  // aside.
  EXPECT_EQ(_factory->getMessage(11170, *arguments, 2, out), S_OK);
  EXPECT_EQ(taken(out), "a and a again, then b");
  EXPECT_EQ(_factory->getMessageLanguage(out), S_OK);
  EXPECT_EQ(taken(out), "de");
  CATBSTR catalog = bstr("RQ3CAAIHMMessageDialog");
  CATBSTR key = bstr("11170");
  CATBSTR missing = bstr("no such key");
  EXPECT_EQ(_factory->buildNLSMessage(catalog, key, out), S_OK);
  EXPECT_EQ(taken(out), "%1 and %1 again, then %2");
  // An unknown key is no failure; the script gets S_OK and an empty text.
  EXPECT_EQ(_factory->buildNLSMessage(catalog, missing, out), S_OK);
  EXPECT_EQ(taken(out), "");
  for (CATBSTR b : {catalog, key, missing}) SysFreeString(b);
  // The session's identifier stays the same.
  EXPECT_EQ(_factory->getCATIA_UUID(out), S_OK);
  // The first identifier is kept, because comparing the two calls is the only check possible; its
  // value differs from session to session.
  const std::string uuid = taken(out);
  EXPECT_FALSE(uuid.empty());
  EXPECT_EQ(_factory->getCATIA_UUID(out), S_OK);
  EXPECT_EQ(taken(out), uuid);
}

TEST_F(RQ3ECAACATScriptFactorySettingsTest, PhysicalPathsOfDLNames) {
  startServices();
  CATDLNameTable::Set("PARTS", path("parts").c_str());
  // A path that begins with this marker holds a DLName.
  const std::string marker = "\x01\x02\\";
  // With DLNames in use, a known name becomes its folder, and an unknown one loses the marker and
  // is returned bare. When they are not in use the path comes back unchanged, marker included. All
  // four cases return S_OK, so a script cannot tell an unresolved name by the return code.
  const struct {
    bool dlNames;
    std::string path;
    std::string physical;
  } cases[] = {
      {true, marker + "PARTS", path("parts")},
      {true, marker + "UNKNOWN", "UNKNOWN"},
      {false, marker + "PARTS", marker + "PARTS"},
      {false, "C:\\work\\a.CATPart", "C:\\work\\a.CATPart"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.physical);
    // Set for each case after the factory exists, so the methods have to follow the current flag
    // and not one remembered from the start.
    ENVManagerTestPeer::flag("CATIA_IS_USING_DLNAME", c.dlNames);
    CAT_VARIANT_BOOL usingDLNames = 0;
    EXPECT_EQ(_factory->isCATIAUsingDLName(usingDLNames), S_OK);
    EXPECT_EQ(usingDLNames, c.dlNames ? 1 : 0);
    CATBSTR in = bstr(c.path);
    CATBSTR out = nullptr;
    EXPECT_EQ(_factory->getPhysicalPathFromDLName(in, out), S_OK);
    EXPECT_EQ(taken(out), c.physical);
    SysFreeString(in);
  }
  // No mapped drives here: the path as given.
  CATBSTR in = bstr("Z:\\work");
  CATBSTR out = nullptr;
  EXPECT_EQ(_factory->getRealPathFromMappedDrive(in, out), S_OK);
  EXPECT_EQ(taken(out), "Z:\\work");
  SysFreeString(in);
  // This function is journalled under its bare name, without the class in front that the other
  // methods have.
  EXPECT_NE(xmlJournal().find("<function id=\"getRealPathFromMappedDrive\">"), std::string::npos);
}

TEST_F(RQ3ECAACATScriptFactorySettingsTest, FileDatesReadSetAndCompared) {
  startServices();
  const std::string file = path("a.txt");
  rq3test::writeFile(file, "a");
  CATBSTR name = bstr(file);
  // Day before month and no leading zeros: 5 March 2021, 09:07:00. Reading it back must give the
  // same text, so the writer may not pad the numbers.
  CATBSTR date = bstr("5/3/2021 9:7:0");
  EXPECT_EQ(_factory->setLastModifiedDate(name, date), S_OK);
  SysFreeString(date);
  // Set to null after being freed, because the same variable is the output of the next call.
  date = nullptr;
  EXPECT_EQ(_factory->getLastModifiedDate(name, date), S_OK);
  EXPECT_EQ(taken(date), "5/3/2021 9:7:0");
  double seconds = 0;
  EXPECT_EQ(_factory->getFileLastModifiedDate(name, seconds), S_OK);
  EXPECT_EQ(seconds, 1614935220);  // 2021-03-05 09:07:00 UTC
  CAT_VARIANT_BOOL same = 0;
  CATBSTR time = bstr("1614935220");
  EXPECT_EQ(_factory->compareFileTime(name, time, same), S_OK);
  EXPECT_EQ(same, 1);
  SysFreeString(time);
  // One second more is already a difference: the times are compared exactly, without a tolerance.
  time = bstr("1614935221");
  EXPECT_EQ(_factory->compareFileTime(name, time, same), S_OK);
  EXPECT_EQ(same, 0);
  SysFreeString(time);
  SysFreeString(name);
  // A missing file: an empty date and the failure.
  name = bstr(path("missing.txt"));
  // The two readers report a missing file differently: this one returns a failure and an empty
  // text, while getFileLastModifiedDate returns S_OK with -1 seconds.
  EXPECT_LT(_factory->getLastModifiedDate(name, date), 0);
  EXPECT_EQ(taken(date), "");
  EXPECT_EQ(_factory->getFileLastModifiedDate(name, seconds), S_OK);
  EXPECT_EQ(seconds, -1);
  SysFreeString(name);
  // Two calls were made, and the one for the missing file is journalled like the other.
  EXPECT_EQ(count(xmlJournal(), "<function id=\"RQ3ECAACATScriptFactory::getFileLastModifiedDate\">"), 2);
}

TEST_F(RQ3ECAACATScriptFactorySettingsTest, TheInstallationsConfiguration) {
  CAT_VARIANT_BOOL valid = 0;
  EXPECT_EQ(_factory->isValidVarEnv(valid), S_OK);
  EXPECT_EQ(valid, 1);
  CATBSTR key = bstr("Klix_socket_port");
  CATBSTR value = nullptr;
  EXPECT_EQ(_factory->getVarEnvValue(key, value), S_OK);
  // The port is a number in the fixture but is given to the script as text, as any configuration
  // value is.
  EXPECT_EQ(taken(value), std::to_string(port()));
  SysFreeString(key);
  key = bstr("No_such_key");
  // An unknown key fails and empties the output, so no value of an earlier key is left in it. The
  // same key is then tried as a file name, with the same outcome.
  EXPECT_EQ(_factory->getVarEnvValue(key, value), E_FAIL);
  EXPECT_EQ(taken(value), "");
  EXPECT_EQ(_factory->getEnvFullFilename(key, value), E_FAIL);
  EXPECT_EQ(taken(value), "");
  SysFreeString(key);
  CATBSTR folder = bstr(dir());
  CAT_VARIANT_BOOL readable = 0;
  EXPECT_EQ(_factory->readableFolder(folder, readable), S_OK);
  EXPECT_EQ(readable, 1);
  SysFreeString(folder);
  folder = bstr(path("missing"));
  // A missing folder is an answer and not an error: S_OK with 0.
  EXPECT_EQ(_factory->readableFolder(folder, readable), S_OK);
  EXPECT_EQ(readable, 0);
  SysFreeString(folder);
}

// ---- Folder deletion

TEST(RQ3CAACATScriptFolderGuardTest, RootsHomesTheInstallationAndWhatHoldsThemAreProtected) {
  // The variables are put back when the test ends. HOMEDRIVE and HOMEPATH are unset so that the
  // machine running the test does not add a protected folder of its own.
  rq3test::ScopedEnv env;
  env.set("USERPROFILE", "C:\\Users\\designer");
  env.set("HOME", "/home/designer");
  env.set("KLIXV5_DIR", "D:\\Apps\\KlixV5\\");
  env.unset("HOMEDRIVE");
  env.unset("HOMEPATH");
  // The folders need not exist; the names decide. Case, the kind of slash, a slash at the end, "."
  // and "..", and dots or spaces at the end make no difference, so "C:\Users\designer\temp\.." is
  // the home. What lies above a protected folder is protected, what lies below it is not. Whole
  // parts of the path are compared: designer2 is not designer. "temp\.." ends at the working
  // folder and is refused, "staging\..\other" is just "other".
  const struct {
    const char* folder;
    bool guarded;
  } cases[] = {
      {"C:\\", true},
      {"c:", true},
      {"/", true},
      {"\\", true},
      {"\\\\server\\share\\", true},
      {"\\\\server", true},
      {"\\\\?\\C:\\", true},
      {"C:\\Users\\designer", true},
      {"c:/users/DESIGNER/", true},
      {"C:\\Users", true},
      {"C:\\Users\\designer\\temp\\..", true},
      {"C:\\Users\\designer\\.", true},
      {"C:\\Users\\designer. ", true},
      {"/home/designer", true},
      {"/home", true},
      {"D:\\Apps\\KlixV5", true},
      {"D:\\Apps", true},
      {".", true},
      {"..\\..", true},
      {"temp\\..", true},
      {"", true},
      {"C:\\Users\\designer\\temp", false},
      {"C:\\Users\\other", false},
      {"C:\\Users\\designer2", false},
      {"D:\\Apps\\KlixV5\\tmp", false},
      {"\\\\server\\share\\staging", false},
      {"/home/designer/staging", false},
      {"staging", false},
      {"staging\\..\\other", false},
  };
  for (const auto& c : cases) EXPECT_EQ(rq3script::isProtectedFolder(c.folder), c.guarded) << c.folder;
}

// Needs no session: these tests call the guard and the deletion directly.
class RQ3CAACATScriptFolderGuardFilesTest : public rq3test::TempDirTest {};

// A second name of the home (a bind mount, as an administrative share is on
// Windows) is the home: refused by the guard, and kept by the deletion of a
// folder that holds it; the home's files stay as they were.
TEST_F(RQ3CAACATScriptFolderGuardFilesTest, ASecondNameOfTheHomeIsTheHome) {
  namespace fs = std::filesystem;
  env().set("HOME", path("home"));
  env().set("USERPROFILE", path("home"));
  env().unset("HOMEDRIVE");
  env().unset("HOMEPATH");
  rq3test::writeFile(path("home/keep/file.txt"), "h");
  rq3test::writeFile(path("home/a.txt"), "a");
  rq3test::writeFile(path("staging/work/w.txt"), "w");
  fs::create_directories(path("staging/share"));
  std::string why;
  // The steps run while the home is also mounted at staging/share. The result is empty when the
  // mount cannot be made.
  const std::optional<int> code = rq3test::runWithBindMount(
      path("home"), path("staging/share"),
      [&] {
        // The number returned tells which step failed first, and 0 means that all held. The two
        // failures differ: the home under its second name is refused outright with E_ACCESSDENIED,
        // while staging may be deleted but gives E_FAIL because the share inside it stays. The
        // last step checks that the ordinary folder beside the share did go.
        if (!rq3script::isProtectedFolder(path("staging/share").c_str())) return 1;
        if (rq3script::deleteUnlessProtected(path("staging/share").c_str()) != E_ACCESSDENIED) return 2;
        if (rq3script::deleteUnlessProtected(path("staging").c_str()) != E_FAIL) return 3;
        return fs::exists(path("staging/work")) ? 4 : 0;
      },
      why);
  // Must come before the value is read. Where mounting is not possible, the test is skipped with
  // the reason instead of failing.
  if (!code) GTEST_SKIP() << why;
  EXPECT_EQ(*code, 0);
  // Checked under the home's first name, so a deletion that went through the mount would show
  // here.
  EXPECT_EQ(rq3test::readFile(path("home/keep/file.txt")), "h");
  EXPECT_EQ(rq3test::readFile(path("home/a.txt")), "a");
}

TEST_F(RQ3ECAACATScriptFactorySettingsTest, FoldersAreDeletedButNeverARootTheHomeOrTheInstallation) {
  startServices();
  // Both homes lie inside the test's folder, so "home" and the test folder itself are refused
  // because they hold something protected, not because they are named in a variable.
  env().set("USERPROFILE", path("users/designer"));
  env().set("HOME", path("home/designer"));
  const std::string installation = install().dir();
  namespace fs = std::filesystem;
  for (const std::string& f : {path("users/designer/keep"), path("home/designer/keep"), path("work/a/b")}) {
    fs::create_directories(f);
    rq3test::writeFile(f + "/file.txt", "x");
  }
  const std::vector<std::string> refused = {path("users/designer"),
                                            path("home/designer"),
                                            path("home"),
                                            installation,
                                            dir(),
                                            "Q:\\",
                                            "\\\\server\\share",
                                            "."};
  for (const std::string& folder : refused) {
    CATBSTR name = bstr(folder);
    // The script sees E_FAIL for every refusal. Which folder was refused, and that it was a
    // refusal, is told by the log and the journal.
    EXPECT_EQ(_factory->deleteDirectory(name), E_FAIL) << folder;
    SysFreeString(name);
  }
  EXPECT_TRUE(fs::exists(path("users/designer/keep/file.txt")));
  EXPECT_TRUE(fs::exists(path("home/designer/keep/file.txt")));
  EXPECT_TRUE(fs::exists(installation));
  const std::string syslog = systemLog();
  const std::string journal = xmlJournal();
  // The closing bracket in the searched text matters: without it the line for "home" would also
  // match the one for "home/designer" and the count would be 2.
  for (const std::string& folder : refused) {
    EXPECT_EQ(count(syslog,
                    "RQ3ECAACATScriptFactory::deleteDirectory: 10005 - Error : Call failed : "
                    "deleteDirectoryAndContents(" +
                        folder + ")"),
              1)
        << folder;
    EXPECT_EQ(count(journal, "Delete folder [" + folder + "] refused"), 1) << folder;
  }
  // An ordinary folder goes with all it holds; an empty name does nothing.
  CATBSTR name = bstr(path("work/a"));
  EXPECT_EQ(_factory->deleteDirectory(name), S_OK);
  SysFreeString(name);
  EXPECT_FALSE(fs::exists(path("work/a")));
  EXPECT_TRUE(fs::exists(path("work")));
  name = bstr("");
  EXPECT_EQ(_factory->deleteDirectory(name), S_OK);
  SysFreeString(name);
}

TEST_F(RQ3ECAACATScriptFactorySettingsTest, ANameIsGuardedAsTheDeletionReachesItWhateverItsForm) {
  startServices();
  namespace fs = std::filesystem;
  // The working folder holds the user's home and profile, a staging folder and links.
  env().set("HOME", path("home"));
  // HOME and USERPROFILE are two folders here, so that names and links to either one are covered.
  env().set("USERPROFILE", path("profile"));
  // The names in the table are relative and count from this folder. It also holds both homes,
  // which is why "." is refused. The former working folder returns at the end of the test.
  rq3test::ScopedWorkingFolder here(dir());
  const std::vector<std::string> protectedFiles = {"home/keep/file.txt", "profile/keep/file.txt",
                                                   "profile/a.txt"};
  // Called for every case, because an accepted one deletes links or the staging folder. Where the
  // links are still there, creating them again reports an error, which is ignored on purpose. Each
  // protected file holds its own relative name, so reading it back tells that it is the right file
  // and unchanged.
  const auto build = [&] {
    for (const std::string& file : protectedFiles) rq3test::writeFile(path(file), file);
    rq3test::writeFile(path("staging/work/file.txt"), "w");
    std::error_code error;
    fs::create_directory_symlink(path("home"), path("to-home"), error);
    fs::create_directory_symlink(path("profile"), path("staging/link-inside"), error);
  };
  // A name is refused for the folder it leads to, however it is written: "staging/../home" is the
  // home, and "to-home/.." is the folder that holds it. A name that ends at a link is accepted,
  // because the deletion takes the link and not its target. Staging is accepted although it
  // contains a link to the profile, and only that link may go with it.
  const struct {
    std::string name;
    bool refused;
    const char* gone;  // what the deletion took
  } cases[] = {
      {"home", true, nullptr},
      {"./profile", true, nullptr},
      {"staging/../home", true, nullptr},
      {"home\\", true, nullptr},
      {".\\profile\\.\\", true, nullptr},
      {"staging\\link-inside\\..\\..\\profile", true, nullptr},
      {"to-home/..", true, nullptr},
      {".", true, nullptr},
      {"..", true, nullptr},
      {path("to-home"), false, "to-home"},
      {"to-home\\", false, "to-home"},
      {"staging/link-inside", false, "staging/link-inside"},
      {"staging", false, "staging"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    build();
    CATBSTR name = bstr(c.name);
    EXPECT_EQ(_factory->deleteDirectory(name), c.refused ? E_FAIL : S_OK);
    SysFreeString(name);
    // Checked after the accepted names as well, since those are the ones where following a link
    // would empty a home.
    for (const std::string& file : protectedFiles) EXPECT_EQ(rq3test::readFile(path(file)), file);
    // The journal keeps the lines of earlier cases. The count can still be 1 because every name in
    // the table is written differently and the brackets enclose the whole of it.
    EXPECT_EQ(count(xmlJournal(), "Delete folder [" + c.name + "] refused"), c.refused ? 1 : 0);
    if (c.gone) {
      // symlink_status looks at the link itself. Plain exists would follow it to the home, which
      // is still there, and report a deleted link wrongly.
      EXPECT_FALSE(fs::exists(fs::symlink_status(path(c.gone))));
    }
    // A refused name changes nothing.
    for (const char* kept : {"staging/work/file.txt", "to-home", "staging/link-inside"}) {
      EXPECT_TRUE(!c.refused || fs::exists(fs::symlink_status(path(kept)))) << kept;
    }
  }
}

// A folder swapped for a link to the home after the guard let its name
// through, just as the deletion opens it: the deletion holds what it opened,
// so only the link goes and the home stays whole.
TEST_F(RQ3ECAACATScriptFactorySettingsTest, AFolderSwappedForALinkAfterTheCheckLosesOnlyTheLink) {
  startServices();
  namespace fs = std::filesystem;
  env().set("HOME", path("home"));
  rq3test::writeFile(path("home/keep/file.txt"), "h");
  rq3test::writeFile(path("staging/victim/v.txt"), "v");
  // The hook is compared with the resolved path, so links in the path of the temporary folder must
  // not make the two texts differ.
  const std::string victim = fs::canonical(path("staging/victim")).string();
  int swaps = 0;
  {
    // The guard only asks about the folder; the deletion opens it to delete.
    win::files::ScopedOpenHook hook([&](const std::string& at, DWORD access) {
      // The counter is reached only when the victim is opened with the right to delete. The first
      // such opening finds 0 and makes the swap; a later one would only add to the count. The 1
      // expected below thus means that the swap took place and that the name was opened for
      // deletion just once.
      if (at != victim || !(access & DELETE) || swaps++) return;
      // The real folder is moved aside, not deleted, so its file can show afterwards that the
      // deletion did not follow it there.
      fs::rename(victim, path("aside"));
      fs::create_directory_symlink(path("home"), victim);
    });
    CATBSTR name = bstr(path("staging/victim"));
    EXPECT_EQ(_factory->deleteDirectory(name), S_OK);
    SysFreeString(name);
  }
  // Checked outside the block, after the hook is gone. Without this line the test could pass
  // though no swap had happened.
  EXPECT_EQ(swaps, 1);
  EXPECT_EQ(rq3test::readFile(path("home/keep/file.txt")), "h");
  EXPECT_EQ(rq3test::readFile(path("aside/v.txt")), "v");
  EXPECT_FALSE(fs::exists(fs::symlink_status(victim)));
}

TEST_F(RQ3ECAACATScriptFactorySettingsTest, DeleteFoldersLeavesTheKeptOnesAndAnswersTheLastDeletion) {
  startServices();
  namespace fs = std::filesystem;
  for (const char* f : {"a", "b", "c", "d"}) fs::create_directories(path(std::string("work/") + f + "/x"));
  const std::string a = path("work/a"), b = path("work/b"), c = path("work/c"), d = path("work/d");
  // The empty name counts as one of the five. The first four are therefore a, the empty one, b and
  // c, and d is beyond the count.
  std::unique_ptr<CATSafeArrayVariant, HRESULT (*)(CATSafeArrayVariant*)> folders(texts({a, "", b, c, d}),
                                                                                  SafeArrayDestroy);
  // Only b is within the count of 1, so d is not protected by this list; it survives the first
  // call because it was never among the folders to delete.
  std::unique_ptr<CATSafeArrayVariant, HRESULT (*)(CATSafeArrayVariant*)> kept(texts({b, d}),
                                                                               SafeArrayDestroy);
  // Four of the five named (4.7 toward zero), one of the two kept.
  EXPECT_EQ(_factory->deleteFolders(*folders, 4.7, *kept, 1.2), S_OK);
  EXPECT_FALSE(fs::exists(a));
  EXPECT_TRUE(fs::exists(b));
  EXPECT_FALSE(fs::exists(c));
  EXPECT_TRUE(fs::exists(d));
  const std::string journal = xmlJournal();
  // The kept folder and the empty name are passed over before anything is journalled, so a line
  // appears only for a deletion that is tried.
  EXPECT_EQ(count(journal, "Delete folder [" + a + "]"), 1);
  EXPECT_EQ(count(journal, "Delete folder [" + b + "]"), 0);
  EXPECT_EQ(count(journal, "Delete folder []"), 0);
  // The last deletion refused: its failure is the answer, the others are still made.
  folders.reset(texts({d, dir()}));
  kept.reset(texts({}));
  EXPECT_EQ(_factory->deleteFolders(*folders, 2, *kept, 0), E_FAIL);
  EXPECT_FALSE(fs::exists(d));
  EXPECT_TRUE(fs::exists(b));
  // Nothing to delete.
  EXPECT_EQ(_factory->deleteFolders(*kept, 0, *kept, 0), S_OK);
}

}  // namespace
