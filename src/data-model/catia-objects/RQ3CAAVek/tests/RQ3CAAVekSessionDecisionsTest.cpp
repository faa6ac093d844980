// What the session decides once per operation: the cache directories of a
// directory's documents and whether design tables are saved.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "RQ3CAAVekTestWorld.h"

namespace {

void removeTree(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

class RQ3CAAVekCacheDirectoriesTest : public RQ3CAAVekTestWorld {
 protected:
  void SetUp() override {
    RQ3CAAVekTestWorld::SetUp();
    mkdir(local().c_str(), 0755);
    mkdir(hostTemp().c_str(), 0755);
    ENVManagerTestPeer::text("LocalCacheDirectoryPath", local());
    _env.set("CATTemp", hostTemp());
  }
  std::string local() const { return dir() + "/localcache"; }
  std::string hostTemp() const { return dir() + "/cattemp"; }
  struct Dirs {
    std::string cgr, shape;
  };
  static Dirs cacheOf(const std::string& directory) {
    CATUnicodeString cgr("unset"), shape("unset");
    EXPECT_EQ(session()->getCacheDirectories(directory.c_str(), cgr, shape), 0);
    return {text(cgr), text(shape)};
  }
  // Whether a path the system wrote the Windows way is a directory here.
  static bool isDirectory(std::string path) {
    for (char& c : path)
      if (c == '\\') c = '/';
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
  }
  rq3test::ScopedEnv _env;
};

TEST_F(RQ3CAAVekCacheDirectoriesTest, ADriveOrAShareHasItsPlaceBelowTheCacheRoots) {
  struct Case {
    const char* what;
    const char* directory;
    const char* relative;
  };
  const Case cases[] = {
      {"local drive", "C:\\work\\files\\", "#2\\work\\files\\"},
      {"lower-case drive", "d:\\models", "#3\\models"},
      {"drive beyond J", "M:\\x", "#C\\x"},
      {"UNC path", "\\\\srv\\share\\files", "\\srv\\share\\files"},
  };
  for (const Case& c : cases) {
    for (bool cacheActivated : {true, false}) {
      session()->setCacheActivated(cacheActivated);
      const Dirs d = cacheOf(c.directory);
      EXPECT_EQ(d.cgr, local() + "\\cgr\\" + c.relative) << c.what;
      EXPECT_EQ(d.shape, hostTemp() + "\\CATShape\\" + c.relative) << c.what;
      // With the host's cache the CGR directory is made, else the shape one.
      EXPECT_EQ(isDirectory(d.cgr), cacheActivated) << c.what;
      EXPECT_EQ(isDirectory(d.shape), !cacheActivated) << c.what;
      EXPECT_TRUE(dynamicList(11215).empty()) << c.what;
      session()->release();
      RQ3CAAToolsWorkModeServices::setCatiaCacheActivated(1);
      removeTree(local() + "/cgr");
      removeTree(hostTemp() + "/CATShape");
    }
  }
}

TEST_F(RQ3CAAVekCacheDirectoriesTest, ComputedOncePerKindOfDirectory) {
  session()->setCacheActivated(1);
  const Dirs files = cacheOf("C:\\work\\files\\");
  // Another directory of the same kind gets the stored pair, the disk untouched.
  removeTree(local() + "/cgr");
  const Dirs other = cacheOf("E:\\elsewhere\\");
  EXPECT_EQ(other.cgr, files.cgr);
  EXPECT_EQ(other.shape, files.shape);
  EXPECT_FALSE(isDirectory(files.cgr));
  // The catalog directory has a pair of its own.
  const std::string catalog = text(ENVManager::getInstance()->getCatalogPath());
  std::string catalogOtherCase = catalog;
  for (char& c : catalogOtherCase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const Dirs catalogs = cacheOf(catalogOtherCase);
  EXPECT_NE(catalogs.cgr, files.cgr);
  EXPECT_TRUE(isDirectory(catalogs.cgr));
  EXPECT_EQ(session()->getStringProperty("CatalogCache"), catalogs.cgr.c_str());
  EXPECT_EQ(session()->getStringProperty("CatuiiCache"), files.cgr.c_str());
}

TEST_F(RQ3CAAVekCacheDirectoriesTest, DirectoriesThatCannotBeMadeComeBackEmpty) {
  // No local cache directory: nothing is computed, nothing kept.
  ENVManagerTestPeer::text("LocalCacheDirectoryPath", "");
  Dirs d = cacheOf("C:\\work\\");
  EXPECT_EQ(d.cgr, "");
  EXPECT_EQ(d.shape, "");
  EXPECT_EQ(count(systemLog(), record("RQ3CAAVekSession::getCacheDirectories", 2007,
                                      "Failed model change : getLocalCacheDirectory")),
            1);
  EXPECT_EQ(dynamicList(11234), std::vector<std::string>{"No local cache folder is set."});
  EXPECT_TRUE(session()->getStringProperty("CatuiiCache").IsNull());

  // A local cache that is a file: its CGR level cannot be made.
  rq3test::writeFile(dir() + "/notadir", "x");
  ENVManagerTestPeer::text("LocalCacheDirectoryPath", dir() + "/notadir");
  session()->setCacheActivated(1);
  d = cacheOf("C:\\work\\");
  EXPECT_EQ(d.cgr, "");
  EXPECT_EQ(d.shape, hostTemp() + "\\CATShape\\#2\\work\\");
  EXPECT_EQ(dynamicList(11215),
            std::vector<std::string>{"The cache folder " + dir() + "/notadir\\cgr cannot be made."});
  session()->release();

  // No host temporary directory: the shape directory cannot be made.
  ENVManagerTestPeer::text("LocalCacheDirectoryPath", local());
  _env.set("CATTemp", dir() + "/no/such/folder");
  d = cacheOf("C:\\work\\");
  EXPECT_EQ(d.cgr, local() + "\\cgr\\#2\\work\\");
  EXPECT_EQ(d.shape, "");
  EXPECT_EQ(dynamicList(11215),
            std::vector<std::string>{"The shape folder " + dir() +
                                     "/no/such/folder\\CATShape\\#2\\work\\ cannot be made."});
}

class RQ3CAAVekDesignTablesTest : public RQ3CAAVekTestWorld {
 protected:
  static void mode(const char* value) { ENVManagerTestPeer::text("CATIA_manage_designtables", value); }
  // The command as its start sets it: the save commands through the save's
  // process kinds.
  static void run(int id) {
    if (id == 5 || id == 6 || id == 7 || id == 9 || id == 13)
      saveCommand(id);
    else
      command(id);
  }
  static int asked() { return shown("Save the design tables?"); }
};

TEST_F(RQ3CAAVekDesignTablesTest, TheConfiguredModeDecidesPerCommandOnce) {
  host();
  struct Case {
    const char* what;
    const char* mode;
    int command;
    int answer;  // 0: no question expected
    bool managed;
  };
  const Case cases[] = {
      {"FALSE", "FALSE", 5, 0, false},
      {"TRUE", "TRUE", 5, 0, true},
      {"empty", "", 7, 0, true},
      {"display: save asks, yes", "LOAD_SAVEDISPLAY", 5, 3, true},
      {"display: save-selected asks, no", "LOAD_SAVEDISPLAY", 7, 4, false},
      {"display: state details asks", "LOAD_SAVEDISPLAY", 36, 3, true},
      {"display: state-details update leaves it unset", "LOAD_SAVEDISPLAY", 37, 0, false},
      {"display: another command", "LOAD_SAVEDISPLAY", 74, 0, true},
      {"no save: save", "LOAD_NOSAVE", 5, 0, false},
      {"no save: life cycle", "LOAD_NOSAVE", 63, 0, false},
      {"no save: state details", "LOAD_NOSAVE", 36, 0, false},
      {"no save: another command", "LOAD_NOSAVE", 74, 0, true},
  };
  for (const Case& c : cases) {
    mode(c.mode);
    run(c.command);
    catdialog::reset();
    if (c.answer) catdialog::queueNotifyAnswer(c.answer);
    EXPECT_EQ(session()->isDesignTablesManagedOnCurrentProcess(), c.managed) << c.what;
    // Asked at most once: the second call gives the kept answer.
    EXPECT_EQ(session()->isDesignTablesManagedOnCurrentProcess(), c.managed) << c.what;
    EXPECT_EQ(asked(), c.answer ? 1 : 0) << c.what;
    VekSession::removeInstance();
  }
}

TEST_F(RQ3CAAVekDesignTablesTest, ImportSilentSpreadsheetAndTheLifeCycle) {
  // The import decided beforehand; the question is never asked.
  mode("LOAD_SAVEDISPLAY");
  saveCommand(9);
  EXPECT_EQ(session()->isDesignTablesManagedOnCurrentProcess(), 1);
  EXPECT_EQ(count(systemLog(), record("RQ3CAAVekSession::isDesignTablesManagedOnCurrentProcess", 2002,
                                      "Null object : CteVekSES_PROPERTY_IS_DESIGNTABLES_MANAGED_ASKED")),
            1);
  VekSession::removeInstance();
  // A silent import of a spreadsheet does not save them.
  ENVManagerTestPeer::text("CATIA_silenced_import", "TRUE");
  command(12);
  EXPECT_EQ(session()->isDesignTablesManagedOnCurrentProcess(), 0);
  EXPECT_EQ(asked(), 0);
  VekSession::removeInstance();

  // The life cycle: nothing without design tables, else asked once in the
  // modes that show them, else the current process's decision.
  host();
  command(63);
  EXPECT_EQ(session()->isDesignTablesManagedOnLifeCycleProcess(0), 0);
  catdialog::queueNotifyAnswer(3);
  EXPECT_EQ(session()->isDesignTablesManagedOnLifeCycleProcess(2), 1);
  EXPECT_EQ(session()->isDesignTablesManagedOnLifeCycleProcess(2), 1);
  EXPECT_EQ(shown("Save the design tables with the life cycle?"), 1);
  VekSession::removeInstance();
  mode("LOAD_NOSAVE");
  session()->setIsDesignTablesManagedOnImport(1);
  EXPECT_EQ(session()->isDesignTablesManagedOnLifeCycleProcess(1), 1);
  EXPECT_EQ(shown("Save the design tables with the life cycle?"), 1);
  VekSession::removeInstance();

  ENVManagerTestPeer::text("CATIA_manage_status_in_catia_tree", "TRUE");
  EXPECT_EQ(session()->isDesignTablesManagedOnStateDetailsUpdate(), 1);
  ENVManagerTestPeer::text("CATIA_manage_status_in_catia_tree", "FALSE");
  EXPECT_EQ(session()->isDesignTablesManagedOnStateDetailsUpdate(), 0);
}

}  // namespace
