// MFC, as far as the host's native windows need it: CWnd over a window of the
// in-memory desktop (WinUser.h), CView, CFrameWnd::rectDefault, CRect.
//
// A CWnd made with Create is subclassed: messages go first to its WindowProc,
// which calls the handlers below (OnSize, OnDestroy, OnMouseActivate) and passes
// everything else, and what the handlers leave to Default(), to the window
// class's own procedure. Subclassing happens right after creation, so WM_CREATE
// reaches only the class's procedure. After WM_NCDESTROY the CWnd is detached
// and PostNcDestroy runs: a CView deletes itself there.
//
// Message maps: the handlers are virtual here, so the map macros expand to
// nothing; a class declares its handlers with afx_msg as in MFC.
#pragma once

#include "LibLoaderApi.h"
#include "WinUser.h"

#define afx_msg
#define DECLARE_MESSAGE_MAP()
#define BEGIN_MESSAGE_MAP(theClass, baseClass)
#define END_MESSAGE_MAP()
#define ON_WM_SIZE()
#define ON_WM_DESTROY()
#define ON_WM_MOUSEACTIVATE()
#define DECLARE_DYNCREATE(theClass)
#define IMPLEMENT_DYNCREATE(theClass, baseClass)

// The first pane of a frame: the identifier of a frame's view.
#define AFX_IDW_PANE_FIRST 0xE900

typedef WCHAR TCHAR;
typedef LPCWSTR LPCTSTR;
typedef LPWSTR LPTSTR;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
typedef POINT* LPPOINT;

// The instance handle of the program (its windows' module).
HINSTANCE AfxGetInstanceHandle();

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }
};

class CCreateContext;

class CWnd {
 public:
  CWnd();
  // A window still attached is destroyed (without PostNcDestroy).
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // The CWnd made or attached for the window; null when there is none.
  static CWnd* FromHandlePermanent(HWND window);
  // That one, or a temporary CWnd for the window, kept (and reused) until
  // AfxDeleteTempMap runs. Null for a null handle.
  static CWnd* FromHandle(HWND window);

  // Wraps a window without subclassing it; false when one is attached already.
  BOOL Attach(HWND window);
  HWND Detach();

  // Creates the window (CreateWindowExW with the class, the title, the styles,
  // the rectangle, the parent's window and the identifier as child identifier)
  // and subclasses it. A rectangle whose left is CW_USEDEFAULT
  // (CFrameWnd::rectDefault) leaves position and size to the system.
  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                      UINT id, CCreateContext* context = nullptr);
  virtual BOOL DestroyWindow();

  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  BOOL ShowWindow(int command);
  // GetWindow(GW_CHILD) and the like, as CWnd objects (FromHandle).
  CWnd* GetWindow(UINT command) const;
  CWnd* GetParent() const;
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The window class's procedure (the one the window had before subclassing).
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  // The message being handled, passed on to DefWindowProc.
  LRESULT Default();

  afx_msg virtual void OnSize(UINT type, int cx, int cy);
  afx_msg virtual void OnDestroy();
  afx_msg virtual int OnMouseActivate(CWnd* desktopWindow, UINT hitTest, UINT message);
  // After the last message: nothing here.
  virtual void PostNcDestroy();

 private:
  friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  void subclass();
  void onNcDestroy();
  WNDPROC _super = nullptr;
  bool _subclassed = false;
  struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  Message _current{0, 0, 0};
};

// The window procedure of every subclassed CWnd.
LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Deletes the temporary CWnd objects of FromHandle.
void AfxDeleteTempMap();

class CView : public CWnd {
 protected:
  // A view lives as long as its window.
  void PostNcDestroy() override;
};

class CFrameWnd : public CWnd {
 public:
  // The "let the system choose" rectangle of new frames and views.
  static const CRect rectDefault;
};
