// The host's Dialog framework: the root of every dialog object (windows,
// documents, frames, controls). There are no real widgets: each dialog owns a
// native window of the in-memory desktop (WinDesktop.h), whose handle, class
// name (the dialog's class) and rectangle are the dialog's. Windows (documents,
// boxes, dialog boxes) are top-level native windows, hidden until shown; every
// other dialog is a child window of its father's window, shown at first.
//
// A dialog is a command (CATCommand.h): its father dialog is also its father
// command at first (SetFather changes the command side only), so the
// notifications of a dialog climb the dialog tree. A dialog deletes its
// children when it is deleted; RequestDelayedDestruction deletes it from the
// event loop.
//
// Layout: a dialog lays out its children inside its own rectangle.
// - A child attached to sides of its father (SetAttachment, Attach4Sides)
//   follows them: attached on the left and the right it takes the father's
//   width, on one side only it keeps its own width against that side; the
//   same vertically.
// - Otherwise a child with grid constraints sits in the father's grid. A row's
//   height is the largest height asked (SetRectDimensionsEx) by the shown
//   children that lie in that row alone; the height the rows leave is shared
//   equally by the resizable rows (SetGridRowResizable), the last one taking
//   the remainder. Columns alike. In its cell a child fills the width when it
//   is justified left and right (and not CATGRID_CST_WIDTH), else keeps its own
//   width on the justified side (the left by default); the same vertically with
//   top, bottom and CATGRID_CST_HEIGHT.
// - Any other child keeps the rectangle it was given.
// Hidden children take no part in it. The layout is redone at once whenever
// the father's size, a child's asked size, an attachment, a grid constraint, a
// resizable flag or a visibility changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CATBaseUnknown.h"
#include "CATCommand.h"
#include "CATString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

typedef uint64_t CATDlgStyle;
typedef uint32_t CATULong;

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

// Visibility.
#define CATDlgShow 2
#define CATDlgHide 4

// Sensitivity.
#define CATDlgDisable 0
#define CATDlgEnable 1

// Grid justification of a child in its cell.
#define CATGRID_LEFT 0x02
#define CATGRID_RIGHT 0x04
#define CATGRID_TOP 0x08
#define CATGRID_BOTTOM 0x10
#define CATGRID_4SIDES (CATGRID_LEFT | CATGRID_RIGHT | CATGRID_TOP | CATGRID_BOTTOM)
#define CATGRID_CST_WIDTH 0x20
#define CATGRID_CST_HEIGHT 0x40

// Sides a child is attached to.
#define CATDlgAttachLeft 0x1
#define CATDlgAttachRight 0x2
#define CATDlgAttachTop 0x4
#define CATDlgAttachBottom 0x8
#define CATDlgAttach4Sides 0xF

struct CATDlgGridConstraints {
  int row;
  int column;
  int rows;     // rows spanned
  int columns;  // columns spanned
  CATULong justification;
};

class CATDialog : public CATCommand {
  CATDeclareClass;

 public:
  CATDialog(CATDialog* father, const CATString& name, CATDlgStyle style = 0);
  // Deletes the children first, then destroys the native window.
  ~CATDialog() override;
  CATDialog(const CATDialog&) = delete;
  CATDialog& operator=(const CATDialog&) = delete;

  // The father dialog (the father command may differ, see SetFather).
  CATDialog* GetFather() const { return _father; }
  CATDlgStyle GetStyle() const { return _style; }
  const std::vector<CATDialog*>& GetChildren() const { return _children; }

  // The native window; null once the desktop has forgotten it.
  HWND GetWindowHandle() const;

  // The extended rectangle calls. Flag 1: screen coordinates; flag 0:
  // coordinates relative to the father's window (the same for a window that
  // has no father). The rectangle set is also the size the dialog asks for in
  // its father's layout; a dialog the layout places gets its place from it.
  void GetRectDimensionsEx(DRECT* rect, int flag) const;
  void SetRectDimensionsEx(const DRECT& rect, int flag);
  void SetRectPositionEx(const DPOS& position, int flag);

  // Repaints the dialog at once.
  void Refresh();

  // The resource file of the dialog's class level at the index (0: the class
  // itself, each further index one base up): a subclass answers its own name
  // at 0 and its base's answer for index - 1. "CATDialog" at 0 here, empty
  // beyond.
  virtual CATString GetResourceFilename(int index);

  // CATDlgShow or CATDlgHide. Shown: the native window is visible when its
  // fathers are.
  void SetVisibility(CATULong visibility);
  CATULong GetVisibility() const { return _visible ? CATDlgShow : CATDlgHide; }

  // The visibility notification (the dialog's own object): sent by the dialog
  // to itself (it climbs the fathers, CATCommand.h) from the event loop, once
  // after each change of the dialog's own visibility. Nothing is sent before
  // it has been asked for: no one can listen to it before.
  CATNotification* GetVisibilityNotification();

  // CATDlgEnable (the user can act on the dialog, the default) or
  // CATDlgDisable. The program's own calls work whatever it is.
  void SetSensitivity(CATULong sensitivity);
  CATULong GetSensitivity() const { return _sensitive ? CATDlgEnable : CATDlgDisable; }

  // The title shown with the dialog. Until one is set, the text of the key
  // "<name>.Title" ("Title" for the window itself) in the catalogue named by
  // the first resource file (GetResourceFilename(0)) of the window the dialog
  // belongs to; empty without one.
  void SetTitle(const CATUnicodeString& title);
  CATUnicodeString GetTitle() const;

  // ---- Layout of this dialog's children ----
  void SetGridRowResizable(int row, int resizable = 1);
  void SetGridColumnResizable(int column, int resizable = 1);
  int IsGridRowResizable(int row) const;
  int IsGridColumnResizable(int column) const;
  // Attachments of a child (of this dialog) to this dialog's sides; 0 detaches.
  void SetAttachment(CATDialog* child, int sides);
  void Attach4Sides(CATDialog* child) { SetAttachment(child, CATDlgAttach4Sides); }
  void ResetAttachment(CATDialog* child) { SetAttachment(child, 0); }
  int GetAttachment(const CATDialog* child) const;

  // ---- This dialog in its father's grid ----
  void SetGridConstraints(int row, int column, int rows, int columns, CATULong justification);
  void SetGridConstraints(const CATDlgGridConstraints& constraints);
  // All zero when none were set.
  CATDlgGridConstraints GetGridConstraints() const;
  bool HasGridConstraints() const { return _gridded; }

 protected:
  // windowClass: the class name of the native window; topLevel: a window owned
  // by the father's window (or free when there is no father), hidden at first.
  CATDialog(CATDialog* father, const CATString& name, CATDlgStyle style, const char* windowClass,
            bool topLevel);

  // The native window's size changed (by the layout or a rectangle call).
  virtual void OnSizeChanged() {}

 private:
  void init(const char* windowClass, bool topLevel);
  // The screen origin of what flag 0 is relative to.
  POINT originFor(int flag) const;
  bool placedByFather() const;
  // Moves the native window (relative to its parent window); tells the size change.
  void place(int x, int y, int dx, int dy);
  void layOut();

  CATDialog* _father;
  CATDlgStyle _style;
  HWND _window = nullptr;
  std::vector<CATDialog*> _children;
  bool _visible = true;
  bool _sensitive = true;
  bool _titled = false;
  CATUnicodeString _title;
  DRECT _asked{0, 0, 0, 0};  // relative to the father's window
  int _attachment = 0;       // sides of the father this dialog is attached to
  bool _gridded = false;
  CATDlgGridConstraints _grid{0, 0, 0, 0, 0};
  std::vector<int> _resizableRows, _resizableColumns;
  bool _layingOut = false;
  CATNotification* _visibility = nullptr;  // owned; made when asked for
  std::shared_ptr<bool> _here;             // false once the dialog is going
};
