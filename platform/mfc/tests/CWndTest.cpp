/*
 * Runs CWnd and CView against the in-memory desktop, with a view that writes its sizes, its
 * destruction message and its deletion into a Record outside itself. One test lets the window's
 * end delete the view, the other lets the view's deletion end the window.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WinDesktop.h"
#include "afxwin.h"

namespace {

// Answers MA_NOACTIVATE so that a test can tell that a message came through to the class's
// procedure.
LRESULT CALLBACK noActivate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  return DefWindowProcW(window, message, wParam, lParam);
}

struct Record {
  std::vector<std::pair<int, int>> sizes;
  int destroyed = 0;
  bool deleted = false;
};

class RecordingView : public CView {
 public:
  // The Record must outlive the view, as the destructor still writes to it.
  explicit RecordingView(Record& r) : _r(r) {}
  ~RecordingView() override { _r.deleted = true; }

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy) override {
    CView::OnSize(type, cx, cy);
    _r.sizes.push_back({cx, cy});
  }
  afx_msg void OnDestroy() override {
    ++_r.destroyed;
    CView::OnDestroy();
  }

 private:
  Record& _r;
};

class CWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::desktop::reset();
    WNDCLASS wc{};
    wc.lpfnWndProc = noActivate;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = u"EdgeView";
    ASSERT_NE(RegisterClass(&wc), 0);
    win::desktop::WindowSpec s;
    s.className = "CATDlgWindows";
    s.rect = RECT{10, 20, 410, 320};
    // Attached without subclassing, so the parent's messages bypass CWnd and its destructor would
    // leave the window alone.
    parent.Attach(win::desktop::createWindow(s));
  }
  void TearDown() override {
    // Harmless after a test that has detached the parent itself: Detach then returns null.
    parent.Detach();
    AfxDeleteTempMap();
    win::desktop::reset();
  }
  CWnd parent;
};

TEST_F(CWndTest, ViewFollowsItsWindowAndDiesWithItsParent) {
  Record r;
  auto* view = new RecordingView(r);
  ASSERT_TRUE(view->Create(u"EdgeView", u"QVFrameToolbar", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                           CFrameWnd::rectDefault, &parent, AFX_IDW_PANE_FIRST));
  HWND h = view->GetSafeHwnd();
  EXPECT_EQ(CWnd::FromHandlePermanent(h), view);
  EXPECT_EQ(GetDlgCtrlID(h), AFX_IDW_PANE_FIRST);
  EXPECT_EQ(parent.GetWindow(GW_CHILD), view);
  // Unhandled messages reach the class's own procedure.
  EXPECT_EQ(view->SendMessage(WM_MOUSEACTIVATE), MA_NOACTIVATE);

  CRect rect;
  parent.GetWindowRect(&rect);
  parent.ScreenToClient(&rect);
  // The parent's (10, 20, 410, 320) on the screen becomes (0, 0, 400, 300) in its own coordinates.
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.Width(), 400);
  view->MoveWindow(&rect);
  // A single entry: the move is recorded, while nothing from the creation is, as the view was not
  // yet subclassed then.
  EXPECT_EQ(r.sizes, (std::vector<std::pair<int, int>>{{400, 300}}));

  ::DestroyWindow(parent.Detach());
  // The view has deleted itself by now, so only the Record and the saved handle are used.
  EXPECT_EQ(r.destroyed, 1);
  EXPECT_TRUE(r.deleted);  // PostNcDestroy
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST_F(CWndTest, ACWndDeletedWhileItsWindowLivesTakesTheWindowAlong) {
  Record r;
  {
    auto* view = new RecordingView(r);
    ASSERT_TRUE(view->Create(u"EdgeView", u"v", WS_CHILD, CRect(0, 0, 5, 5), &parent, 1));
    HWND h = view->m_hWnd;
    // The destructor detaches and then destroys the window, the reverse of the order in the test
    // above.
    delete view;
    EXPECT_FALSE(IsWindow(h));
  }
  EXPECT_EQ(r.destroyed, 0);  // detached first: no message reaches a dying object
  // A class that is not registered gives no window.
  CWnd w;
  EXPECT_FALSE(w.Create(u"Missing", u"", WS_CHILD, CRect(0, 0, 1, 1), &parent, 2));
  EXPECT_EQ(w.m_hWnd, nullptr);
}

}  // namespace
