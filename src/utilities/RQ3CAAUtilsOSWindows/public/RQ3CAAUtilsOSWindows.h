// The Windows calls the add-in makes on host windows: the handles of the
// host's main frame and of its power-input field, the monitor and its DPI,
// plain message boxes, bringing a window to the foreground, and showing,
// hiding, repainting and re-parenting windows.
#pragma once

#include "CATUnicodeString.h"
#include "WinTypes.h"

class RQ3CAAUtilsOSWindows {
 public:
  // The main frame's window (the application document's); E_FAIL and a null
  // handle when any step gives nothing.
  static HRESULT getApplicationHandle(HWND& out);
  // The power-input field: the first child of the status bar whose class name
  // is exactly "Edit"; E_FAIL and a null handle when there is none.
  static HRESULT getPowerInputHandle(HWND& out);
  // The effective DPI of the monitor showing the main frame. Both outputs are
  // 96 when it cannot be read (E_FAIL; "Shcore.dll" is loaded once, the first
  // time a monitor is found, and never again, whether the load worked or not).
  static HRESULT getDpi(unsigned* dpiX, unsigned* dpiY);
  // Null for a null window or one on no monitor.
  static HMONITOR monitorFromWindow(HWND window);
  // All zero for a null window or one on no monitor.
  static RECT monitorWorkAreaFromWindow(HWND window);
  // type: the MB_ flags. 1 OK, 2 Cancel, 3 Yes, 4 No, 0 for any other answer.
  static int showMessageBox(HWND owner, const CATUnicodeString& text, const CATUnicodeString& caption,
                            unsigned type);
  // Brings the window's top-level ancestor to the foreground.
  static HRESULT toFront(HWND window);
  // Restores the top-level ancestor of a minimised window; E_FAIL for a null
  // window, a missing ancestor or a maximised one (left maximised), and when
  // the window was hidden before.
  static HRESULT restoreWindow(HWND window);
  // E_FAIL for a null window or one already hidden.
  static HRESULT hideWindow(HWND window);
  static HRESULT updateWindow(HWND window);
  // Moves the ancestor of child that sits directly under parent to target.
  static HRESULT replaceParent(HWND child, HWND parent, HWND target);

  static const CATUnicodeString _CteCLASS_NAME;

 private:
  friend struct RQ3CAAUtilsOSWindowsTestPeer;

  static HMODULE _p_shcore_module;
  static bool _shcore_module_initialized;
};
