/*
 * Exercises the web-client manager against a simulated host, browser and companion, from opening a
 * window through tabs and messages to closing it. A test typically queues the companion's
 * configuration answer, opens the window through the manager, pumps the event loop, then compares
 * three records: what the pages navigated to or were sent, what the companion received, and the
 * token list the manager holds. That list and the other configuration values are class statics, so
 * QVTestWorld resets them before and after a test. Browsers come into being from the loop, so
 * checks on pages follow catloop::runUntilIdle(), while traffic to the companion is awaited with
 * waitForRequests().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCommandHeader.h"
#include "CATFrmLayout.h"
#include "CATPathElement.h"
#include "QVCreateRootObjInstance.h"
#include "QVFrmEditor.h"
#include "QVTestWorld.h"
#include "RQ3TestSupport.h"
#include "WinError.h"

namespace {

const std::string kBase = "https://qv.example/app/";
const std::string kToolbar = "https://qv.example/toolbar?mode=cad";
const std::string kPrefix = "#tab=";
// Key=value pieces joined by "__param__", with the tokens separated by a space. Two values contain
// "=" themselves ("?mode=cad" and "#tab="), so a piece has to be split at its first "=" alone. The
// active token is deliberately not the first in the list, which lets the tests tell "active" from
// "first".
const std::string kReply = "qv_url=" + kBase + "__param__toolbar_url=" + kToolbar +
                           "__param__token_prefix=" + kPrefix +
                           "__param__active_token=t2__param__tokens=t1 t2";

// The text expected at the companion when a window closes. tokenJson is inserted as it stands, so
// the caller passes it already escaped for JSON.
std::string closing(const std::string& origin, const std::string& tokenJson) {
  return "Msg@QV2:from=Catia::" + origin + ":{\"op\":\"qvhClosing\",\"token\":\"" + tokenJson +
         "\",\"data\":null}";
}

// Adds to the test world the full opening sequence of a window, so that a test can start from one
// whose pages are loaded.
class QVManagerTest : public QVTestWorld {
 protected:
  // The window opened from kReply, its browsers made.
  QVIHMFrmWindow* openWindow(const std::string& reply = kReply) {
    // The answer must be queued before openWindow asks for it. It is good for one request, so a
    // further window needs a further call.
    configuration(reply);
    startCommand();
    EXPECT_EQ(manager()->openWindow(), 0);
    // The browsers are made from the loop, so without this the pages would not have navigated yet
    // when the test looks at them.
    catloop::runUntilIdle();
    endCommand();
    std::vector<QVIHMFrmWindow*> windows = qvWindows();
    // The newest window is the last in layout order. Null means that none was opened, which
    // callers must check before using the result.
    return windows.empty() ? nullptr : windows.back();
  }
  static std::vector<std::string> navigations(QVIHMFrmWindow* w, const std::string& component) {
    return page(w, component).navigations();
  }
};

TEST_F(QVManagerTest, TheWindowOpensWithTheToolbarAndOneTabPerTokenAtTheConfiguredAddresses) {
  QVIHMFrmWindow* w = openWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(companion().words(), std::vector<std::string>{"GetQVPropertiesCommand"});
  EXPECT_TRUE(QVManager::getInstance()->isOpen());
  EXPECT_EQ(w->GetBaseName(), "Quill View");
  EXPECT_EQ(CATFrmLayout::GetCurrentLayout()->GetCurrentWindow(), w);

  EXPECT_EQ(navigations(w, "QVFrameToolbar"), std::vector<std::string>{kToolbar});
  EXPECT_EQ(navigations(w, "QVFrameTabContent_t1"), std::vector<std::string>{kBase + kPrefix + "t1"});
  EXPECT_EQ(navigations(w, "QVFrameTabContent_t2"), std::vector<std::string>{kBase + kPrefix + "t2"});
  // t2 is shown because it is the configured active token, although t1 comes first in the list.
  EXPECT_TRUE(shown(w, "QVFrameTabContent_t2"));
  EXPECT_FALSE(shown(w, "QVFrameTabContent_t1"));
  EXPECT_EQ(QVManagerTestPeer::tokens(), (std::vector<std::string>{"t1", "t2"}));

  // Both start at 0, so the checks for true pass only if the calls really write their out
  // parameters.
  unsigned char active = 0, ours = 0;
  EXPECT_EQ(QVManager::getInstance()->isActiveWindow(active), 0);
  EXPECT_TRUE(active);
  EXPECT_EQ(QVManager::getInstance()->isAnQVWindow(w, ours), 0);
  EXPECT_TRUE(ours);

  // Opening again brings the same window to the front: nothing is asked or built.
  startCommand();
  EXPECT_EQ(QVManager::getInstance()->openWindow(), 0);
  endCommand();
  // Still the single request of the first opening: the second openWindow did not ask for the
  // configuration again.
  EXPECT_EQ(companion().requestCount(), 1u);
  EXPECT_EQ(qvWindows().size(), 1u);
}

TEST_F(QVManagerTest, TheWebClientWindowHasItsEmptyWorkshopAndWithdrawsTheDocumentCommands) {
  QVIHMFrmWindow* w = openWindow();
  ASSERT_NE(w, nullptr);
  // The root object, made through the dictionary, is the editor's UI-active object.
  ASSERT_NE(w->GetEditor(), nullptr);
  CATPathElement* uiActive = w->GetEditor()->GetUIActiveObject();
  ASSERT_NE(uiActive, nullptr);
  EXPECT_STREQ((*uiActive)[0]->IsA(), "QVRootObject");

  catframe::Workshop shown = catframe::currentWorkshop();
  EXPECT_EQ(shown.name, "QVWorkshop");
  EXPECT_TRUE(shown.fromFactory);
  EXPECT_EQ(shown.defaultCommand, "CATAfrSelectHdr");
  ASSERT_NE(shown.workshop, nullptr);
  EXPECT_EQ(shown.workshop->GetName(), CATString("QVWorkshop"));

  for (const char* id : {"NewWindow", "FileSave", "FileSaveAs"}) {
    CATCommandHeader* header = nullptr;
    ASSERT_EQ(CATAfrGetCommandHeader(id, header), S_OK) << id;
    EXPECT_FALSE(header->IsAvailable()) << id;
  }

  // Another window takes over; activating the web-client editor brings it and its workshop back.
  auto* other = new CATFrmWindow("Other", new CATFrmEditor);
  catframe::userActivates(other);
  EXPECT_EQ(catframe::currentWorkshop().name, "");
  // Starts at 1, the opposite of the expected answer, so a call that left it untouched would be
  // noticed.
  unsigned char active = 1;
  QVManager::getInstance()->isActiveWindow(active);
  EXPECT_FALSE(active);
  unsigned char ours = 1;
  QVManager::getInstance()->isAnQVWindow(other, ours);
  EXPECT_FALSE(ours);
  QVManager::getInstance()->isAnQVWindow(nullptr, ours);
  EXPECT_FALSE(ours);
  // Activating the editor, not the window, must be enough to bring back both the current window
  // and its workshop.
  w->GetEditor()->Activate();
  EXPECT_EQ(CATFrmLayout::GetCurrentLayout()->GetCurrentWindow(), w);
  EXPECT_EQ(catframe::currentWorkshop().name, "QVWorkshop");
}

TEST_F(QVManagerTest, WithoutTheRootObjectTheWindowStillOpens) {
  CATDictionaryRemoveClass("QVCreateRootObjInstance");
  QVIHMFrmWindow* w = openWindow();
  // The entry is put back before the first assertion that can end the test, so a failure here does
  // not leave the dictionary without the class.
  CATDictionaryAdd("QVRootObject", "CATICreateInstance", "QVCreateRootObjInstance",
                   &CreateTIECATICreateInstanceQVCreateRootObjInstance);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetEditor()->GetUIActiveObject(), nullptr);
  EXPECT_NE(catframe::currentWorkshop().name, "QVWorkshop");
  EXPECT_TRUE(shown(w, "QVFrameTabContent_t2"));
}

TEST_F(QVManagerTest, TabsAreCreatedShownAndClosedThroughTheManager) {
  QVIHMFrmWindow* w = openWindow("qv_url=" + kBase + "__param__tokens=t1");
  ASSERT_NE(w, nullptr);
  QVManager* m = QVManager::getInstance();

  // With 1 as second argument the new tab is shown at once. With 0, as for t3 below, it joins the
  // list while t2 stays in view.
  EXPECT_EQ(m->createTab("t2", 1), 0);
  catloop::runUntilIdle();
  EXPECT_EQ(navigations(w, "QVFrameTabContent_t2"), std::vector<std::string>{kBase + "t2"});
  EXPECT_TRUE(shown(w, "QVFrameTabContent_t2"));
  EXPECT_FALSE(shown(w, "QVFrameTabContent_t1"));
  // A token the window has already: refused, the list unchanged.
  EXPECT_EQ(m->createTab("t2", 0), E_FAIL);
  EXPECT_EQ(m->createTab("t3", 0), 0);
  catloop::runUntilIdle();
  EXPECT_EQ(QVManagerTestPeer::tokens(), (std::vector<std::string>{"t1", "t2", "t3"}));
  EXPECT_TRUE(shown(w, "QVFrameTabContent_t2"));

  EXPECT_EQ(m->activateTab("t1"), 0);
  EXPECT_TRUE(shown(w, "QVFrameTabContent_t1"));
  // Three results to keep apart: 0 when the shown tab changes, 1 when the tab is shown already,
  // E_FAIL for a token the window does not have.
  EXPECT_EQ(m->activateTab("t1"), 1);
  EXPECT_EQ(m->activateTab("zz"), E_FAIL);

  // Taken before the tab is closed, so that the browser can still be questioned once its component
  // has left the window.
  webview::Browser t1 = page(w, "QVFrameTabContent_t1");
  // The second argument names the tab to show next: t3 comes into view, although t2 is the first
  // one left in the list.
  EXPECT_EQ(m->closeTab("t1", "t3"), 0);
  catloop::runUntilIdle();
  EXPECT_TRUE(t1.closed());
  EXPECT_TRUE(shown(w, "QVFrameTabContent_t3"));
  EXPECT_EQ(QVManagerTestPeer::tokens(), (std::vector<std::string>{"t2", "t3"}));
  EXPECT_EQ(m->closeTab("t2", ""), 0);
  // Closing a tab while others remain is not reported; the companion hears of the window's end.
  EXPECT_TRUE(relayed().empty());

  // The last tab takes the window with it; the companion hears of it, naming the list's first token.
  EXPECT_EQ(m->closeTab("t3", ""), 0);
  catloop::runUntilIdle();
  EXPECT_FALSE(m->isOpen());
  EXPECT_TRUE(qvWindows().empty());
  // Two requests in all: the configuration request at opening and the closing message.
  ASSERT_TRUE(companion().waitForRequests(2));
  EXPECT_EQ(relayed(), std::vector<std::string>{closing(origin(), "t3")});
  EXPECT_TRUE(QVManagerTestPeer::tokens().empty());
}

TEST_F(QVManagerTest, AJsonMessageForATargetReachesThatPage) {
  QVIHMFrmWindow* w = openWindow();
  ASSERT_NE(w, nullptr);
  QVManager* m = QVManager::getInstance();

  // The inbound channel gathers "Msg2@QV2:to=QVHosted::" chunks up to "<EOF>" and hands the text over.
  const std::vector<std::string> chunks = {"t1::{\"op\":\"open\",", "\"uid\":\"Q-17\"}<EOF>"};
  std::string text;
  for (const std::string& chunk : chunks) text += chunk;
  // The terminator belongs to the transport and must go before the hand-over, or it would end up
  // in the JSON posted to the page.
  text.resize(text.size() - std::string("<EOF>").size());
  // The text up to "::" selects the tab, here t1, and is cut off: the page receives the bare JSON.
  // The toolbar target below takes its text without such a token.
  m->sendJsonMessage("QVHosted", text.c_str());
  EXPECT_EQ(page(w, "QVFrameTabContent_t1").postedJson(),
            std::vector<std::string>{"{\"op\":\"open\",\"uid\":\"Q-17\"}"});
  EXPECT_TRUE(page(w, "QVFrameTabContent_t2").postedJson().empty());

  m->sendJsonMessage("QVHostedToolbar", "{\"op\":\"refresh\"}");
  EXPECT_EQ(page(w, "QVFrameToolbar").postedJson(), std::vector<std::string>{"{\"op\":\"refresh\"}"});

  // Context menus of the tab pages, developer tools of the toolbar page.
  EXPECT_EQ(m->setAreDefaultContextMenusEnabled(1), 0);
  EXPECT_TRUE(page(w, "QVFrameTabContent_t1").setting("AreDefaultContextMenusEnabled"));
  // The setting reaches the tab pages and leaves the toolbar page as it was.
  EXPECT_FALSE(page(w, "QVFrameToolbar").setting("AreDefaultContextMenusEnabled"));
  EXPECT_EQ(m->openToolbarDevToolsWindow(), S_OK);
  EXPECT_EQ(page(w, "QVFrameToolbar").devToolsOpened(), 1);
}

TEST_F(QVManagerTest, ThePagesOfTheWindowSpeakToTheCompanionAndGetTheirLocalPages) {
  rq3test::writeFile(install().path("qv/html/app/main.js"), "main();");
  // This file really exists, one level above the served "qv/html" folder, so the 404 below comes
  // from refusing the path and not from a missing file.
  rq3test::writeFile(install().path("qv/secret.txt"), "secret");
  QVIHMFrmWindow* w = openWindow();
  ASSERT_NE(w, nullptr);
  webview::Browser tab = page(w, "QVFrameTabContent_t1");
  webview::Browser toolbar = page(w, "QVFrameToolbar");
  ASSERT_TRUE(tab.valid());
  ASSERT_TRUE(toolbar.valid());

  // Each message on a connection of its own, the toolbar page's with the tab pages' kind.
  EXPECT_EQ(tab.postMessage("{\"op\":\"select\",\"uid\":\"Q-17\"}"), 1);
  EXPECT_EQ(toolbar.postMessage("{\"op\":\"menu\"}"), 1);
  // The configuration request counts too, so two page messages make three.
  ASSERT_TRUE(companion().waitForRequests(3));
  std::vector<std::string> lines;
  // Keeps the relayed messages and leaves out the configuration request. The text is compared as
  // received, with its "<EOF>".
  for (const companion::Request& r : companion().requests())
    if (r.channel == companion::Channel::Relay) lines.push_back(r.text);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Msg@QV2:from=QVHosted::" + origin() + ":{\"op\":\"select\",\"uid\":\"Q-17\"}<EOF>",
                       "Msg@QV2:from=QVHosted::" + origin() + ":{\"op\":\"menu\"}<EOF>"}));

  // "/QVHostedKlix/app/main.js" maps to "qv/html/app/main.js"; the query "?v=3" plays no part in
  // finding the file.
  webview::ResourceRequest served = tab.requestResource("https://qv.example/QVHostedKlix/app/main.js?v=3");
  EXPECT_EQ(served.status(), 200);
  EXPECT_EQ(served.body(), "main();");
  webview::ResourceRequest outside = tab.requestResource("https://qv.example/QVHostedKlix/../secret.txt");
  EXPECT_EQ(outside.status(), 404);
  EXPECT_FALSE(outside.hasContent());
}

TEST_F(QVManagerTest, WithoutAWindowTheOperationsChangeNothing) {
  QVManager* m = manager();
  // The configuration is held even without a window, so there is a token in the list that the
  // calls below could wrongly change or report.
  m->setConfigurations("tokens=t1");
  EXPECT_FALSE(m->isOpen());
  // Returns 0 without adding t2, as the list check below shows. A result of 0 therefore does not
  // prove that a tab was made.
  EXPECT_EQ(m->createTab("t2", 1), 0);
  EXPECT_EQ(m->activateTab("t1"), 0);
  EXPECT_EQ(m->closeTab("t1", ""), 0);
  EXPECT_EQ(m->setAreDefaultContextMenusEnabled(1), 0);
  // The exception among these calls: without a toolbar page it reports failure instead of 0.
  EXPECT_EQ(m->openToolbarDevToolsWindow(), E_FAIL);
  EXPECT_EQ(m->toFront(), 0);
  EXPECT_EQ(m->closeWindow(0), 0);
  m->sendJsonMessage("QVHosted", "t1::{}");
  EXPECT_EQ(QVManagerTestPeer::tokens(), std::vector<std::string>{"t1"});
  catloop::runUntilIdle();
  // Not even closeTab or closeWindow sends a closing message when no window is open, although t1
  // is held.
  EXPECT_EQ(companion().requestCount(), 0u);
}

TEST_F(QVManagerTest, CreatingTheWindowNeedsTheCommandsCompanionClient) {
  QVManager* m = manager();
  // A configuration manager without a companion client: nothing asked, nothing built.
  ENVManager::createInstance();
  // The result is 0 although nothing is built, so callers have to ask isOpen() to learn whether
  // there is a window.
  EXPECT_EQ(m->createWindow(), 0);
  EXPECT_FALSE(m->isOpen());
  // Drops the configuration manager that has no client, before startCommand() sets up a loaded
  // one.
  endCommand();

  // A companion that gives no answer: the window is built from what is held (at first "unknown").
  companion().on("GetQVPropertiesCommand").closeConnection();
  startCommand();
  EXPECT_EQ(m->createWindow(), 0);
  catloop::runUntilIdle();
  endCommand();
  ASSERT_EQ(qvWindows().size(), 1u);
  // "unknown" is the value the toolbar address has before a first configuration. It is used as an
  // address like any other.
  EXPECT_EQ(navigations(qvWindows()[0], "QVFrameToolbar"), std::vector<std::string>{"unknown"});
  EXPECT_EQ(find(qvWindows()[0], "QVFrameTabContent_"), nullptr);
  // A window that exists is not built again.
  startCommand();
  EXPECT_EQ(m->createWindow(), 0);
  endCommand();
  EXPECT_EQ(qvWindows().size(), 1u);
}

TEST_F(QVManagerTest, TheLaterOfTwoWebClientWindowsIsTheOneManaged) {
  CATListValCATUnicodeString tokens;
  tokens.Append("t1");
  auto* first =
      (new QVFrmEditor)->CreateDefaultWindow("https://qv/first", kBase.c_str(), "", "", tokens, nullptr);
  auto* second =
      (new QVFrmEditor)->CreateDefaultWindow("https://qv/second", kBase.c_str(), "", "", tokens, nullptr);
  catloop::runUntilIdle();
  // The manager is made after both windows, which were built directly through their editors. It
  // has to find its window in the layout, and takes the later one.
  QVManager* m = manager();
  m->sendJsonMessage("QVHostedToolbar", "{\"n\":1}");
  EXPECT_TRUE(page(first, "QVFrameToolbar").postedJson().empty());
  EXPECT_EQ(page(second, "QVFrameToolbar").postedJson(), std::vector<std::string>{"{\"n\":1}"});
}

// ---------------------------------------------------------------- closing

TEST_F(QVManagerTest, TheUserClosingTheWindowTellsTheCompanionOnceWithTheTokenEscaped) {
  // The first token is a"b\c once the C++ escapes are resolved. In the JSON message the quote and
  // the backslash each gain a backslash: a\"b\\c.
  QVIHMFrmWindow* w = openWindow("qv_url=" + kBase + "__param__tokens=a\"b\\c t2");
  ASSERT_NE(w, nullptr);
  // Precondition of the test: no companion client is left from the command, so the manager has to
  // make one for the closing message.
  ASSERT_FALSE(SOCKManager::instanceExists());
  catframe::userCloses(w);
  catloop::runUntilIdle();
  ASSERT_TRUE(companion().waitForRequests(2));
  EXPECT_EQ(relayed(), std::vector<std::string>{closing(origin(), "a\\\"b\\\\c")});
  // The client made for it is gone again; the list is empty until the next configuration.
  EXPECT_FALSE(SOCKManager::instanceExists());
  EXPECT_TRUE(QVManagerTestPeer::tokens().empty());
  EXPECT_FALSE(QVManager::getInstance()->isOpen());
}

TEST_F(QVManagerTest, ClosingTheWindowTellsTheCompanionUnlessTheSystemAsksOrNoTokenIsLeft) {
  QVIHMFrmWindow* w = openWindow();
  ASSERT_NE(w, nullptr);
  QVManager* m = QVManager::getInstance();
  // The 1 marks a closing asked for by the system, which must stay silent; 0 further down is the
  // manager's own closing, which is reported.
  EXPECT_EQ(m->closeWindow(1), 0);
  catloop::runUntilIdle();
  EXPECT_FALSE(m->isOpen());

  // The next window (same configuration) closed by the manager: the companion is told.
  w = openWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(m->closeWindow(0), 0);
  catloop::runUntilIdle();
  // Two configuration requests, one per window so far, and one closing message. The silent closing
  // adds nothing.
  ASSERT_TRUE(companion().waitForRequests(3));
  // The message names t1, the first token of the list, although t2 is the active one.
  EXPECT_EQ(relayed(), std::vector<std::string>{closing(origin(), "t1")});

  // A window without tokens: nothing to tell.
  w = openWindow("tokens=");
  ASSERT_NE(w, nullptr);
  catframe::userCloses(w);
  catloop::runUntilIdle();
  // Still the one message from the previous window, so this closing added none.
  EXPECT_EQ(relayed().size(), 1u);

  // Without a numeric port the closing message is left out.
  w = openWindow();
  ASSERT_NE(w, nullptr);
  // The port is changed after the window is open, because opening it still needs the companion.
  // The configuration instance must be removed and initialised again for the new value to be read.
  RQ3CAAEnvConfig::removeInstance();
  install().var("Klix_socket_port", "port").build();
  ASSERT_EQ(RQ3CAAEnvConfig::getInstance()->init(), S_OK);
  catframe::userCloses(w);
  catloop::runUntilIdle();
  EXPECT_FALSE(m->isOpen());
  EXPECT_EQ(relayed().size(), 1u);
}

TEST_F(QVManagerTest, ThePinnedWindowsGeometryIsSavedAndReused) {
  // The settings repository is set up before the first window, so that the geometry has a place to
  // be saved in.
  catsettings::Builder("QuillView").build();
  QVIHMFrmWindow* w = openWindow();
  ASSERT_NE(w, nullptr);
  catframe::userMoves(w, 100, 120);
  catframe::userResizes(w, 900, 700);
  // Closing is what saves the geometry, and it does so for a system closing as well.
  QVManager::getInstance()->closeWindow(1);
  catloop::runUntilIdle();
  const std::vector<std::pair<std::string, long long>> saved = {{"pin_x_coord", 100},
                                                                {"pin_y_coord", 120},
                                                                {"pin_width", 900},
                                                                {"pin_height", 700},
                                                                {"pin_maximize", 0}};
  for (const auto& s : saved)
    EXPECT_EQ(catsettings::saved("QuillView", s.first).numbers, std::vector<long long>{s.second}) << s.first;

  w = openWindow();
  ASSERT_NE(w, nullptr);
  DRECT r{0, 0, 0, 0};
  // A new window takes over the saved values: position 100, 120 and size 900 by 700, as the user
  // left the previous one.
  w->GetRectDimensionsEx(&r, 0);
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 120);
  EXPECT_EQ(r.dx, 900);
  EXPECT_EQ(r.dy, 700);

  // Brought to the front from minimised, it is restored and saved as it then is.
  catframe::userMinimizes(w);
  // With another window current and this one minimised, toFront has two things to do: restore the
  // window and make it the current one.
  catframe::userActivates(new CATFrmWindow("Other", new CATFrmEditor));
  EXPECT_EQ(QVManager::getInstance()->toFront(), 0);
  EXPECT_EQ(w->GetMDIState(), CATFrmMDINormal);
  EXPECT_EQ(CATFrmLayout::GetCurrentLayout()->GetCurrentWindow(), w);
  catframe::userMoves(w, 20, 30);
  QVManager::getInstance()->closeWindow(1);
  catloop::runUntilIdle();
  // The later closing overwrites the saved 100 with 20, the position after the restored window was
  // moved.
  EXPECT_EQ(catsettings::saved("QuillView", "pin_x_coord").numbers, std::vector<long long>{20});
}

}  // namespace
