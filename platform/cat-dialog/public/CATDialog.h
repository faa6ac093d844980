// The host's Dialog framework: the root of every dialog object (windows,
// documents, frames, controls). There are no real widgets: each dialog owns a
// native window of the in-memory desktop (WinDesktop.h), whose handle, class
// name (the dialog's class) and rectangle are the dialog's. Windows (documents,
// boxes, dialog boxes) are top-level native windows, hidden until shown; every
// other dialog is a child window of its father's window.
#pragma once

#include <cstdint>
#include <vector>

#include "CATBaseUnknown.h"
#include "CATString.h"
#include "WinTypes.h"

typedef uint32_t CATDlgStyle;

// A rectangle in pixels: origin and size.
struct DRECT {
  int x;
  int y;
  int dx;
  int dy;
};

struct DPOS {
  int x;
  int y;
};

class CATDialog : public CATBaseUnknown {
  CATDeclareClass;

 public:
  CATDialog(CATDialog* father, const CATString& name, CATDlgStyle style = 0);
  // Deletes the children first, then destroys the native window.
  ~CATDialog() override;
  CATDialog(const CATDialog&) = delete;
  CATDialog& operator=(const CATDialog&) = delete;

  CATDialog* GetFather() const { return _father; }
  const CATString& GetName() const { return _name; }
  CATDlgStyle GetStyle() const { return _style; }
  const std::vector<CATDialog*>& GetChildren() const { return _children; }

  // The native window; null once the desktop has forgotten it.
  HWND GetWindowHandle() const;

  // The extended rectangle calls. Flag 1: screen coordinates; flag 0:
  // coordinates relative to the father's window (the same for a window that
  // has no father).
  void GetRectDimensionsEx(DRECT* rect, int flag) const;
  void SetRectDimensionsEx(const DRECT& rect, int flag);
  void SetRectPositionEx(const DPOS& position, int flag);

  // Repaints the dialog at once.
  void Refresh();

 protected:
  // windowClass: the class name of the native window; topLevel: a window owned
  // by the father's window (or free when there is no father), hidden at first.
  CATDialog(CATDialog* father, const CATString& name, CATDlgStyle style, const char* windowClass,
            bool topLevel);

 private:
  void init(const char* windowClass, bool topLevel);
  // The screen origin of what flag 0 is relative to.
  POINT originFor(int flag) const;

  CATDialog* _father;
  CATString _name;
  CATDlgStyle _style;
  HWND _window = nullptr;
  std::vector<CATDialog*> _children;
};
