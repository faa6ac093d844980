// The catalog browser and its commands against the stand-in companion, on a
// builder-made catalog with its side file: opening the browser loads the
// catalog's documents, a selection refreshes its document and leaves the
// lock with the companion, whose reload gives the lock back and shows the
// browser at the same component again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CATCommandHeader.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATModelStandIn.h"
#include "CatalogBrowserManager.h"
#include "CompanionCatalog.h"
#include "RQ3CAACmdCatalogBrowser.h"
#include "RQ3CAACmdLoadAllDocumentsInCatalog.h"
#include "RQ3CAACmdRefreshDocumentInCatalog.h"
#include "RQ3CAACmdReloadCatalogBrowser.h"
#include "RQ3CommandTest.h"
#include "RQ3GoldenFiles.h"
#include "RQ3TestSupport.h"

namespace {

std::string sideFile(const std::string& id) {
  return "<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\nIR-" + id + "\n<DatasetUID>\nDS-" + id +
         "\n<NamedRefUID>\nNR-" + id + "\n";
}

class RQ3CAACmdCatalogBrowserTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdCatalogBrowserTable(); }
  virtual companion::CatalogOptions catalogOptions() const { return companion::CatalogOptions(); }
  virtual bool catalogHasSideFile() const { return true; }

  void SetUp() override {
    CommandTest::SetUp();
    if (HasFatalFailure()) return;
    useLibrary(RQ3CAACmdLoadAllDocumentsInCatalogTable());
    useLibrary(RQ3CAACmdRefreshDocumentInCatalogTable());
    useLibrary(RQ3CAACmdReloadCatalogBrowserTable());
    // The companion: free, locked with the preference that asks for the refresh of a selection.
    companion().on("IsCorEngFreeCommand").reply("FREE");
    companion().on("TClassCheckCorEngBusy").reply("FREE");
    companion()
        .on("LockSocketServerCommand")
        .file("results", ":ok\r\n")
        .file("klix_preferences.xml",
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<KLIX_PREFERENCES>\r\n"
              "<CATIA_refresh_catalog_comp_in_browser>TRUE</CATIA_refresh_catalog_comp_in_browser>\r\n"
              "</KLIX_PREFERENCES>\r\n")
        .reply("locked");
    companion().on("UnlockSocketServerCommand").reply("unlocked");
    _catalogs.reset(new companion::CatalogService(companion(), catalogOptions()));
    _catalogs->setInbound([](const std::string& text) {
      catloop::post([text] {
        CATCommandHeader* header = nullptr;
        const std::string id = text.substr(0, text.find(' '));
        if (SUCCEEDED(CATAfrGetCommandHeader(id.c_str(), header)) && header && header->IsAvailable())
          header->StartCommand();
      });
    });

    auto& bolt = session().part("Bolt.CATPart");
    bolt.sideFile(sideFile("BOLT"));
    auto& nut = session().part("Nut.CATPart");  // no side file: not from the PDM
    auto& catalog = session().document("Parts.catalog");
    if (catalogHasSideFile()) catalog.sideFile(sideFile("CAT"));
    auto& root = catalog.chapter("Root");
    auto& screws = catalog.chapter("Screws");
    auto& washer = session().part("Washer.CATPart");  // a component of the root chapter
    washer.sideFile(sideFile("WASHER"));
    root.describesChapter("Screws", screws).keywords("Notes").describes("Washer", washer);
    screws.describes("Bolt", bolt).describes("Nut", nut);
    session().part("Bracket.CATPart");
    buildSession();
    ASSERT_NE(open("Bracket.CATPart"), nullptr);
    writePreferences();
    catframe::setDefaultCatalog(catalogPath());
  }
  void TearDown() override {
    CatalogBrowserManager::destroyInstance();
    tearDownCommandLayer();
    _catalogs.reset();
    CommandTest::TearDown();
  }

  std::string catalogPath() const { return cad() + "/Parts.catalog"; }
  companion::CatalogService& catalogs() const { return *_catalogs; }

  // The requests of a word, in order.
  std::vector<companion::Request> requestsOf(const std::string& word) const {
    std::vector<companion::Request> out;
    for (const companion::Request& r : companion().requests())
      if (r.word == word) out.push_back(r);
    return out;
  }
  // The file as the companion kept it, compared with its golden file, the
  // session's folder written "@CAD@" (RQ3GoldenFiles.h).
  void expectGolden(const std::string& bytes, const std::string& name) const {
    std::string text = bytes;
    for (size_t at; (at = text.find(cad())) != std::string::npos;) text.replace(at, cad().size(), "@CAD@");
    rq3test::expectGolden(text, std::string(RQ3_TEST_DATA) + "/" + name);
  }
  // The user opens the browser from its header; what it starts runs too.
  void openBrowser() {
    ASSERT_TRUE(start("Mav2CatalogBrowser"));
    catloop::runUntilIdle();
    ASSERT_NE(CatalogBrowserManager::getInstance(), nullptr);
    ASSERT_TRUE(CatalogBrowserManager::getInstance()->isOpen());
  }
  // The user selects the bolt; the refresh it starts runs.
  void selectBolt() {
    ASSERT_TRUE(catframe::userEntersChapter("Screws"));
    ASSERT_TRUE(catframe::userSelectsDescription("Bolt"));
    catloop::runUntilIdle();
  }

 private:
  std::unique_ptr<companion::CatalogService> _catalogs;
};

TEST_F(RQ3CAACmdCatalogBrowserTest, OpeningTheBrowserLoadsTheCatalogsDocumentsUnderItsOwnLock) {
  openBrowser();
  ASSERT_TRUE(catalogs().waitForLoadAlls(1));
  const std::vector<companion::Request> locks = requestsOf("LockSocketServerCommand");
  ASSERT_EQ(locks.size(), 2u);  // the browser command's, then the load-all's
  ASSERT_EQ(catalogs().loadAllLocks().size(), 1u);
  EXPECT_EQ(catalogs().loadAllLocks()[0], locks[1].param("process_id"));
  expectGolden(catalogs().documentsFiles()[0], "load-all-documents.txt");
  // Both runs gave their lock back; the status alone leaves the browser as it was.
  EXPECT_EQ(requestsOf("UnlockSocketServerCommand").size(), 2u);
  EXPECT_EQ(catframe::catalogBrowsersMade(), 1);
  EXPECT_EQ(catframe::describeCatalogBrowser(),
            (std::vector<std::string>{"catalog " + catalogPath(), "path Root", "  Screws (chapter)",
                                      "  Notes (keywords)", "  Washer (component)"}));
}

TEST_F(RQ3CAACmdCatalogBrowserTest, ASelectionRefreshesItsDocumentAndTheReloadRestoresTheComponent) {
  openBrowser();
  const size_t unlocksBefore = requestsOf("UnlockSocketServerCommand").size();
  selectBolt();
  ASSERT_TRUE(catalogs().waitForRefreshes(1));
  expectGolden(catalogs().documentsFiles().back(), "refresh-documents.txt");
  // The lock stays with the companion.
  const std::string lock = catalogs().refreshLocks()[0];
  EXPECT_FALSE(lock.empty());
  EXPECT_EQ(catalogs().heldLock(), lock);
  EXPECT_EQ(requestsOf("UnlockSocketServerCommand").size(), unlocksBefore);

  // The companion refreshed the files and starts the reload with the lock it holds.
  ASSERT_TRUE(catalogs().reload());
  catloop::runUntilIdle();
  ASSERT_TRUE(companion().waitForRequests(companion().requestCount()));
  const std::vector<companion::Request> unlocks = requestsOf("UnlockSocketServerCommand");
  ASSERT_EQ(unlocks.size(), unlocksBefore + 1);
  EXPECT_EQ(unlocks.back().param("process_id"), lock);
  EXPECT_EQ(catframe::catalogBrowsersMade(), 2);  // closed and opened again
  EXPECT_EQ(catframe::describeCatalogBrowser(),
            (std::vector<std::string>{"catalog " + catalogPath(), "path Root/Screws/Bolt",
                                      "  Bolt (component) *", "  Nut (component)"}));
}

// The root chapter is a chapter like any other: its component is refreshed,
// and the reload shows it selected again.
TEST_F(RQ3CAACmdCatalogBrowserTest, AComponentOfTheRootChapterIsRefreshedAndRestored) {
  openBrowser();
  ASSERT_TRUE(catframe::userSelectsDescription("Washer"));
  catloop::runUntilIdle();
  ASSERT_TRUE(catalogs().waitForRefreshes(1));
  const std::string documents = catalogs().documentsFiles().back();
  EXPECT_NE(documents.find(cad() + "\\Washer.CATPart"), std::string::npos) << documents;
  EXPECT_NE(documents.find("IR-WASHER"), std::string::npos) << documents;
  ASSERT_TRUE(catalogs().reload());
  catloop::runUntilIdle();
  ASSERT_TRUE(companion().waitForRequests(companion().requestCount()));
  EXPECT_EQ(catframe::describeCatalogBrowser(),
            (std::vector<std::string>{"catalog " + catalogPath(), "path Root/Washer", "  Screws (chapter)",
                                      "  Notes (keywords)", "  Washer (component) *"}));
}

TEST_F(RQ3CAACmdCatalogBrowserTest, AComponentWithoutSideFileIsNotRefreshed) {
  openBrowser();
  const size_t files = catalogs().documentsFiles().size();
  ASSERT_TRUE(catframe::userEntersChapter("Screws"));
  ASSERT_TRUE(catframe::userSelectsDescription("Nut"));
  catloop::runUntilIdle();
  EXPECT_TRUE(requestsOf("RefreshDocumentInCatalog").empty());
  EXPECT_EQ(catalogs().documentsFiles().size(), files);
  // The component path is the window's all the same.
  CATListValCATUnicodeString path;
  ASSERT_EQ(CatalogBrowserManager::getInstance()->getCurrentCompcatalog(path), 0);
  ASSERT_EQ(path.Size(), 4);
  EXPECT_EQ(path[3].ConvertToUTF8(), "Nut");
  EXPECT_EQ(path[4].ConvertToUTF8(), cad() + "\\Nut.CATPart");
}

TEST_F(RQ3CAACmdCatalogBrowserTest, ClosingADocumentWindowDestroysTheBrowser) {
  openBrowser();
  closeWindows();
  EXPECT_FALSE(CatalogBrowserManager::isInstantiated());
  EXPECT_EQ(catframe::catalogBrowser(), nullptr);
}

TEST_F(RQ3CAACmdCatalogBrowserTest, TheUserClosingTheBrowserDestroysTheManager) {
  openBrowser();
  ASSERT_TRUE(catframe::userClosesCatalogBrowser());
  catloop::runUntilIdle();
  EXPECT_FALSE(CatalogBrowserManager::isInstantiated());
}

class RQ3CAACmdCatalogBrowserPlainCatalogTest : public RQ3CAACmdCatalogBrowserTest {
  bool catalogHasSideFile() const override { return false; }
};

TEST_F(RQ3CAACmdCatalogBrowserPlainCatalogTest, ACatalogWithoutSideFileStartsNoLoadAll) {
  openBrowser();
  EXPECT_TRUE(requestsOf("LoadAllDocumentsInCatalog").empty());
  EXPECT_EQ(requestsOf("LockSocketServerCommand").size(), 1u);
}

class RQ3CAACmdCatalogBrowserBroughtTest : public RQ3CAACmdCatalogBrowserTest {
  companion::CatalogOptions catalogOptions() const override {
    companion::CatalogOptions options;
    options.loadResults = ":ok\r\nBolt.CATPart\r\nNut.CATPart\r\n";
    return options;
  }
};

TEST_F(RQ3CAACmdCatalogBrowserBroughtTest, DocumentsBroughtMakeTheCatalogShownAgain) {
  openBrowser();
  ASSERT_TRUE(catalogs().waitForLoadAlls(1));
  EXPECT_EQ(catframe::catalogBrowsersMade(), 2);
  EXPECT_EQ(catframe::describeCatalogBrowser()[0], "catalog " + catalogPath());
  // The browser's change for the catalog shown again starts no second load-all.
  EXPECT_EQ(catalogs().loadAllLocks().size(), 1u);
}

}  // namespace
