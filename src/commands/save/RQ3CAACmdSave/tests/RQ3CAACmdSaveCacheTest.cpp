// The CGR cache files of a save and "cache_desc": saved parts whose CGR is
// made anew (through the model's save as "cgr"), found up to date in the cache,
// or not found; a part not saved in this run; a shape representation; the
// dates of the staged files.
#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "CATListValCATBaseUnknown_var.h"
#include "CATModelStandIn.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3Support.h"
#include "SaveLinksTestWorld.h"
#include "UTILFile.h"
#include "VekSession.h"

namespace {

// 2024-03-05 10:42:07 UTC: when the staged files were written.
constexpr long long kStaged = 1709635327;
const char* const kStamp = "2024-03-05-10.42.07";

// Top.CATProduct
//   Fresh.1  Fresh.CATPart   saved, no CGR yet (an older one in the cache)
//   Cover.1  Cover.CATPart   saved, shown by its up-to-date CGR
//   Old.1    Old.CATPart     saved, shown by a CGR of an older date
//   Kept.1   Kept.CATPart    not saved in this run
//   Lamp     a component shown by Light.CATShape
class RQ3CAACmdSaveCacheFilesTest : public savetest::SaveLinksWorld {
 protected:
  void SetUp() override {
    SaveLinksWorld::SetUp();
    ENVManagerTestPeer::text("LocalCacheDirectoryPath", dir() + "/localcache");
    ASSERT_EQ(mkdir((dir() + "/localcache").c_str(), 0755), 0);
    _hostTemp.set("CATTemp", dir() + "/cattemp");
  }
  RQ3CAAVekWorkSpace* buildAssembly() {
    catmodel::SessionBuilder b(cad());
    auto& fresh = b.part("Fresh.CATPart");
    auto& cover = b.part("Cover.CATPart");
    auto& old = b.part("Old.CATPart");
    auto& kept = b.part("Kept.CATPart");
    auto& light = b.document("Light.CATShape");
    auto& top = b.product("Top.CATProduct");
    top.instance(fresh, "Fresh.1");
    top.instance(cover, "Cover.1").visualisation();
    top.instance(old, "Old.1").visualisation();
    top.instance(kept, "Kept.1");
    top.component("Lamp", "Lamp").shapeRep("Light", light).defaultRep("Light");
    b.open(top).build();
    CATIProduct* root = nullptr;
    RQ3CAAVekWorkSpace* ws = assemblyWorkSpace(b.document(top), &root);
    // The save names each document by its file name before the save, and
    // loaded the parts shown by their CGR to save them: the switcher keeps
    // the mode to give them back.
    for (const char* name : {"Fresh.CATPart", "Cover.CATPart", "Old.CATPart", "Kept.CATPart"})
      if (VekDocument* d = named(name)) d->addStringProperty("Doc_Old_File_Name", name);
    RQ3CAAToolsSwitchMgt* switcher = nullptr;
    model()->get_SwitchManager(switcher);
    CATListValCATBaseUnknown_var* children = root ? root->GetChildren() : nullptr;
    for (int i = 1; switcher && children && i <= children->Size(); ++i) {
      CATIProduct_var child = (*children)[i];
      CATUnicodeString instance;
      if (child == NULL_var || FAILED(child->GetPrdInstanceName(instance))) continue;
      const std::string name = instance.CastToCharPtr();
      if (name != "Cover.1" && name != "Old.1") continue;
      VekDocument* shown = named((name.substr(0, name.size() - 2) + ".CATPart").c_str());
      if (shown)
        switcher->setWorkMode(child, WORK_MODE_DESIGN, WORK_MODE_VISU,
                              (name.substr(0, name.size() - 2) + ".CATPart").c_str(), 1);
    }
    delete children;
    if (root) root->Release();
    // The save staged the files (in their folder) at that time, and says which it saved.
    for (const char* name :
         {"Fresh.CATPart", "Cover.CATPart", "Old.CATPart", "Kept.CATPart", "Light.CATShape"})
      stage(name);
    for (const char* name : {"Fresh.CATPart", "Cover.CATPart", "Old.CATPart"})
      if (VekDocument* d = named(name)) d->addBooleanProperty("IsSaved", 1);
    return ws;
  }
  void stage(const char* name) {
    const std::string path = cad() + "/" + name;
    if (!UTILFile::existingFile(path.c_str())) rq3test::writeFile(path, "");
    struct utimbuf times = {static_cast<time_t>(kStaged), static_cast<time_t>(kStaged)};
    ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
  }
  // The session's cache settings and its CGR cache folder for the staging folder.
  std::string useCache(bool managed, bool active, bool checkTimeStamp, bool utc) {
    model()->setStagingPath((cad() + "/").c_str());
    model()->setHasToManageCache(managed);
    model()->setCacheActivated(active);
    model()->setCheckTimeStamp(checkTimeStamp);
    model()->setGMTTimeStamp(utc);
    CATUnicodeString cgr, shape;
    model()->getCacheDirectories((cad() + "/").c_str(), cgr, shape);
    std::string folder = cgr.CastToCharPtr();
    if (!folder.empty() && folder.back() != '/') folder += "/";
    return folder;
  }
  // A file of the cache as the test's own calls reach it (the model names
  // the cache's folders with backslashes, which the layer reads as separators).
  static std::string physical(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
  }
  static void put(const std::string& path, const std::string& text) {
    rq3test::writeFile(physical(path), text);
  }
  static std::string contents(const std::string& path) { return rq3test::readFile(physical(path)); }
  static VekDocument* named(const char* fileName) {
    return VekSession::getInstance()->getDocumentByStringProperty("ShortFileName", fileName);
  }
  static std::string text(VekComponent* c, const char* name) {
    return c ? std::string(c->getStringProperty(name).CastToCharPtr()) : std::string("(none)");
  }
  // "cache_desc" with its records in name order (the model's registry has no
  // fixed order) and the test's folders named.
  std::string cacheDesc(const std::string& cgrCache) const {
    std::string file = sideFile("cache_desc");
    std::vector<std::string> lines;
    for (size_t at = 0; at < file.size();) {
      const size_t end = file.find("\r\n", at);
      if (end == std::string::npos) {
        lines.push_back(file.substr(at) + "(no CR LF)");
        break;
      }
      lines.push_back(file.substr(at, end - at));
      at = end + 2;
    }
    std::vector<std::string> records;
    for (size_t i = 0; i < lines.size(); i += 3) {
      std::string record;
      for (size_t k = i; k < i + 3; ++k) record += (k < lines.size() ? lines[k] : "(missing)") + "\r\n";
      records.push_back(record);
    }
    std::sort(records.begin(), records.end());
    std::string out;
    for (std::string r : records) {
      for (const auto& [from, to] :
           {std::pair<std::string, std::string>{cgrCache, "<cgr cache>/"}, {cad() + "/", "<staging>/"}})
        for (size_t at = from.empty() ? std::string::npos : r.find(from); at != std::string::npos;
             at = r.find(from, at + to.size()))
          r.replace(at, from.size(), to);
      out += r;
    }
    return out;
  }
  rq3test::ScopedEnv _hostTemp;
};

TEST_F(RQ3CAACmdSaveCacheFilesTest, PartsWithAndWithoutAnUpToDateCgrAndAShapeRepresentation) {
  buildAssembly();
  const std::string cgrCache = useCache(true, true, true, true);
  ASSERT_FALSE(cgrCache.empty());
  put(cgrCache + "Fresh.CATPart.2023-01-01-00.00.00.cgr", "an older CGR");
  put(cgrCache + "Cover.CATPart." + kStamp + ".cgr", "Cover's CGR");
  put(cgrCache + "Old.CATPart.2023-01-01-00.00.00.cgr", "Old's older CGR");

  utility()->manageCacheFiles();

  // Fresh's CGR is made under its dated name, the older one gone.
  const std::string made = cgrCache + "Fresh.CATPart." + kStamp + ".cgr";
  EXPECT_TRUE(UTILFile::existingFile(made.c_str()));
  EXPECT_NE(contents(made).find("cgr"), std::string::npos);
  EXPECT_FALSE(UTILFile::existingFile((cgrCache + "Fresh.CATPart.2023-01-01-00.00.00.cgr").c_str()));
  EXPECT_EQ(text(named("Fresh.CATPart"), "CacheFileName"), made);
  // Cover's is found; Old's is not up to date: nothing is recorded.
  EXPECT_EQ(text(named("Cover.CATPart"), "CacheFileName"), cgrCache + "Cover.CATPart." + kStamp + ".cgr");
  EXPECT_EQ(contents(cgrCache + "Cover.CATPart." + kStamp + ".cgr"), "Cover's CGR");
  EXPECT_EQ(text(named("Old.CATPart"), "ModifiedDate"), "");
  EXPECT_EQ(text(named("Kept.CATPart"), "ModifiedDate"), "");
  // The representation's CGR is made from its document.
  EXPECT_TRUE(UTILFile::existingFile((cgrCache + "Light.CATShape." + kStamp + ".cgr").c_str()));

  EXPECT_EQ(utility()->createCacheDesc(), S_OK);
  expectGolden(cacheDesc(cgrCache), "cache_desc_managed.txt");
}

TEST_F(RQ3CAACmdSaveCacheFilesTest, WithoutCacheManagementOnlyTheDatesOfTheSavedPartsAreListed) {
  buildAssembly();
  useCache(false, true, true, true);
  utility()->manageCacheFiles();
  EXPECT_EQ(utility()->createCacheDesc(), S_OK);
  const std::string file = sideFile("cache_desc");
  // The three saved parts and the representation.
  EXPECT_EQ(count(file, "\r\n\r\n" + std::string(kStamp) + "\r\n"), 4) << file;
  EXPECT_EQ(count(file, "Kept.CATPart"), 0);
  expectGolden(cacheDesc(""), "cache_desc_dates.txt");
}

TEST_F(RQ3CAACmdSaveCacheFilesTest, ALocalTimeStampNamesTheFileAndTheDateStaysInUtc) {
  rq3test::ScopedEnv zone("TZ", "XST-2");  // two hours east of UTC
  tzset();
  buildAssembly();
  const std::string cgrCache = useCache(true, true, true, false);
  utility()->manageCacheFiles();
  const std::string local = cgrCache + "Fresh.CATPart.2024-03-05-12.42.07.cgr";
  EXPECT_TRUE(UTILFile::existingFile(local.c_str())) << local;
  EXPECT_EQ(text(named("Fresh.CATPart"), "CacheFileName"), local);
  EXPECT_EQ(text(named("Fresh.CATPart"), "ModifiedDate"), kStamp);
  zone.unset("TZ");
  tzset();
}

TEST_F(RQ3CAACmdSaveCacheFilesTest,
       WithoutTimeStampsAPartWithCacheEntriesGetsAnUndatedCgrInTheStagingFolder) {
  buildAssembly();
  const std::string cgrCache = useCache(true, true, false, true);
  put(cgrCache + "Fresh.CATPart.2023-01-01-00.00.00.cgr", "an older CGR");
  utility()->manageCacheFiles();
  EXPECT_EQ(text(named("Fresh.CATPart"), "CacheFileName"), cad() + "/Fresh.CATPart.cgr");
  EXPECT_TRUE(UTILFile::existingFile((cad() + "/Fresh.CATPart.cgr").c_str()));
  EXPECT_TRUE(UTILFile::existingFile((cgrCache + "Fresh.CATPart.2023-01-01-00.00.00.cgr").c_str()));
  // Cover, in visualisation, has no entry below the cache folder: nothing is recorded.
  EXPECT_EQ(text(named("Cover.CATPart"), "CacheFileName"), "");
}

TEST_F(RQ3CAACmdSaveCacheFilesTest, ACacheDescThatCannotBeWrittenLeavesNoOlderOne) {
  buildAssembly();
  useCache(false, true, true, true);
  utility()->manageCacheFiles();
  rq3test::writeFile(tempFile("cache_desc"), "an older save's dates\r\n");
  ASSERT_EQ(mkdir(tempFile("cache_desc.partial").c_str(), 0755), 0);
  EXPECT_EQ(utility()->createCacheDesc(), E_FAIL);
  EXPECT_FALSE(UTILFile::existingFile(tempFile("cache_desc").c_str()));
  EXPECT_EQ(errors("createCacheDesc", 4105), 1);
}

}  // namespace
