// Static helpers over the host's Dialog framework: the main frame's monitor
// and rectangle, a dialog's rectangle and position.
#pragma once

#include "CATDialog.h"
#include "WinTypes.h"

class APIDialog {
 public:
  APIDialog();
  ~APIDialog();

  // The monitor showing the host's main frame and the frame's screen
  // rectangle; all zero or null and E_FAIL when there is no frame or no
  // application window.
  static HRESULT getCATIAWindowProperties(HMONITOR& monitor, int& x, int& y, int& width, int& height);
  // Zeroes the rectangle and fills it with the dialog's (flag: screen
  // coordinates when true, relative to the dialog's father when false);
  // nothing for a null dialog or rectangle.
  static void getRectDimensions(CATDialog* dialog, DRECT* rect, bool flag);
  // Nothing for a null dialog.
  static void setRectDimensions(CATDialog* dialog, const DRECT& rect, bool flag);
  static void setRectPosition(CATDialog* dialog, const DPOS& position, bool flag);
  // At the rectangle's left and top; nothing for a null dialog or rectangle.
  static void setRectPosition(CATDialog* dialog, RECT* rectangle, int flag);
};
