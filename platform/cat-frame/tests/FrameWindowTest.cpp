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
#include "CATModelStandIn.h"
#include "CATSession.h"
#include "RQ3HostTest.h"
#include "WinUser.h"

namespace {

std::vector<std::string> events;

void record(CATCallbackEvent event, void* publisher, CATNotification*, CATSubscriberData, CATCallback) {
  auto* w = static_cast<CATFrmWindow*>(publisher);
  events.push_back(std::string(event).substr(std::string(event).find("::") + 2) + " " +
                   w->GetBaseName().ConvertToUTF8());
}

std::string rect(const CATDialog* d) {
  DRECT r;
  d->GetRectDimensionsEx(&r, 0);
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.dx) + "x" +
         std::to_string(r.dy);
}

// A window that handles its own notifications, as the web client's window does.
class ListeningWindow : public CATFrmWindow {
 public:
  ListeningWindow(CATFrmEditor* editor) : CATFrmWindow("Listening", editor) {
    for (CATNotification* n : {GetMaximizeNotification(), GetMinimizeNotification(), GetRestoreNotification(),
                               GetMDICloseNotification(), GetWindowSizeNotification()})
      AddAnalyseNotificationCB(this, n, (CATCommandMethod)&ListeningWindow::OnNotified, nullptr);
  }
  void OnNotified(CATCommand*, CATNotification* n, CATCommandClientData) {
    const char* what = n == GetMaximizeNotification()   ? "maximize"
                       : n == GetMinimizeNotification() ? "minimize"
                       : n == GetRestoreNotification()  ? "restore"
                       : n == GetMDICloseNotification() ? "close"
                                                        : "size";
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
  EXPECT_EQ(catframe::windows(), (std::vector<CATFrmWindow*>{bracket, shaft}));
  EXPECT_EQ(layout->GetWindowList(2).Size(), 2);
  EXPECT_EQ(layout->GetCurrentWindow(), shaft);
  EXPECT_EQ(CATFrmEditor::GetCurrentEditor(), shaft->GetEditor());
  EXPECT_TRUE(IsWindowVisible(shaft->GetWindowHandle()));
  EXPECT_EQ(GetParent(shaft->GetWindowHandle()),
            CATApplicationFrame::GetFrame()->GetApplicationDocument()->GetWindowHandle());

  events.clear();
  catframe::userActivates(bracket);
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
  layout->SetCurrentWindow(w);
  catframe::userMoves(w, 100, 120);
  catframe::userResizes(w, 900, 700);
  catframe::userMaximizes(w);
  EXPECT_EQ(w->GetMDIState(), CATFrmMDIMaximized);
  EXPECT_EQ(rect(w), "0,0 1600x900");  // the main window's client area
  catframe::userMinimizes(w);
  catframe::userRestores(w);
  EXPECT_EQ(w->GetMDIState(), CATFrmMDINormal);
  EXPECT_EQ(rect(w), "100,120 900x700");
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
  CATFrmWindow* copy = bracket->DuplicateWindow();
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->IsA(), "CATFrmNavigGraphicWindow");
  EXPECT_EQ(copy->GetEditor(), bracket->GetEditor());
  CATFrmWindow* shaft = catframe::openDocumentWindow(path("Shaft.CATPart"));
  catframe::userActivates(copy);
  int deletes = 0;
  copy->GetCallbackManager()->AddCallback([](CATCallbackEvent, void*, CATNotification*, CATSubscriberData d,
                                             CATCallback) { ++*static_cast<int*>(d); },
                                          CATCommand::Delete(), &deletes);

  events.clear();
  catframe::userCloses(copy);
  EXPECT_EQ(deletes, 1);
  // The window that was active before it becomes current again.
  EXPECT_EQ(events,
            (std::vector<std::string>{"WINDOW_DEACTIVATED Bracket.CATPart", "WINDOW_ACTIVATED Shaft.CATPart",
                                      "WINDOW_DELETED Bracket.CATPart"}));
  EXPECT_EQ(layout->GetCurrentWindow(), shaft);
  EXPECT_FALSE(bracket->GetEditor()->IsClosed());  // another window shows the editor

  HWND native = copy->GetWindowHandle();
  catloop::runUntilIdle();
  EXPECT_FALSE(IsWindow(native));

  CATFrmEditor* editor = bracket->GetEditor();
  catframe::userCloses(bracket);
  EXPECT_TRUE(editor->IsClosed());
  EXPECT_EQ(catmodel::findDocument(path("Bracket.CATPart")), nullptr);
  EXPECT_EQ(catframe::windows(), std::vector<CATFrmWindow*>{shaft});

  // Closing an editor deletes its windows.
  shaft->GetEditor()->Close();
  EXPECT_TRUE(catframe::windows().empty());
  EXPECT_EQ(layout->GetCurrentWindow(), nullptr);
  EXPECT_EQ(CATFrmEditor::GetCurrentEditor(), nullptr);
  catloop::runUntilIdle();
}

TEST_F(FrameWindowTest, DeskWindowIsTheHostsFileDeskClass) {
  CATFrmWindow* bracket = catframe::openDocumentWindow(path("Bracket.CATPart"));
  CATDeskWindow* desk = catframe::openDeskWindow(bracket->GetEditor());
  EXPECT_STREQ(layout->GetCurrentWindow()->IsA(), "CATDeskWindow");
  EXPECT_EQ(desk->DuplicateWindow(), nullptr);
}

TEST_F(FrameWindowTest, WithoutFrameThereIsNoLayoutButTheOpenStillGivesAnEditor) {
  cathost::HostBuilder().withoutFrame().build();
  EXPECT_EQ(CATFrmLayout::GetCurrentLayout(), nullptr);
  EXPECT_EQ(catframe::openDocumentWindow(path("Bracket.CATPart")), nullptr);
  CATFrmEditor* editor = nullptr;
  EXPECT_EQ(CATSession::GetPtrSession()->Open(path("Bracket.CATPart").c_str(), FALSE, &editor), S_OK);
  EXPECT_NE(editor->GetDocument(), nullptr);
}

}  // namespace
