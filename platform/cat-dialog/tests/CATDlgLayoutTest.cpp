/*
 * Checks how frames lay out their children by grid and by attachment, and how components learn of
 * their native window and size. Layout takes effect within the call that changes a size, so
 * rectangles are read at once; the notifications and delayed destruction wait for the event loop.
 * Tests resize the document, whose 1000x700 start comes from the fixture, and compare the
 * rectangles as text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDlgDocument.h"
#include "CATDlgFrame.h"
#include "CATDlgWindows.h"
#include "CATEventLoop.h"
#include "RQ3HostTest.h"
#include "WinUser.h"

namespace {

// A frame that records the notifications of its components.
class RecordingFrame : public CATDlgFrame {
 public:
  RecordingFrame(CATDialog* father, const char* name, CATDlgStyle style = CATDlgGridLayout)
      : CATDlgFrame(father, name, style) {}
  // Can be called after the component is built, provided the loop hasn't run since: the create
  // notification is posted, not sent from the constructor.
  void Watch(CATDlgWindows* component) {
    AddAnalyseNotificationCB(component, component->GetWindowsCreateNotification(),
                             (CATCommandMethod)&RecordingFrame::OnCreated, nullptr);
    AddAnalyseNotificationCB(component, component->GetWindowsResizeNotification(),
                             (CATCommandMethod)&RecordingFrame::OnResized, nullptr);
  }
  void OnCreated(CATCommand* sender, CATNotification*, CATCommandClientData) {
    auto* c = static_cast<CATDlgWindows*>(sender);
    // The suffix records whether the CWnd was already in place when the notification arrived.
    events.push_back(std::string("create ") + c->GetName().CastToCharPtr() +
                     (c->GetFatherWidget() ? " widget" : ""));
  }
  void OnResized(CATCommand* sender, CATNotification*, CATCommandClientData) {
    DRECT r;
    // Reads the size at delivery, so changes merged into one notification show the latest size.
    static_cast<CATDialog*>(sender)->GetRectDimensionsEx(&r, 0);
    events.push_back("resize " + std::to_string(r.dx) + "x" + std::to_string(r.dy));
  }
  std::vector<std::string> events;
};

DRECT rectOf(const CATDialog* d) {
  DRECT r;
  d->GetRectDimensionsEx(&r, 0);
  return r;
}

std::string text(const DRECT& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.dx) + "x" +
         std::to_string(r.dy);
}

class CATDlgLayoutTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    catloop::bindToCurrentThread();
    document = new CATDlgDocument(nullptr, "Doc");
    document->SetRectDimensionsEx(DRECT{0, 0, 1000, 700}, 1);
  }
  void TearDown() override {
    delete document;
    HostTest::TearDown();
  }
  CATDlgDocument* document = nullptr;
};

TEST_F(CATDlgLayoutTest, GridGivesTheConstantRowItsHeightAndTheResizableRowTheRest) {
  auto* frame = new RecordingFrame(document, "MyQVIHMFrame");
  document->Attach4Sides(frame);
  frame->SetGridRowResizable(1);
  frame->SetGridColumnResizable(0);
  auto* toolbar = new CATDlgWindows(frame, "QVFrameToolbar");
  // Only the height of 64 survives: the constant-height flag keeps it, while attachment to four
  // sides stretches the width from 580 to that of the column.
  toolbar->SetRectDimensionsEx(DRECT{0, 0, 580, 64}, 0);
  toolbar->SetGridConstraints(0, 0, 1, 1, CATGRID_4SIDES | CATGRID_CST_HEIGHT);
  auto* tabs = new CATDlgFrame(frame, "ActiveTabContentFrame", CATDlgFraNoFrame);
  tabs->SetGridConstraints(1, 0, 1, 1, CATGRID_4SIDES);
  auto* tab = new CATDlgWindows(tabs, "QVFrameTabContent_a");
  tabs->Attach4Sides(tab);

  EXPECT_EQ(text(rectOf(frame)), "0,0 1000x700");
  EXPECT_EQ(text(rectOf(toolbar)), "0,0 1000x64");
  // The resizable row 1 starts below the toolbar and takes the rest: 700 - 64 = 636.
  EXPECT_EQ(text(rectOf(tabs)), "0,64 1000x636");
  EXPECT_EQ(text(rectOf(tab)), "0,0 1000x636");

  document->SetRectDimensionsEx(DRECT{0, 0, 800, 500}, 1);
  EXPECT_EQ(text(rectOf(toolbar)), "0,0 800x64");
  // The new height goes entirely to the resizable row: 500 - 64 = 436, with the toolbar still at
  // 64.
  EXPECT_EQ(text(rectOf(tab)), "0,0 800x436");

  // A hidden child is left where it is; a detached one too.
  tab->SetVisibility(CATDlgHide);
  EXPECT_FALSE(IsWindowVisible(tab->GetWindowHandle()));
  document->SetRectDimensionsEx(DRECT{0, 0, 900, 600}, 1);
  EXPECT_EQ(text(rectOf(tab)), "0,0 800x436");
  // Showing the tab applies the layout it missed while hidden: 900 wide and 600 - 64 = 536 high.
  tab->SetVisibility(CATDlgShow);
  EXPECT_EQ(text(rectOf(tab)), "0,0 900x536");
  // The tab is visible here, so keeping 900x536 after the next resize is due to the detachment
  // alone.
  tabs->ResetAttachment(tab);
  document->SetRectDimensionsEx(DRECT{0, 0, 1000, 700}, 1);
  EXPECT_EQ(text(rectOf(tab)), "0,0 900x536");
  EXPECT_EQ(tabs->GetAttachment(tab), 0);
  // Pins the numeric value of the two flags combined in the toolbar's constraints.
  EXPECT_EQ(toolbar->GetGridConstraints().justification, static_cast<CATULong>(94));
}

TEST_F(CATDlgLayoutTest, ComponentHearsOfItsNativeWindowAndItsSizeFromTheLoop) {
  auto* frame = new RecordingFrame(document, "Frame");
  document->Attach4Sides(frame);
  auto* component = new CATDlgWindows(frame, "QVFrameToolbar");
  frame->Watch(component);
  // The native handle alone isn't enough: the widget is made by the task that the constructor
  // posted.
  EXPECT_EQ(component->GetFatherWidget(), nullptr);
  frame->Attach4Sides(component);
  // The first change came from attaching to the 1000x700 frame. Its notification is still pending,
  // so only 640x480 is ever reported.
  document->SetRectDimensionsEx(DRECT{0, 0, 640, 480}, 1);  // two changes, one notification
  EXPECT_TRUE(frame->events.empty());

  catloop::runUntilIdle();
  EXPECT_EQ(frame->events, (std::vector<std::string>{"create QVFrameToolbar widget", "resize 640x480"}));
  ASSERT_NE(component->GetFatherWidget(), nullptr);
  EXPECT_EQ(component->GetFatherWidget()->GetSafeHwnd(), component->GetWindowHandle());
  EXPECT_EQ(component->GetFatherCommand(), frame);
}

TEST_F(CATDlgLayoutTest, DelayedDestructionTakesTheFrameOutOfItsFatherFromTheLoop) {
  auto* area = new CATDlgFrame(document, "Area");
  auto* doomed = new CATDlgWindows(area, "QVFrameTabContent_b");
  HWND window = doomed->GetWindowHandle();
  doomed->RequestDelayedDestruction();
  // The request alone removes nothing; the child stays in its father's list until the loop runs.
  EXPECT_EQ(area->GetChildren().size(), 1u);
  catloop::runUntilIdle();
  EXPECT_TRUE(area->GetChildren().empty());
  EXPECT_FALSE(IsWindow(window));

  // The father goes first: the pending destruction finds nothing to do.
  auto* other = new CATDlgFrame(area, "Other");
  other->RequestDelayedDestruction();
  // Deletes the other frame as well, so the queued destruction must not touch it when the loop
  // runs.
  delete area;
  catloop::runUntilIdle();
  EXPECT_TRUE(document->GetChildren().size() == 1u);  // the status bar
}

}  // namespace
