// The catalog browser's manager and window on the host's browser: one window
// at a time, a catalog shown once, which changes of catalog start the load of
// its documents, and the debug log that records it all.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATICatalogBrowser.h"
#include "CATModelStandIn.h"
#include "CatalogBrowserManager.h"
#include "CatalogBrowserManagerLifeCycleManager.h"
#include "PROCManager.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CommandTest.h"
#include "RQ3TestSupport.h"
#include "RQ3TextLines.h"

namespace {

const char kLoadAll[] = "Mav2LoadAllDocumentsInCatalog";

// Gives each test a freshly loaded library and three catalogs, Parts and Tools with a side file
// and Plain without, where Parts is the default one. Checks rest on the frame's counters and on
// the lines of the debug log.
class CatalogBrowserManagerTest : public rq3test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here.
    if (HasFatalFailure()) return;
    // The library loads with its debug log on.
    CatalogBrowserManagerLifeCycleManager::unload();
    // The option is read when the life-cycle object opens the log, so it must be set between the
    // unload and the next load; set later, it would leave the log closed.
    RQ3CAADebugOptions::setDebugSettingsValue("CATIA_INDEPENDENT_OUTPUT=true");
    CatalogBrowserManagerLifeCycleManager::loaded();
    // The window skips a command that has no header, so without this registration no start would
    // ever be counted.
    header(kLoadAll, "RQ3CAACmdLoadAllDocumentsInCatalog", "RQ3CAACmdLoadAllDocumentsInCatalogMain");
    for (const char* name : {"Parts.catalog", "Tools.catalog", "Plain.catalog"})
      session().document(name).chapter("Root").keywords("Notes");
    session().document("Parts.catalog").sideFile("<DatFileVersion>\n1\n</DatFileVersion>\n");
    session().document("Tools.catalog").sideFile("<DatFileVersion>\n1\n</DatFileVersion>\n");
    session().part("Bracket.CATPart");
    buildSession();
    // The browser's factory comes from the current editor, which this open part supplies.
    ASSERT_NE(open("Bracket.CATPart"), nullptr);
    catframe::setDefaultCatalog(cad() + "/Parts.catalog");
  }
  void TearDown() override {
    // The unload destroys the manager, which only requests the destruction of its window. The
    // event loop then carries it out before the base class takes the session down.
    CatalogBrowserManagerLifeCycleManager::unload();
    catloop::runUntilIdle();
    CommandTest::TearDown();
  }

  // Goes through createInstance, so a call made while an instance exists also writes the warning
  // line.
  CatalogBrowserManager* manager() { return CatalogBrowserManager::createInstance(); }
  int loadAllStarts() const {
    int n = 0;
    for (const catframe::HeaderStart& s : catframe::headerStarts()) n += s.id == kLoadAll;
    return n;
  }
  // The lines of the debug log (the one file of its name in TEMP).
  std::vector<std::string> logLines() const {
    // The folder is read anew at each call, so lines written since the last one are seen. Without
    // a readable TEMP the result is empty.
    std::vector<std::string> lines;
    const char* temp = std::getenv("TEMP");
    const std::string folder = temp ? temp : "";
    DIR* d = opendir(folder.c_str());
    if (!d) return lines;
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      // The seconds between prefix and ending are not known here, so only the two ends of the name
      // are compared.
      if (name.rfind("klix_catalogbrowser_out_", 0) != 0 || name.size() < 4 ||
          name.compare(name.size() - 4, 4, ".log") != 0)
        continue;
      for (const std::string& line : rq3test::lines(rq3test::readFile(folder + "/" + name)))
        lines.push_back(line);
    }
    closedir(d);
    return lines;
  }
  // The whole line has to match; a line with a varying part, such as the pointer in the warning,
  // is searched by its prefix instead.
  bool logged(const std::string& line) const {
    for (const std::string& l : logLines())
      if (l == line) return true;
    return false;
  }
};

TEST_F(CatalogBrowserManagerTest, AnOpenWindowIsBroughtToTheFrontNotMadeAgain) {
  ASSERT_EQ(manager()->openWindow(1), 0);
  ASSERT_EQ(manager()->openWindow(1), 0);
  // One browser made after two calls shows that the second took the branch to the front; the log
  // lines below confirm that route.
  EXPECT_EQ(catframe::catalogBrowsersMade(), 1);
  EXPECT_TRUE(logged("Catalog Browser is already open"));
  EXPECT_TRUE(logged("Enter CatalogBrowserWindow::activateWindow"));
  EXPECT_TRUE(logged("Exit CatalogBrowserManager::openWindow"));
  CatalogBrowserManager* first = manager();
  manager();
  EXPECT_EQ(CatalogBrowserManager::getInstance(), first);
  bool warned = false;
  for (const std::string& l : logLines()) warned |= l.rfind("WARNING : instance already created ", 0) == 0;
  EXPECT_TRUE(warned);
}

TEST_F(CatalogBrowserManagerTest, TheCatalogShownIsNotOpenedAgain) {
  ASSERT_EQ(manager()->openWindow(1), 0);
  catloop::runUntilIdle();
  CATUnicodeString shown;
  ASSERT_EQ(manager()->getOpenedCatalogFile(shown), 0);
  EXPECT_EQ(shown.ConvertToUTF8(), cad() + "/Parts.catalog");
  EXPECT_EQ(manager()->openCatalogFile(shown), 0);
  // This has to come before Tools.catalog is opened, which does write such a line.
  for (const std::string& l : logLines()) EXPECT_EQ(l.find("Openning file"), std::string::npos) << l;

  const std::string tools = cad() + "/Tools.catalog";
  EXPECT_EQ(manager()->openCatalogFile(tools.c_str()), 0);
  EXPECT_TRUE(logged("Openning file : " + tools + " ..."));
  EXPECT_TRUE(logged("... OK"));
  // A failed HRESULT is negative, hence the test for less than 0.
  EXPECT_LT(manager()->openCatalogFile((cad() + "/Missing.catalog").c_str()), 0);
  EXPECT_TRUE(logged("... error with catalog file name"));
}

TEST_F(CatalogBrowserManagerTest, OnlyAChangeToACatalogWithItsSideFileLoadsItsDocuments) {
  // The first change, for the default catalog shown, never starts the load.
  ASSERT_EQ(manager()->openWindow(1), 0);
  catloop::runUntilIdle();
  EXPECT_EQ(loadAllStarts(), 0);
  // The cases run in order and build on each other, since each change is compared with the catalog
  // left by the case before. Tools twice gives 1 and then 0. Parts under command 79 gives 0 but is
  // still recorded, so the Tools after it is a change again and gives 1.
  struct Case {
    const char* catalog;
    int command;
    int starts;
  } cases[] = {
      {"Plain.catalog", 0, 0},                            // no side file
      {"Tools.catalog", 0, 1},  {"Tools.catalog", 0, 0},  // the same catalog
      {"Parts.catalog", 79, 0},                           // during the final load
      {"Tools.catalog", 0, 1},
  };
  for (const Case& c : cases) {
    PROCManager::getInstance()->setCommand(c.command);
    // Starts add up over the whole test, so each case counts only the difference.
    const int before = loadAllStarts();
    ASSERT_TRUE(catframe::userOpensCatalog(cad() + "/" + c.catalog));
    EXPECT_EQ(loadAllStarts() - before, c.starts) << c.catalog << " " << c.command;
  }
}

// The frame closes its browsers when it ends, without a close notification:
// the window closing afterwards must not touch the browser's deleted dialog.
TEST_F(CatalogBrowserManagerTest, ABrowserTheFrameClosedLeavesTheWindowToCloseAlone) {
  ASSERT_EQ(manager()->openWindow(1), 0);
  catloop::runUntilIdle();
  CATICatalogBrowser* browser = catframe::catalogBrowser();
  ASSERT_NE(browser, nullptr);
  // Closed on the browser itself, past the manager, which still holds its window. Running the loop
  // lets the closing finish before destroyInstance is called.
  EXPECT_EQ(browser->CloseBrowser(), S_OK);
  catloop::runUntilIdle();
  CatalogBrowserManager::destroyInstance();
  catloop::runUntilIdle();
  EXPECT_EQ(CatalogBrowserManager::getInstance(), nullptr);
  EXPECT_EQ(catframe::catalogBrowser(), nullptr);
  EXPECT_TRUE(logged("Exit CatalogBrowserManager::destroyInstance"));
}

TEST_F(CatalogBrowserManagerTest, WithoutEditorNoWindowOpens) {
  closeWindows();
  // build fails for want of an editor and the manager drops the window again, which is why isOpen
  // is false afterwards.
  EXPECT_LT(manager()->openWindow(1), 0);
  EXPECT_FALSE(manager()->isOpen());
  EXPECT_TRUE(logged("Can not access to editor of actif document"));
  // Starts non-empty, so the last check proves that the path was emptied and not merely left
  // alone.
  CATUnicodeString shown("x");
  EXPECT_EQ(manager()->getOpenedCatalogFile(shown), 0);
  EXPECT_TRUE(shown.IsNull());
}

}  // namespace
