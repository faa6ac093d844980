#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCommand.h"
#include "CATDlgFrame.h"
#include "CATFrmLayout.h"
#include "QVIHMTestWorld.h"
#include "WinError.h"

namespace {

class QVIHMFrmWindowTest : public QVIHMTestWorld {
 protected:
  static QVIHMFrame* frame(QVIHMFrmWindow* w) { return QVIHMTestPeer::frame(w); }
  // Cuts the 18 characters of "QVFrameTabContent_" off the name of the visible tab, so
  // "QVFrameTabContent_b" gives "b". The result is empty when the frame has no visible tab.
  static std::string visibleToken(QVIHMFrmWindow* w) {
    EdgeBrowserWindow* tab = frame(w)->getVisibleTab();
    if (!tab) return "";
    return std::string(tab->GetName().CastToCharPtr()).substr(std::string("QVFrameTabContent_").size());
  }
  // The tabs shown by the Dialog framework (at most one may be).
  static std::vector<std::string> shownTabs(QVIHMFrmWindow* w) {
    std::vector<std::string> out;
    // Visibility is read from the Dialog children, not from getVisibleTab, so a test that checks
    // both notices when the frame's record and the real state differ.
    for (CATDialog* child : frame(w)->getTabArea()->GetChildren())
      if (child->GetVisibility() == CATDlgShow) out.push_back(child->GetName().CastToCharPtr());
    return out;
  }
  // The stored numbers become text so that the whole list is compared at once: a single 100 gives
  // {"100"}, and a second number under the same key would fail the check.
  static std::vector<std::string> settingNumbers(const std::string& key) {
    std::vector<std::string> out;
    for (long long n : catsettings::saved("QuillView", key).numbers) out.push_back(std::to_string(n));
    return out;
  }
};

TEST_F(QVIHMFrmWindowTest, BuildShowsTheToolbarAndOneTabPerTokenAtTheirAddresses) {
  emptyRepository();
  QVIHMFrmWindow* w = openWindow({"a", "b", "c"}, "b");

  EXPECT_STREQ(w->IsA(), "QVIHMFrmWindow");
  EXPECT_EQ(w->GetBaseName(), "Quill View");
  EXPECT_EQ(w->GetIconName(), CATString("I_20000_Mav2QVIcon"));
  EXPECT_EQ(CATFrmLayout::GetCurrentLayout()->GetCurrentWindow(), w);

  EdgeBrowserWindow* toolbar = frame(w)->getToolbar();
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(toolbar->GetName(), CATString("QVFrameToolbar"));
  webview::Browser toolbarPage = pageOf(toolbar);
  ASSERT_TRUE(toolbarPage.valid());
  // Comparing the whole list also proves that the page was loaded exactly once.
  EXPECT_EQ(toolbarPage.navigations(), std::vector<std::string>{kToolbar});
  // The toolbar strip keeps its height; the tab area takes the rest.
  EXPECT_EQ(rectOf(toolbar).dy, 64);
  // The default height is 650 and the toolbar takes 64, which leaves at most 586 for the tabs; 500
  // allows for borders.
  EXPECT_GT(rectOf(frame(w)->getTabArea()).dy, 500);

  for (const char* token : {"a", "b", "c"}) {
    EdgeBrowserWindow* tab = frame(w)->findTab(token);
    ASSERT_NE(tab, nullptr) << token;
    EXPECT_EQ(tab->GetName(), CATString(std::string("QVFrameTabContent_") + token));
    webview::Browser page = pageOf(tab);
    ASSERT_TRUE(page.valid()) << token;
    // The address is base, prefix and token joined without a separator, so the one for tab a ends
    // in "app/#tab=a".
    EXPECT_EQ(page.navigations(), std::vector<std::string>{std::string(kBase) + kPrefix + token});
  }
  EXPECT_EQ(visibleToken(w), "b");
  EXPECT_EQ(shownTabs(w), std::vector<std::string>{"QVFrameTabContent_b"});
}

TEST_F(QVIHMFrmWindowTest, TheActiveTokenChoosesTheTabShownFirst) {
  struct Case {
    const char* active;
    // An empty active token falls back to the first tab, but an unknown one does not: "x" leaves
    // all three tabs hidden.
    const char* shown;
  } cases[] = {{"", "a"}, {"b", "b"}, {"x", ""}};
  for (const Case& c : cases) {
    QVIHMFrmWindow* w = openWindow({"a", "b", "c"}, c.active);
    EXPECT_EQ(visibleToken(w), c.shown) << c.active;
    EXPECT_EQ(shownTabs(w).size(), std::string(c.shown).empty() ? 0u : 1u) << c.active;
    // Closing here keeps the windows of the three cases from being open together.
    userCloses(w);
  }
}

TEST_F(QVIHMFrmWindowTest, ShowingAndAddingTabs) {
  QVIHMFrmWindow* w = openWindow({"a", "b"});
  // Without an active token a is already visible, and 1 reports that nothing had to change. A real
  // switch returns 0, and an unknown token returns E_FAIL and leaves a visible.
  EXPECT_EQ(w->activateTab("a"), 1);
  EXPECT_EQ(w->activateTab("x"), E_FAIL);
  EXPECT_EQ(visibleToken(w), "a");
  EXPECT_EQ(w->activateTab("b"), 0);
  EXPECT_EQ(shownTabs(w), std::vector<std::string>{"QVFrameTabContent_b"});

  // A new tab loads its page as soon as its browser exists; shown only when asked.
  EXPECT_EQ(w->createTab(nullptr, "https://other/", "?t=", "c", 0), 0);
  catloop::runUntilIdle();
  EXPECT_EQ(visibleToken(w), "b");
  ASSERT_NE(frame(w)->findTab("c"), nullptr);
  EXPECT_EQ(pageOf(frame(w)->findTab("c")).navigations(), std::vector<std::string>{"https://other/?t=c"});
  EXPECT_EQ(w->createTab(nullptr, kBase, kPrefix, "d", 1), 0);
  catloop::runUntilIdle();
  EXPECT_EQ(visibleToken(w), "d");
  EXPECT_EQ(shownTabs(w), std::vector<std::string>{"QVFrameTabContent_d"});
  // A token that has a tab already gets no second one.
  const size_t pages = webview::browsers().size();
  // The show flag is set here, yet the existing tab a is not brought forward: the refused call
  // leaves d visible.
  EXPECT_EQ(w->createTab(nullptr, kBase, kPrefix, "a", 1), E_FAIL);
  catloop::runUntilIdle();
  EXPECT_EQ(webview::browsers().size(), pages);
  EXPECT_EQ(visibleToken(w), "d");
}

TEST_F(QVIHMFrmWindowTest, ClosingTabs) {
  QVIHMFrmWindow* w = openWindow({"a", "b", "c"}, "b");
  // The page is fetched before the close, because afterwards findTab no longer knows b and pageOf
  // skips closed pages.
  webview::Browser pageB = pageOf(frame(w)->findTab("b"));
  // Starts at 1 so that the false expected after the first close proves that closeTab wrote it.
  unsigned char last = 1;

  // Closing b with c next: c shows, b goes.
  EXPECT_EQ(w->closeTab("b", "c", last), 0);
  EXPECT_FALSE(last);
  EXPECT_EQ(visibleToken(w), "c");
  EXPECT_EQ(frame(w)->findTab("b"), nullptr);
  // The frame forgets b at once; its browser and Dialog child are checked only after the loop has
  // run.
  catloop::runUntilIdle();
  EXPECT_TRUE(pageB.closed());
  EXPECT_EQ(frame(w)->getTabArea()->GetChildren().size(), 2u);

  // An unknown token changes nothing, but the next tab is still shown.
  EXPECT_EQ(w->closeTab("x", "a", last), 0);
  EXPECT_EQ(visibleToken(w), "a");
  // With neither token known there is nothing to close or show, so the call fails and both tabs
  // stay.
  EXPECT_EQ(w->closeTab("x", "y", last), E_FAIL);
  EXPECT_EQ(frame(w)->getTabArea()->GetChildren().size(), 2u);

  // Closing the visible tab without a next one leaves no tab visible.
  EXPECT_EQ(w->closeTab("a", "", last), 0);
  EXPECT_EQ(visibleToken(w), "");
  EXPECT_TRUE(shownTabs(w).empty());

  // The only tab left stays: the caller closes the window.
  EXPECT_EQ(w->closeTab("c", "", last), 0);
  EXPECT_TRUE(last);
  catloop::runUntilIdle();
  EXPECT_NE(frame(w)->findTab("c"), nullptr);
  EXPECT_FALSE(pageOf(frame(w)->findTab("c")).closed());
}

TEST_F(QVIHMFrmWindowTest, MessagesAreRoutedByTarget) {
  QVIHMFrmWindow* w = openWindow({"a", "b"}, "a");
  webview::Browser toolbar = pageOf(frame(w)->getToolbar());
  webview::Browser a = pageOf(frame(w)->findTab("a"));
  webview::Browser b = pageOf(frame(w)->findTab("b"));

  // The part before "::" picks the tab and only the rest is posted. Tab b is hidden at this point,
  // so a message reaches its tab without that tab being the visible one.
  w->sendJsonMessage("QVHosted", "b::{\"op\":\"show\",\"id\":7}");
  EXPECT_EQ(b.postedJson(), std::vector<std::string>{"{\"op\":\"show\",\"id\":7}"});
  // The toolbar page gets the text whole (the browser accepts only JSON).
  w->sendJsonMessage("QVHostedToolbar", "{\"op\":\"bar\",\"at\":\"a::b\"}");
  EXPECT_EQ(toolbar.postedJson(), std::vector<std::string>{"{\"op\":\"bar\",\"at\":\"a::b\"}"});

  // Dropped: no "::", an empty token, an unknown token, an unknown target.
  for (const char* text : {"{\"op\":1}", "::{\"op\":2}", "x::{\"op\":3}"})
    w->sendJsonMessage("QVHosted", text);
  w->sendJsonMessage("QVPanels", "a::{\"op\":4}");
  // Target names are compared with their case, so "qvhosted" is as unknown as "QVPanels".
  w->sendJsonMessage("qvhosted", "a::{\"op\":5}");
  EXPECT_TRUE(a.postedJson().empty());
  EXPECT_EQ(b.postedJson().size(), 1u);
  EXPECT_EQ(toolbar.postedJson().size(), 1u);

  // Tab messages wait for a visible tab.
  unsigned char last = 0;
  // Closing a without a next tab leaves none visible. Tab b still exists, but its count of
  // messages stays at 1.
  w->closeTab("a", "", last);
  w->sendJsonMessage("QVHosted", "b::{\"op\":6}");
  EXPECT_EQ(b.postedJson().size(), 1u);
}

TEST_F(QVIHMFrmWindowTest, ContextMenusAndDeveloperToolsOfThePages) {
  QVIHMFrmWindow* w = openWindow({"a", "b"});
  webview::Browser toolbar = pageOf(frame(w)->getToolbar());
  webview::Browser a = pageOf(frame(w)->findTab("a"));
  webview::Browser b = pageOf(frame(w)->findTab("b"));

  // The setting goes to the tab pages, visible or not, and leaves the toolbar page alone.
  EXPECT_EQ(w->setAreDefaultContextMenusEnabled(1), 0);
  EXPECT_TRUE(a.setting("AreDefaultContextMenusEnabled"));
  EXPECT_TRUE(b.setting("AreDefaultContextMenusEnabled"));
  EXPECT_FALSE(toolbar.setting("AreDefaultContextMenusEnabled"));
  EXPECT_EQ(w->setAreDefaultContextMenusEnabled(0), 0);
  EXPECT_FALSE(a.setting("AreDefaultContextMenusEnabled"));

  // Only the toolbar page gets developer tools, whichever tab is visible.
  EXPECT_EQ(w->openToolbarDevToolsWindow(), S_OK);
  EXPECT_EQ(toolbar.devToolsOpened(), 1);
  EXPECT_EQ(a.devToolsOpened(), 0);
}

TEST_F(QVIHMFrmWindowTest, WithoutAFrameTheOperationsFail) {
  auto* editor = new CATFrmEditor;
  // The window is constructed but build is not called, so it has no frame, toolbar or tabs.
  auto* w = new QVIHMFrmWindow("MyQVIHMFrmWindow", editor);
  // Set beforehand to show that closeTab clears the flag even when it fails.
  unsigned char last = 1;
  EXPECT_EQ(w->createTab(nullptr, kBase, kPrefix, "a", 1), E_FAIL);
  EXPECT_EQ(w->activateTab("a"), E_FAIL);
  EXPECT_EQ(w->closeTab("a", "", last), E_FAIL);
  EXPECT_FALSE(last);
  EXPECT_EQ(w->setAreDefaultContextMenusEnabled(1), E_FAIL);
  EXPECT_EQ(w->openToolbarDevToolsWindow(), E_FAIL);
  // There is no result to check: the message must simply be dropped without a frame to take it.
  w->sendJsonMessage("QVHostedToolbar", "{}");
  EXPECT_EQ(w->DuplicateWindow(), nullptr);
  EXPECT_EQ(CATFrmEditor::GetCurrentEditor(), editor);
}

// ---------------------------------------------------------------- geometry

TEST_F(QVIHMFrmWindowTest, TheGeometryIsSavedWhenTheWindowGoesAndUsedByTheNextOne) {
  emptyRepository();
  QVIHMFrmWindow* w = openWindow({"a"});
  // An empty repository has no keys, so the window opens with the defaults: position -1, -1 and
  // size 760 by 650.
  DRECT r = rectOf(w);
  EXPECT_EQ(r.x, -1);
  EXPECT_EQ(r.y, -1);
  EXPECT_EQ(r.dx, 760);
  EXPECT_EQ(r.dy, 650);
  EXPECT_EQ(w->GetMDIState(), CATFrmMDINormal);

  // The four values differ from each other and from the defaults, so two swapped keys would show.
  // The size stays above the minimum of 580, so it is not adjusted.
  catframe::userMoves(w, 100, 120);
  catframe::userResizes(w, 900, 700);
  userCloses(w);
  EXPECT_EQ(settingNumbers("pin_x_coord"), std::vector<std::string>{"100"});
  EXPECT_EQ(settingNumbers("pin_y_coord"), std::vector<std::string>{"120"});
  EXPECT_EQ(settingNumbers("pin_width"), std::vector<std::string>{"900"});
  EXPECT_EQ(settingNumbers("pin_height"), std::vector<std::string>{"700"});
  EXPECT_EQ(settingNumbers("pin_maximize"), std::vector<std::string>{"0"});

  // This window has a new editor and knows nothing of the first one; the values reach it through
  // the repository.
  w = openWindow({"a"});
  r = rectOf(w);
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 120);
  EXPECT_EQ(r.dx, 900);
  EXPECT_EQ(r.dy, 700);
}

TEST_F(QVIHMFrmWindowTest, AMaximisedWindowIsSavedMaximisedAndReopensSo) {
  emptyRepository();
  QVIHMFrmWindow* w = openWindow({"a"});
  catframe::userMaximizes(w);
  EXPECT_TRUE(QVIHMTestPeer::maximized(w));
  // Read before the close, since the window is destroyed while userCloses runs the loop.
  const DRECT maximised = rectOf(w);
  userCloses(w);
  EXPECT_EQ(settingNumbers("pin_maximize"), std::vector<std::string>{"1"});
  // The size stored is the maximised one, not the 760 by 650 the window had before.
  EXPECT_EQ(settingNumbers("pin_width"), std::vector<std::string>{std::to_string(maximised.dx)});
  EXPECT_EQ(settingNumbers("pin_height"), std::vector<std::string>{std::to_string(maximised.dy)});

  w = openWindow({"a"});
  EXPECT_EQ(w->GetMDIState(), CATFrmMDIMaximized);
  EXPECT_TRUE(QVIHMTestPeer::maximized(w));
  // Restoring must clear the flag as well, or the next close would store 1 again.
  catframe::userRestores(w);
  EXPECT_FALSE(QVIHMTestPeer::maximized(w));
  userCloses(w);
  EXPECT_EQ(settingNumbers("pin_maximize"), std::vector<std::string>{"0"});
}

TEST_F(QVIHMFrmWindowTest, AMinimisedWindowSavesTheRectangleItHadBefore) {
  emptyRepository();
  QVIHMFrmWindow* w = openWindow({"a"});
  catframe::userMoves(w, 30, 40);
  // The rectangle to save is the one from this moment: 30, 40 and 760 wide, not the 0, 870 and 160
  // set below.
  catframe::userMinimizes(w);
  // The host may move a minimised window out of the way; what counts is the rectangle before.
  w->SetRectDimensionsEx(DRECT{0, 870, 160, 30}, 0);
  userCloses(w);
  EXPECT_EQ(settingNumbers("pin_x_coord"), std::vector<std::string>{"30"});
  EXPECT_EQ(settingNumbers("pin_y_coord"), std::vector<std::string>{"40"});
  EXPECT_EQ(settingNumbers("pin_width"), std::vector<std::string>{"760"});

  // After a restore the current rectangle counts again.
  w = openWindow({"a"});
  catframe::userMinimizes(w);
  // If the rectangle remembered at the minimise were still used after the restore, the close would
  // store 30 and 40 again instead of 55 and 66.
  catframe::userRestores(w);
  catframe::userMoves(w, 55, 66);
  userCloses(w);
  EXPECT_EQ(settingNumbers("pin_x_coord"), std::vector<std::string>{"55"});
  EXPECT_EQ(settingNumbers("pin_y_coord"), std::vector<std::string>{"66"});
}

TEST_F(QVIHMFrmWindowTest, TheWindowIsNeverSmallerThan580By580AfterAResize) {
  QVIHMFrmWindow* w = openWindow({"a"});
  // Width and height are raised to 580 separately: 400 by 300 becomes 580 by 580, while 1000 by
  // 500 keeps its width and becomes 1000 by 580.
  catframe::userResizes(w, 400, 300);
  EXPECT_EQ(rectOf(w).dx, 580);
  EXPECT_EQ(rectOf(w).dy, 580);
  catframe::userResizes(w, 1000, 500);
  EXPECT_EQ(rectOf(w).dx, 1000);
  EXPECT_EQ(rectOf(w).dy, 580);
}

TEST_F(QVIHMFrmWindowTest, WithoutARepositoryTheDefaultsServeAndNothingIsSaved) {
  // Only two of the keys exist, so x and width come from the repository while y and height stay at
  // -1 and 650.
  catsettings::Builder("QuillView").intValue("pin_x_coord", 10).intValue("pin_width", 1000).build();
  // Keys that are there are used; missing ones keep their defaults.
  QVIHMFrmWindow* w = openWindow({"a"});
  EXPECT_EQ(rectOf(w).x, 10);
  EXPECT_EQ(rectOf(w).y, -1);
  EXPECT_EQ(rectOf(w).dx, 1000);
  EXPECT_EQ(rectOf(w).dy, 650);
  userCloses(w);

  // With the repository gone, the 10 and 1000 used above must not linger: the next window is back
  // at -1 and 760.
  catsettings::removeRepository("QuillView");
  w = openWindow({"a"});
  EXPECT_EQ(rectOf(w).x, -1);
  EXPECT_EQ(rectOf(w).dx, 760);
  // The move gives the close a changed position to save; neither the key nor the settings file may
  // appear because of it.
  catframe::userMoves(w, 300, 300);
  userCloses(w);
  EXPECT_FALSE(catsettings::saved("QuillView", "pin_x_coord").present);
  EXPECT_FALSE(rq3test::fileExists(catsettings::filePath("QuillView")));
}

}  // namespace
