// The layout of the host's application frame: its document windows and the
// current one. One layout exists while the host has a frame.
//
// Making a window current shows it, tells WINDOW_DEACTIVATED (of the window
// that was current) then WINDOW_ACTIVATED on the layout's callback manager
// (CATFrmWindow.h), and makes the window's editor the current editor, so that
// the frame shows the workshop of that editor's UI-active object.
#pragma once

#include <vector>

#include "CATCommand.h"
#include "CATListOfCATFrmWindow.h"

class CATFrmWindow;
class CATFrmEditor;

class CATFrmLayout : public CATCommand {
  CATDeclareClass;

 public:
  // The layout of the running host's frame; null without a host or frame.
  static CATFrmLayout* GetCurrentLayout();

  // The windows in the order they were made. The host knows no window
  // outside this list: every flag gives the same list.
  CATListPtrCATFrmWindow GetWindowList(int flag = 0) const;
  // Null when there is no window.
  CATFrmWindow* GetCurrentWindow() const { return _current; }
  // Nothing for a window that is not in the list.
  void SetCurrentWindow(CATFrmWindow* window);

  ~CATFrmLayout() override;

 private:
  friend struct CATFrameAccess;
  CATFrmLayout();
  void add(CATFrmWindow* window);
  void remove(CATFrmWindow* window);
  // The window of the editor that was current last (else its first window); null when none.
  CATFrmWindow* lastActiveOf(CATFrmEditor* editor) const;

  std::vector<CATFrmWindow*> _windows;     // creation order
  std::vector<CATFrmWindow*> _activation;  // least recently active first
  CATFrmWindow* _current = nullptr;
};
