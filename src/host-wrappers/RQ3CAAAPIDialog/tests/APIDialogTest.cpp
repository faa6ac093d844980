/*
 * Checks the dialog helpers on a simulated desktop, where the main window's place is known and the
 * expected coordinates can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "APIDialog.h"
#include "CATApplicationFrame.h"
#include "CATHostStandIn.h"
#include "RQ3HostTest.h"
#include "WinDesktop.h"

namespace {

class APIDialogTest : public rq3test::HostTest {};

TEST_F(APIDialogTest, WindowPropertiesAreTheMainFramesMonitorAndRectangle) {
  HMONITOR monitor = reinterpret_cast<HMONITOR>(1);
  int x = 1, y = 1, w = 1, h = 1;
  EXPECT_EQ(APIDialog::getCATIAWindowProperties(monitor, x, y, w, h), E_FAIL);
  EXPECT_EQ(monitor, nullptr);
  // The OR is zero only when all four values are zero.
  EXPECT_EQ(x | y | w | h, 0);

  win::desktop::addMonitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040});
  HMONITOR second = win::desktop::addMonitor({1920, 0, 4480, 1440}, {1920, 0, 4480, 1400});
  // The window starts at x 2000, on the second monitor that spans 1920 to 4480. Its width is 3600
  // - 2000 = 1600 and its height 1000 - 100 = 900.
  cathost::HostBuilder().mainWindowRect({2000, 100, 3600, 1000}).build();
  EXPECT_EQ(APIDialog::getCATIAWindowProperties(monitor, x, y, w, h), S_OK);
  EXPECT_EQ(monitor, second);
  EXPECT_EQ(x, 2000);
  EXPECT_EQ(y, 100);
  EXPECT_EQ(w, 1600);
  EXPECT_EQ(h, 900);

  cathost::HostBuilder().withoutFrame().build();
  EXPECT_EQ(APIDialog::getCATIAWindowProperties(monitor, x, y, w, h), E_FAIL);
  EXPECT_EQ(w, 0);
}

TEST_F(APIDialogTest, RectanglesAndPositionsPassTheFlagOn) {
  cathost::HostBuilder().mainWindowRect({100, 50, 1700, 950}).build();
  CATDialog* main = CATApplicationFrame::GetFrame()->GetMainWindow();
  auto* pane = new CATDialog(main, "Pane");
  APIDialog::setRectDimensions(pane, DRECT{10, 20, 300, 200}, false);
  DRECT r{9, 9, 9, 9};
  // Placed at (10, 20) relative to a father at (100, 50), the pane reads back in screen
  // coordinates as (110, 70).
  APIDialog::getRectDimensions(pane, &r, true);
  EXPECT_EQ(r.x, 110);
  EXPECT_EQ(r.y, 70);
  EXPECT_EQ(r.dx, 300);
  // Moving to the screen origin gives (-100, -50) relative to the father.
  APIDialog::setRectPosition(pane, DPOS{0, 0}, true);
  APIDialog::getRectDimensions(pane, &r, false);
  EXPECT_EQ(r.x, -100);
  EXPECT_EQ(r.y, -50);
  EXPECT_EQ(r.dy, 200);
  // The rectangle form takes its left and top; the size stays.
  RECT at{30, 40, 999, 999};
  APIDialog::setRectPosition(pane, &at, 0);
  APIDialog::getRectDimensions(pane, &r, false);
  EXPECT_EQ(r.x, 30);
  EXPECT_EQ(r.y, 40);
  EXPECT_EQ(r.dx, 300);
  APIDialog::setRectPosition(pane, static_cast<RECT*>(nullptr), 0);
  APIDialog::setRectPosition(nullptr, &at, 1);

  // A null dialog must leave the caller's rectangle as it was, not zero it.
  DRECT untouched{9, 9, 9, 9};
  APIDialog::getRectDimensions(nullptr, &untouched, true);
  EXPECT_EQ(untouched.x, 9);
  APIDialog::getRectDimensions(pane, nullptr, true);
  APIDialog::setRectDimensions(nullptr, r, true);
  APIDialog::setRectPosition(nullptr, DPOS{1, 1}, true);
  // Confirms that the null calls above did not move the pane.
  APIDialog::getRectDimensions(pane, &r, false);
  EXPECT_EQ(r.x, 30);
}

}  // namespace
