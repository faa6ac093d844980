// The host's catalog browser: made through the current editor's factory, it
// shows a catalog document's chapters and descriptions, follows the user's
// acts with its notifications and sets its component path; the editors'
// close event; document identifiers; a described document's alias.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDialog.h"
#include "CATDocument.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATHostStandIn.h"
#include "CATIAlias.h"
#include "CATICatalogBrowser.h"
#include "CATICatalogBrowserFactory.h"
#include "CATICatalogDescription.h"
#include "CATIDocId.h"
#include "CATModelStandIn.h"
#include "CATOmbDocIdFinder.h"
#include "RQ3HostTest.h"

namespace {

// The father of the browser's dialog: what it heard, in order.
class Listener : public CATCommand {
 public:
  // Becomes the father of the browser's dialog and subscribes on that dialog to the three
  // notifications the browser hands out. The subscriptions share one method, so each passes its
  // name as client data; the names are string literals and stay valid for as long as the callbacks
  // do.
  explicit Listener(CATICatalogBrowser* browser) {
    CATDialog* dialog = nullptr;
    browser->GetDialog(dialog);
    dialog->SetFather(this);
    const char* names[] = {"close", "select", "change"};
    CATNotification* notifications[] = {browser->GetCloseNotification(),
                                        browser->GetSelectDescriptionNotification(),
                                        browser->GetChangeChapterNotification()};
    for (int i = 0; i < 3; ++i)
      AddAnalyseNotificationCB(dialog, notifications[i], (CATCommandMethod)&Listener::heard,
                               const_cast<char*>(names[i]));
  }
  void heard(CATCommand*, CATNotification*, CATCommandClientData data) {
    // The client data is the name given at subscription, cast back to what it was.
    events.push_back(static_cast<const char*>(data));
  }
  std::vector<std::string> events;
};

class CatalogBrowserTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    cathost::HostBuilder().build();
    catmodel::SessionBuilder b(dir());
    auto& bolt = b.part("Bolt.CATPart");
    auto& catalog = b.document("Parts.catalog");
    auto& root = catalog.chapter("Root");
    auto& screws = catalog.chapter("Screws");
    // Root holds two entries of different kinds, the chapter Screws and the keywords-only Notes;
    // the one component, Bolt, is a level below in Screws. The tests rely on these differences.
    root.describesChapter("Screws", screws).keywords("Notes");
    screws.describes("Bolt", bolt);
    b.part("Bracket.CATPart");
    b.build();
    // The browser's factory is asked of the current editor, so a document window must be open; the
    // bracket is not in the catalog and serves just for that.
    ASSERT_NE(catframe::openDocumentWindow(path("Bracket.CATPart")), nullptr);
  }
  // Gives null when there is no current editor or it has no factory. The caller owns the browser
  // returned and must release it.
  CATICatalogBrowser* make(CATDlgStyle style) {
    CATICatalogBrowserFactory* factory = nullptr;
    CATFrmEditor* editor = CATFrmEditor::GetCurrentEditor();
    if (!editor || FAILED(editor->QueryInterface(IID_CATICatalogBrowserFactory, (void**)&factory)))
      return nullptr;
    CATICatalogBrowser* browser = nullptr;
    factory->CreateCatalogBrowser(browser, style, 1, 1);
    // The browser does not need the factory once made, so the factory's reference ends here.
    factory->Release();
    return browser;
  }
};

TEST_F(CatalogBrowserTest, TheBrowserShowsTheChaptersAndTellsTheUsersActs) {
  catframe::setDefaultCatalog(path("Parts.catalog"));
  CATICatalogBrowser* browser = make(0);
  ASSERT_NE(browser, nullptr);
  // Subscribes before the loop runs; otherwise the first change would be missed.
  Listener listener(browser);
  catloop::runUntilIdle();  // the change for the default catalog comes from the loop
  EXPECT_EQ(listener.events, (std::vector<std::string>{"change"}));
  EXPECT_EQ(catframe::describeCatalogBrowser(),
            (std::vector<std::string>{"catalog " + path("Parts.catalog"), "path Root", "  Screws (chapter)",
                                      "  Notes (keywords)"}));
  EXPECT_FALSE(catframe::userSelectsDescription("Screws"));  // a chapter is entered, not selected
  // Notes has keywords but no chapter behind it, so there is nothing to enter.
  EXPECT_FALSE(catframe::userEntersChapter("Notes"));
  ASSERT_TRUE(catframe::userEntersChapter("Screws"));
  ASSERT_TRUE(catframe::userSelectsDescription("Bolt"));
  // The two refused acts told nothing: the list grows by one change for entering Screws and one
  // select for Bolt.
  EXPECT_EQ(listener.events, (std::vector<std::string>{"change", "change", "select"}));

  // The selected component answers its document's file name.
  CATICatalogDescription* selected = nullptr;
  ASSERT_EQ(browser->GetSelectedDescription(selected), S_OK);
  // Starts at a value the call does not return here, so the 0 for a component must come from it.
  int type = -1;
  EXPECT_EQ(selected->GetDescriptionType(type), S_OK);
  EXPECT_EQ(type, 0);
  CATBaseUnknown* object = nullptr;
  ASSERT_EQ(selected->GetObject(object), S_OK);
  CATIAlias* alias = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_CATIAlias, (void**)&alias), S_OK);
  EXPECT_EQ(alias->GetAlias().ConvertToUTF8(), "Bolt.CATPart");
  alias->Release();
  object->Release();
  selected->Release();

  // The component path goes back and forth; names after a component are left.
  CATListValCATUnicodeString* compPath = nullptr;
  ASSERT_EQ(browser->GetCurrentCompPath(compPath), S_OK);
  // The three names are Root, Screws and Bolt: the path starts at the root chapter and ends with
  // the selected component.
  ASSERT_EQ(compPath->Size(), 3);
  compPath->Append("anything after");
  // Opening the catalog again leads back to the root, so that setting the path below has a real
  // change to make.
  ASSERT_TRUE(catframe::userOpensCatalog(path("Parts.catalog")));
  EXPECT_EQ(catframe::describeCatalogBrowser()[1], "path Root");
  EXPECT_EQ(browser->SetCurrentCompPath(*compPath), S_OK);
  // Four names were given, but the path ends at Bolt: a component has nothing below it, and the
  // name after it is passed over without an error.
  EXPECT_EQ(catframe::describeCatalogBrowser()[1], "path Root/Screws/Bolt");
  CATListValCATUnicodeString wrong;
  wrong.Append("Screws");
  // Screws exists, but a path must begin with the root chapter.
  EXPECT_EQ(browser->SetCurrentCompPath(wrong), E_FAIL);
  // The list came from GetCurrentCompPath and is the caller's to delete.
  delete compPath;

  ASSERT_TRUE(catframe::userClosesCatalogBrowser());
  EXPECT_EQ(listener.events.back(), "close");
  EXPECT_EQ(catframe::catalogBrowser(), nullptr);
  // Closing ends the shown browser but not the object, which the test's reference keeps alive; a
  // second close answers S_FALSE, a success code that tells nothing was done.
  EXPECT_EQ(browser->CloseBrowser(), S_FALSE);
  browser->Release();
}

TEST_F(CatalogBrowserTest, WithoutDefaultCatalogNothingIsShownUntilOpened) {
  catframe::setDefaultCatalog(path("Parts.catalog"));
  // A default catalog is set, so it is the style that keeps the browser empty.
  CATICatalogBrowser* browser = make(CATCatalogBrowserNoDefaultCatalog);
  ASSERT_NE(browser, nullptr);
  CATUnicodeString shown;
  EXPECT_EQ(browser->GetCurrentCatalogPath(shown), E_FAIL);
  CATIDocId* id = nullptr;
  EXPECT_EQ(CATOmbDocIdFinder::RecoverDocId("File", path("Missing.catalog").c_str(), "catalog", id), E_FAIL);
  // The identifier is given for an existing file even though it is a part and not a catalog; it is
  // OpenCatalog that refuses it.
  ASSERT_EQ(CATOmbDocIdFinder::RecoverDocId("File", path("Bracket.CATPart").c_str(), "catalog", id), S_OK);
  EXPECT_EQ(browser->OpenCatalog(id), E_FAIL);  // not a catalog document
  id->Release();
  ASSERT_EQ(CATOmbDocIdFinder::RecoverDocId("File", path("Parts.catalog").c_str(), "catalog", id), S_OK);
  EXPECT_EQ(browser->OpenCatalog(id), S_OK);
  id->Release();
  EXPECT_EQ(browser->GetCurrentCatalogPath(shown), S_OK);
  EXPECT_EQ(shown.ConvertToUTF8(), path("Parts.catalog"));
  browser->CloseBrowser();
  browser->Release();
}

// The data is the address of the vector given at subscription; the publisher is kept to tell which
// editor closed.
void recordClose(CATCallbackEvent, void* publisher, CATNotification*, CATSubscriberData data, CATCallback) {
  static_cast<std::vector<void*>*>(data)->push_back(publisher);
}

TEST_F(CatalogBrowserTest, TheLayoutTellsWhenAnEditorHasClosed) {
  std::vector<void*> closed;
  // Taken before the windows go; afterwards the pointer is compared and not followed.
  CATFrmEditor* editor = CATFrmEditor::GetCurrentEditor();
  CATFrmLayout::GetCurrentLayout()->GetCallbackManager()->AddCallback(
      recordClose, CATFrmEditor::EDITOR_CLOSE_ENDED(), &closed);
  for (CATFrmWindow* w : catframe::windows()) w->DeleteWindow();
  catloop::runUntilIdle();
  // Exactly one event, with the editor as publisher although the subscription was made on the
  // layout's manager.
  EXPECT_EQ(closed, (std::vector<void*>{editor}));
}

}  // namespace
