// Document windows and the layout: windows of interactive opens, the current
// window and editor, the user's maximise, minimise, restore, resize and close,
// deletion and delayed destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATApplicationFrame.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATHostStandIn.h"
#include "CATInteractiveApplication.h"
#include "CATModelStandIn.h"
#include "CATPSO.h"
#include "CATPathElement.h"
#include "CATSO.h"
#include "CATSession.h"
#include "CATVisViewerFeedbackEvent.h"
#include "RQ3HostTest.h"
#include "WinDesktop.h"
#include "WinUser.h"

namespace {

// Plays the user's actions on document windows, viewers and the application, and checks who is
// told and in which order. Opening a document gives a window with an editor; the layout keeps the
// current window, and its callback manager passes on activation and deletion events. Closing a
// window tells the subscribers at once, but the window object and its native window go only when
// the loop runs. Callbacks write to globals, which the tests reset before the step they check.
std::vector<std::string> events;

// Serves only events published by a CATFrmWindow, because the publisher is cast without a check.
// The event text must contain "::"; the part after it is kept, followed by the window's base name,
// as in "WINDOW_ACTIVATED Shaft.CATPart".
void record(CATCallbackEvent event, void* publisher, CATNotification*, CATSubscriberData, CATCallback) {
  auto* w = static_cast<CATFrmWindow*>(publisher);
  events.push_back(std::string(event).substr(std::string(event).find("::") + 2) + " " +
                   w->GetBaseName().ConvertToUTF8());
}

// Gives position and size as text, for example "100,120 900x700", so that one comparison covers
// all four values.
std::string rect(const CATDialog* d) {
  DRECT r;
  d->GetRectDimensionsEx(&r, 0);
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.dx) + "x" +
         std::to_string(r.dy);
}

// A window that handles its own notifications, as the web client's window does.
class ListeningWindow : public CATFrmWindow {
 public:
  // The window subscribes to its own notifications, so it is both the publisher and the receiver.
  ListeningWindow(CATFrmEditor* editor) : CATFrmWindow("Listening", editor) {
    for (CATNotification* n : {GetMaximizeNotification(), GetMinimizeNotification(), GetRestoreNotification(),
                               GetMDICloseNotification(), GetWindowSizeNotification()})
      AddAnalyseNotificationCB(this, n, (CATCommandMethod)&ListeningWindow::OnNotified, nullptr);
  }
  void OnNotified(CATCommand*, CATNotification* n, CATCommandClientData) {
    // Notifications are told apart by pointer, not by type, which relies on each getter returning
    // the same object every time. Anything that matches none of the four is taken as a size
    // change.
    const char* what = n == GetMaximizeNotification()   ? "maximize"
                       : n == GetMinimizeNotification() ? "minimize"
                       : n == GetRestoreNotification()  ? "restore"
                       : n == GetMDICloseNotification() ? "close"
                                                        : "size";
    // Records state and rectangle as they are during the callback, which shows whether the host
    // acts before or after it notifies.
    seen.push_back(std::string(what) + " state " + std::to_string(GetMDIState()) + " " + rect(this));
  }
  std::vector<std::string> seen;
};

class FrameWindowTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    events.clear();
    cathost::HostBuilder().build();
    catmodel::SessionBuilder b(dir());
    b.part("Bracket.CATPart");
    b.part("Shaft.CATPart");
    b.open(b.document("Drawing1.CATDrawing").unsaved()).build();
    layout = CATFrmLayout::GetCurrentLayout();
    ASSERT_NE(layout, nullptr);
    // Registered before any window is opened, so opening windows also adds to events.
    for (CATCallbackEvent e : {CATFrmWindow::WINDOW_ACTIVATED(), CATFrmWindow::WINDOW_DEACTIVATED(),
                               CATFrmWindow::WINDOW_DELETED()})
      layout->GetCallbackManager()->AddCallback(record, e);
  }
  CATFrmLayout* layout = nullptr;
};

TEST_F(FrameWindowTest, InteractiveOpenGivesTheEditorTheCurrentWindowOfItsDocument) {
  CATFrmWindow* bracket = catframe::openDocumentWindow(path("Bracket.CATPart"));
  CATFrmWindow* shaft = catframe::openDocumentWindow(path("Shaft.CATPart"));
  ASSERT_NE(bracket, nullptr);
  ASSERT_NE(shaft, nullptr);
  EXPECT_STREQ(bracket->IsA(), "CATFrmNavigGraphicWindow");
  EXPECT_EQ(bracket->GetTitle().ConvertToUTF8(), "Bracket.CATPart");
  EXPECT_EQ(bracket->GetEditor()->GetDocument(), catmodel::findDocument(path("Bracket.CATPart")));
  // Windows are listed in the order they were opened. The drawing opened with the session has no
  // window and does not appear.
  EXPECT_EQ(catframe::windows(), (std::vector<CATFrmWindow*>{bracket, shaft}));
  EXPECT_EQ(layout->GetWindowList(2).Size(), 2);
  EXPECT_EQ(layout->GetCurrentWindow(), shaft);
  EXPECT_EQ(CATFrmEditor::GetCurrentEditor(), shaft->GetEditor());
  EXPECT_TRUE(IsWindowVisible(shaft->GetWindowHandle()));
  // The native window is a child of the frame's document area, not of the desktop.
  EXPECT_EQ(GetParent(shaft->GetWindowHandle()),
            CATApplicationFrame::GetFrame()->GetApplicationDocument()->GetWindowHandle());

  // Drops what the two opens recorded, so that only the user's switch is compared.
  events.clear();
  catframe::userActivates(bracket);
  // The old window is told that it loses its place before the new one is told that it gains it.
  EXPECT_EQ(events, (std::vector<std::string>{"WINDOW_DEACTIVATED Shaft.CATPart",
                                              "WINDOW_ACTIVATED Bracket.CATPart"}));
  EXPECT_EQ(CATFrmEditor::GetCurrentEditor(), bracket->GetEditor());
  // Activating an editor brings back its window.
  shaft->GetEditor()->Activate();
  EXPECT_EQ(layout->GetCurrentWindow(), shaft);
}

TEST_F(FrameWindowTest, UserActionsNotifyTheWindowAndTheHostActs) {
  auto* editor = new CATFrmEditor;
  auto* w = new ListeningWindow(editor);
  // A window made by code is made current explicitly here; this one has an editor without a
  // document.
  layout->SetCurrentWindow(w);
  // A move alone notifies nothing: the first entry in seen is the resize, which already shows the
  // new position 100,120.
  catframe::userMoves(w, 100, 120);
  catframe::userResizes(w, 900, 700);
  catframe::userMaximizes(w);
  EXPECT_EQ(w->GetMDIState(), CATFrmMDIMaximized);
  EXPECT_EQ(rect(w), "0,0 1600x900");  // the main window's client area
  catframe::userMinimizes(w);
  // Restoring goes straight back to the normal state and the rectangle from before the maximise,
  // although the window was maximised when it was minimised.
  catframe::userRestores(w);
  EXPECT_EQ(w->GetMDIState(), CATFrmMDINormal);
  EXPECT_EQ(rect(w), "100,120 900x700");
  // A resize is notified after it has happened, the others before the host acts: "maximize" still
  // shows state 0 with the old rectangle, and "restore" shows state 1, minimised, with the
  // maximised rectangle kept.
  EXPECT_EQ(w->seen,
            (std::vector<std::string>{"size state 0 100,120 900x700", "maximize state 0 100,120 900x700",
                                      "minimize state 2 0,0 1600x900", "restore state 1 0,0 1600x900"}));
  // The viewer frame fills the window.
  EXPECT_EQ(rect(w->GetViewerFrame()), "0,0 900x700");

  // A close sent by code only reaches the callbacks.
  w->SendNotification(w, w->GetMDICloseNotification());
  EXPECT_EQ(w->seen.back(), "close state 0 100,120 900x700");
  EXPECT_FALSE(w->IsDeleted());
}

TEST_F(FrameWindowTest, ClosingTheLastWindowClosesTheEditorAndTheWindowGoesFromTheLoop) {
  CATFrmWindow* bracket = catframe::openDocumentWindow(path("Bracket.CATPart"));
  // The copy shares the editor and the base name, so its events read "Bracket.CATPart" as well.
  CATFrmWindow* copy = bracket->DuplicateWindow();
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->IsA(), "CATFrmNavigGraphicWindow");
  EXPECT_EQ(copy->GetEditor(), bracket->GetEditor());
  CATFrmWindow* shaft = catframe::openDocumentWindow(path("Shaft.CATPart"));
  // Sets the order of use: shaft was current just before the copy, so closing the copy must bring
  // back shaft and not bracket.
  catframe::userActivates(copy);
  int deletes = 0;
  copy->GetCallbackManager()->AddCallback([](CATCallbackEvent, void*, CATNotification*, CATSubscriberData d,
                                             CATCallback) { ++*static_cast<int*>(d); },
                                          CATCommand::Delete(), &deletes);

  events.clear();
  catframe::userCloses(copy);
  // The delete callback comes during the close itself, before the loop runs.
  EXPECT_EQ(deletes, 1);
  // The window that was active before it becomes current again.
  EXPECT_EQ(events,
            (std::vector<std::string>{"WINDOW_DEACTIVATED Bracket.CATPart", "WINDOW_ACTIVATED Shaft.CATPart",
                                      "WINDOW_DELETED Bracket.CATPart"}));
  EXPECT_EQ(layout->GetCurrentWindow(), shaft);
  EXPECT_FALSE(bracket->GetEditor()->IsClosed());  // another window shows the editor

  // Read while the closed window still exists; after the loop has run, only the saved handle may
  // be used.
  HWND native = copy->GetWindowHandle();
  catloop::runUntilIdle();
  EXPECT_FALSE(IsWindow(native));

  // Fetched before the close so that the editor can be asked afterwards. No loop runs in between.
  CATFrmEditor* editor = bracket->GetEditor();
  catframe::userCloses(bracket);
  EXPECT_TRUE(editor->IsClosed());
  // Bracket was the last window of this editor, so its document leaves the session too.
  EXPECT_EQ(catmodel::findDocument(path("Bracket.CATPart")), nullptr);
  EXPECT_EQ(catframe::windows(), std::vector<CATFrmWindow*>{shaft});

  // Closing an editor deletes its windows.
  shaft->GetEditor()->Close();
  EXPECT_TRUE(catframe::windows().empty());
  EXPECT_EQ(layout->GetCurrentWindow(), nullptr);
  EXPECT_EQ(CATFrmEditor::GetCurrentEditor(), nullptr);
  catloop::runUntilIdle();
}

// What a subscriber of the viewers and the application hears.
struct Heard {
  std::vector<std::string> feedback;  // "paths context" per update
  std::vector<void*> activatedViewers;
  std::vector<std::string> application;
};
// Global because the callbacks capture nothing and could not reach a local. SetUp does not reset
// it, so each test that uses it starts with an empty one.
Heard heard;

// Writes the size of each path, separated by commas, then the context. Two paths of sizes 3 and 1
// in context 4 would give "3,1 4"; no path at all gives " 4".
void onFeedback(CATCallbackEvent, void* publisher, CATNotification* n, CATSubscriberData, CATCallback) {
  auto* event = dynamic_cast<CATVisViewerFeedbackEvent*>(n);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->GetViewer(), publisher);
  std::string paths;
  for (int i = 0; i < event->GetPathList()->GetSize(); ++i)
    paths += std::string(i ? "," : "") + std::to_string((*event->GetPathList())[i]->GetSize());
  heard.feedback.push_back(paths + " " + std::to_string(event->GetContext()));
}

TEST_F(FrameWindowTest, ViewersTellTheMouseWhileTheirFeedbackIsOn) {
  heard = Heard();
  // The cast is needed to reach the separate graphic and tree viewers, and it yields null for
  // another kind of window.
  auto* window =
      dynamic_cast<CATFrmNavigGraphicWindow*>(catframe::openDocumentWindow(path("Bracket.CATPart")));
  ASSERT_NE(window, nullptr);
  CATViewer* graphic = window->GetGraphicViewer();
  CATViewer* tree = window->GetNavigViewer();
  ASSERT_NE(tree, graphic);
  EXPECT_EQ(graphic, window->GetViewer());
  for (CATViewer* v : {graphic, tree})
    v->GetCallbackManager()->AddCallback(onFeedback, CATViewer::VIEWER_FEEDBACK_UPDATE());
  // Has its own callback because the publisher here is the viewer, which record would wrongly
  // treat as a window.
  layout->GetCallbackManager()->AddCallback(
      [](CATCallbackEvent, void* publisher, CATNotification*, CATSubscriberData, CATCallback) {
        heard.activatedViewers.push_back(publisher);
      },
      CATFrmWindow::VIEWER_ACTIVATED());

  CATPathElement* part = catmodel::pathTo(catmodel::findDocument(path("Bracket.CATPart")), "");
  ASSERT_NE(part, nullptr);
  catframe::userMovesMouse(graphic, 10, 20, {part});  // feedback off: the cursor only
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 10);
  EXPECT_EQ(cursor.y, 20);
  EXPECT_TRUE(heard.feedback.empty());
  graphic->SetFeedbackMode(1);
  tree->SetFeedbackMode(1);
  catframe::userMovesMouse(graphic, 11, 20, {part});
  catframe::userMovesMouse(graphic, 12, 20, {}, 4);
  catframe::userMovesMouseOverTree(window, 13, 20, part);
  // The move before feedback was on left nothing. The second entry has no path and context 4; the
  // third, from the tree, has one path without elements and context 0.
  EXPECT_EQ(heard.feedback, (std::vector<std::string>{std::to_string(part->GetSize()) + " 0", " 4", "0 0"}));
  // The last mouse move leaves one object pre-selected in the editor.
  EXPECT_EQ(window->GetEditor()->GetPSO()->GetSize(), 1);
  part->Release();

  catframe::userActivatesViewer(window, tree);
  EXPECT_EQ(heard.activatedViewers, std::vector<void*>{tree});
}

TEST_F(FrameWindowTest, TheApplicationTellsWhenAnotherProgramComesToTheFront) {
  heard = Heard();
  CATApplication* app = CATApplication::MainApplication();
  ASSERT_TRUE(app->IsAKindOf("CATInteractiveApplication"));
  for (CATCallbackEvent e : {CATInteractiveApplication::APPLICATION_ACTIVATED(),
                             CATInteractiveApplication::APPLICATION_DEACTIVATED()})
    app->GetDefaultCallbackManager()->AddCallback(
        [](CATCallbackEvent event, void*, CATNotification*, CATSubscriberData, CATCallback) {
          heard.application.push_back(std::string(event).substr(std::string(event).find("::") + 2));
        },
        e);
  win::desktop::WindowSpec spec;
  spec.className = "Notepad";
  // The thread is what marks this window as belonging to another program; the host's own windows
  // give no change of application.
  spec.threadId = win::desktop::otherThreadId();
  HWND other = win::desktop::createWindow(spec);
  HWND main = CATApplicationFrame::GetFrame()->GetApplicationDocument()->GetWindowHandle();
  cathost::userActivatesOtherWindow(other);
  EXPECT_EQ(GetForegroundWindow(), other);
  cathost::userActivatesOtherWindow(main);  // the host's own window: no change of application
  cathost::userActivatesApplication();
  EXPECT_EQ(GetForegroundWindow(), main);
  // Three activations give just one pair of events, as the host is already back in front when the
  // last call comes.
  EXPECT_EQ(heard.application,
            (std::vector<std::string>{"APPLICATION_DEACTIVATED", "APPLICATION_ACTIVATED"}));

  EXPECT_EQ(cathost::displayUpdates(), 0);
  app->UpdateDisplay();
  EXPECT_EQ(cathost::displayUpdates(), 1);
}

TEST_F(FrameWindowTest, TheEditorsActiveCommandIsTheLastOneTheHostHoldsElseSelect) {
  CATFrmWindow* window = catframe::openDocumentWindow(path("Bracket.CATPart"));
  ASSERT_NE(window, nullptr);
  CATFrmEditor* editor = window->GetEditor();
  // With no command held by the host, the editor still answers with a command, named Select.
  EXPECT_STREQ(editor->GetActiveCommand()->GetName().CastToCharPtr(), "Select");
  auto* measure = new CATCommand(nullptr, "Measure");
  measure->RequestStatusChange(CATCommandMsgRequestActivation);
  catloop::runUntilIdle();
  EXPECT_EQ(editor->GetActiveCommand(), measure);
  // Giving up the reference takes the command away from the host at once, without a run of the
  // loop.
  measure->Release();
  EXPECT_STREQ(editor->GetActiveCommand()->GetName().CastToCharPtr(), "Select");
}

TEST_F(FrameWindowTest, DeskWindowIsTheHostsFileDeskClass) {
  CATFrmWindow* bracket = catframe::openDocumentWindow(path("Bracket.CATPart"));
  CATDeskWindow* desk = catframe::openDeskWindow(bracket->GetEditor());
  EXPECT_STREQ(layout->GetCurrentWindow()->IsA(), "CATDeskWindow");
  // This kind of window cannot be duplicated, so callers of DuplicateWindow must expect null.
  EXPECT_EQ(desk->DuplicateWindow(), nullptr);
}

TEST_F(FrameWindowTest, WithoutFrameThereIsNoLayoutButTheOpenStillGivesAnEditor) {
  // Builds the host again, replacing the one with a frame from SetUp.
  cathost::HostBuilder().withoutFrame().build();
  EXPECT_EQ(CATFrmLayout::GetCurrentLayout(), nullptr);
  EXPECT_EQ(catframe::openDocumentWindow(path("Bracket.CATPart")), nullptr);
  CATFrmEditor* editor = nullptr;
  // The editor is returned through the last argument, so a document can be opened and used without
  // a window.
  EXPECT_EQ(CATSession::GetPtrSession()->Open(path("Bracket.CATPart").c_str(), FALSE, &editor), S_OK);
  EXPECT_NE(editor->GetDocument(), nullptr);
}

}  // namespace
