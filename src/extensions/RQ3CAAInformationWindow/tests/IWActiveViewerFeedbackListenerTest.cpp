// The mouse-over listener: what it keeps of the mouse, when it starts
// "Mav2ShowInformation", and how it follows the windows and the application.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATApplicationFrame.h"
#include "CATDlgDocument.h"
#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATIProduct.h"
#include "CATPathElement.h"
#include "IWTestWorld.h"
#include "WinDesktop.h"
#include "WinUser.h"

namespace {

// Each test starts with the mode on, a delay of 500 ms and both the geometry and the tree
// followed. The settings go through the file, so the tests also cover the path from IWSettings to
// the listener.
class IWActiveViewerFeedbackListenerTest : public iwtest::World {
 protected:
  void SetUp() override {
    World::SetUp();
    ASSERT_EQ(
        settle("rollover_mode=1\nrollover_time=500\nrollover_geometry=1\nrollover_specification_tree=1\n"),
        S_OK);
    ASSERT_TRUE(IWListenerTestPeer::active());
  }
  // Time-outs the listener has pending.
  size_t armed() const {
    size_t n = 0;
    // Counts only time-outs whose client is the listener, so those of other objects do not disturb
    // the result.
    for (const cathost::PendingTimeOut& t : cathost::pendingTimeOuts()) n += t.client == listener;
    return n;
  }
};

TEST_F(IWActiveViewerFeedbackListenerTest, TheObjectUnderTheRestingMouseStartsShowInformation) {
  EXPECT_EQ(graphic()->GetFeedbackMode(), 1);
  EXPECT_EQ(tree()->GetFeedbackMode(), 1);
  CATPathElement* body = catmodel::pathTo(top(), "Bracket.1", "PartBody");
  ASSERT_NE(body, nullptr);
  catframe::userMovesMouse(graphic(), 300, 400, {body});
  EXPECT_EQ(armed(), 1u);
  EXPECT_EQ(cathost::pendingTimeOuts()[0].milliseconds, 500);
  EXPECT_EQ(listener->getCursorPos().x, 300);
  EXPECT_EQ(listener->getCursorPos().y, 400);

  // Each movement starts the delay again.
  catloop::runFor(400);
  // The second movement comes 400 ms after the first. Had the first time-out stayed armed, it
  // would end 100 ms later, within the 499 ms below; the start must come 500 ms after this
  // movement.
  catframe::userMovesMouse(graphic(), 302, 401, {body});
  EXPECT_EQ(armed(), 1u);
  catloop::runFor(499);
  EXPECT_EQ(showInformationStarts(), 0);
  catloop::runFor(1);
  EXPECT_EQ(showInformationStarts(), 1);
  // The body's nearest object of a kind shown: the instance that holds it.
  EXPECT_EQ(listener->getObjectToShow(), (*body)[body->GetSize() - 2]);
  EXPECT_STREQ(listener->getObjectToShow()->IsA(), "ASMPRODUCT");
  EXPECT_EQ(listener->getCursorPos().x, 302);
  // The listener took its own reference on the path in viewerFeedbackCB, so the path outlives this
  // release and can still be read below, until the next movement drops it.
  body->Release();

  // A path without object of a kind: the document of the window.
  auto* loose = new CATPathElement((*body)[body->GetSize() - 1]);
  catframe::userMovesMouse(graphic(), 10, 10, {loose});
  EXPECT_EQ(listener->getObjectToShow(), nullptr) << "a movement drops what was picked";
  catloop::runFor(500);
  EXPECT_EQ(showInformationStarts(), 2);
  // The path holds only the body, which has no listed kind, so analyseObjectUnderMouse falls back
  // on the editor's document.
  EXPECT_EQ(listener->getObjectToShow(), static_cast<CATBaseUnknown*>(top()));
  loose->Release();
}

// Covers the ways viewerFeedbackCB refuses a movement: no path, an ignored context, or a switch
// that is off. Contexts 3 and 6 are the two ends of the ignored range.
TEST_F(IWActiveViewerFeedbackListenerTest, NothingIsArmed) {
  CATPathElement* body = catmodel::pathTo(top(), "Bracket.1", "PartBody");
  ASSERT_NE(body, nullptr);
  const struct {
    const char* what;
    std::vector<CATPathElement*> under;
    int context;
  } cases[] = {
      {"over empty space", {}, 0},
      {"while the user drags", {body}, 3},
      {"while the host manipulates", {body}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    catframe::userMovesMouse(graphic(), 5, 5, c.under, c.context);
    EXPECT_EQ(armed(), 0u);
    // A position of -1 shows that the movement was refused before anything was kept, not merely
    // that no time-out was added.
    EXPECT_EQ(listener->getCursorPos().x, -1);
  }
  // Not over the geometry when the user wants only the tree.
  ASSERT_EQ(settle("rollover_mode=1\nrollover_time=500\nrollover_specification_tree=1\n"), S_OK);
  // The mode was already on, so the new file reaches the listener through its setters; this checks
  // that setMouseOverGeometryEnabled switches the geometry viewer off at once.
  EXPECT_EQ(graphic()->GetFeedbackMode(), 0);
  catframe::userMovesMouse(graphic(), 5, 5, {body});
  EXPECT_EQ(armed(), 0u);
  // Over the tree the host's preselection is what lies under the mouse.
  catframe::userMovesMouseOverTree(window, 6, 6, body);
  EXPECT_EQ(armed(), 1u);
  // With nothing preselected the tree gives no path, and the time-out armed by the previous
  // movement must be gone as well.
  catframe::userMovesMouseOverTree(window, 6, 7, nullptr);
  EXPECT_EQ(armed(), 0u);
  body->Release();
}

TEST_F(IWActiveViewerFeedbackListenerTest, AnotherCommandThanSelectOrAShownDialogKeepItQuiet) {
  CATPathElement* body = catmodel::pathTo(top(), "Bracket.1", "PartBody");
  ASSERT_NE(body, nullptr);
  auto* measure = new CATCommand(nullptr, "Measure");
  measure->RequestStatusChange(CATCommandMsgRequestActivation);
  catloop::runUntilIdle();
  catframe::userMovesMouse(graphic(), 5, 5, {body});
  // The active command is looked at only when the delay ends, so here a time-out is armed and
  // executeShowInformation gives up on finding "Measure". The shown dialog below is different: it
  // prevents the arming itself.
  catloop::runFor(500);
  EXPECT_EQ(showInformationStarts(), 0);
  measure->Release();

  IWDialog* dialog = makeDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->SetVisibility(CATDlgShow);
  catframe::userMovesMouse(graphic(), 6, 5, {body});
  EXPECT_EQ(armed(), 0u);
  dialog->SetVisibility(CATDlgHide);
  // Hiding the dialog is enough: the next movement arms the time-out again without the mode being
  // switched on anew.
  catframe::userMovesMouse(graphic(), 7, 5, {body});
  catloop::runFor(500);
  EXPECT_EQ(showInformationStarts(), 1);
  body->Release();
}

TEST_F(IWActiveViewerFeedbackListenerTest, ItFollowsTheCurrentWindow) {
  CATFrmWindow* desk = catframe::openDeskWindow(window->GetEditor());
  ASSERT_NE(desk, nullptr);
  // The desk is an excluded window: it becomes the current one, so the former viewers are switched
  // off, but its own viewer is not taken.
  EXPECT_EQ(graphic()->GetFeedbackMode(), 0) << "the desk is followed by no one";
  EXPECT_EQ(desk->GetViewer()->GetFeedbackMode(), 0);
  catframe::userActivates(window);
  EXPECT_EQ(graphic()->GetFeedbackMode(), 1);
  // A window of one viewer follows the mouse whatever the switches say.
  auto* plain = new CATFrmWindow("Plain", window->GetEditor());
  // This window is not a CATFrmNavigGraphicWindow, so both viewer pointers name its single viewer
  // and activateViewersFeedback does not look at the switches.
  catframe::userActivates(plain);
  EXPECT_EQ(plain->GetViewer()->GetFeedbackMode(), 1);
  EXPECT_EQ(tree()->GetFeedbackMode(), 0);
  catframe::userCloses(plain);
  EXPECT_EQ(plain->GetViewer()->GetFeedbackMode(), 0);
  // Closing a window that is not maximized asks the application to update its display.
  EXPECT_GE(cathost::displayUpdates(), 1);
  catloop::runUntilIdle();

  settings->closeShowInformation();
  EXPECT_FALSE(IWListenerTestPeer::active());
  // Closing Show Information goes through deactivate, which also resets the delay, so no later
  // time-out can be armed with the old one.
  EXPECT_EQ(IWListenerTestPeer::delay(), -1);
  EXPECT_EQ(graphic()->GetFeedbackMode(), 0);
}

// CATIA losing the front: the dialog closes, unless its own page's developer
// tools took it; coming back with the cursor over the dialog brings it to the front.
TEST_F(IWActiveViewerFeedbackListenerTest, TheApplicationsActivationGoesToTheDialog) {
  IWDialog* dialog = makeDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->setUrl("http://pdm/summary");
  HWND main = CATApplicationFrame::GetFrame()->GetApplicationDocument()->GetWindowHandle();
  win::desktop::WindowSpec spec;
  spec.className = "Chrome_WidgetWin_1";
  spec.threadId = win::desktop::otherThreadId();
  spec.processId = 4242;  // the dialog's browser
  spec.text = "DevTools - pdm/summary";
  HWND ownTools = win::desktop::createWindow(spec);
  spec.text = "DevTools - pdm/other";
  HWND otherTools = win::desktop::createWindow(spec);
  spec.processId = 77;
  spec.text = "Mail";
  HWND mail = win::desktop::createWindow(spec);

  // The first two windows share process and class and differ only in the page their title names;
  // the third belongs to another process. Only the first may leave the dialog open.
  const struct {
    HWND window;
    bool stays;
  } cases[] = {{ownTools, true}, {otherTools, false}, {mail, false}};
  for (const auto& c : cases) {
    dialog->SetVisibility(CATDlgShow);
    catloop::runUntilIdle();
    cathost::userActivatesOtherWindow(c.window);
    EXPECT_EQ(dialog->GetVisibility() == static_cast<CATULong>(CATDlgShow), c.stays);
    // The feedback goes off in each case, whether or not the dialog stays.
    EXPECT_EQ(graphic()->GetFeedbackMode(), 0);
    catloop::runFor(100);  // a dialog left open is not checked meanwhile
    EXPECT_EQ(dialog->GetVisibility() == static_cast<CATULong>(CATDlgShow), c.stays);
    dialog->close();
    // The main window gets the front back, so the next case again starts with the application
    // losing it.
    win::desktop::setForegroundWindow(main);
  }

  dialog->SetVisibility(CATDlgShow);
  catloop::runUntilIdle();
  cathost::userActivatesOtherWindow(ownTools);
  RECT r;
  GetWindowRect(dialog->GetWindowHandle(), &r);
  // The right and bottom edges are the extreme values that applicationActivationCB still accepts
  // with its <= tests.
  win::desktop::setCursorPos(r.right, r.bottom);  // the bounds count as inside
  cathost::userActivatesApplication();
  // The mode itself was never switched off, so coming back is enough to restore the feedback.
  EXPECT_EQ(graphic()->GetFeedbackMode(), 1);
  catloop::runFor(50);
  EXPECT_EQ(GetForegroundWindow(), dialog->GetWindowHandle());
  EXPECT_EQ(dialog->GetVisibility(), static_cast<CATULong>(CATDlgShow));
}

TEST_F(IWActiveViewerFeedbackListenerTest, RemovingItLeavesNothingArmedOrSubscribed) {
  CATPathElement* body = catmodel::pathTo(top(), "Bracket.1", "PartBody");
  ASSERT_NE(body, nullptr);
  catframe::userMovesMouse(graphic(), 5, 5, {body});
  ASSERT_EQ(armed(), 1u);
  // Taken before the removal, so the check does not depend on how many other subscribers the
  // layout has. The difference of 4 is the three window events and the viewer activation.
  const int layoutCallbacks = CATFrmLayout::GetCurrentLayout()->GetCallbackManager()->GetCallbackCount();
  IWActiveViewerFeedbackListener::removeInstance();
  // The fixture's pointer would otherwise name a released object. The check below therefore looks
  // at all pending time-outs instead of calling armed().
  listener = nullptr;
  EXPECT_EQ(cathost::pendingTimeOuts().size(), 0u);
  EXPECT_EQ(CATFrmLayout::GetCurrentLayout()->GetCallbackManager()->GetCallbackCount(), layoutCallbacks - 4);
  EXPECT_EQ(graphic()->GetFeedbackMode(), 0);
  EXPECT_EQ(graphic()->GetCallbackManager()->GetCallbackCount(), 0);
  // A movement after the removal must reach nobody: a subscription left behind would call the
  // released listener here.
  catframe::userMovesMouse(graphic(), 6, 5, {body});
  body->Release();
}

}  // namespace
