/*
 * Reads and sets dialog rectangles and positions, and finds the main window's monitor and
 * rectangle. The dialog helpers turn the bool flag into the host's 1 or 0 and ignore null dialogs,
 * and the RECT form of setRectPosition goes through the DPOS form to share that check.
 */
#include "APIDialog.h"

#include "CATApplicationFrame.h"
#include "RQ3CAAUtilsOSWindows.h"

APIDialog::APIDialog() {}

APIDialog::~APIDialog() {}

HRESULT APIDialog::getCATIAWindowProperties(HMONITOR& monitor, int& x, int& y, int& width, int& height) {
  // Outputs are reset first, so a failing call leaves a null monitor and zeros.
  monitor = nullptr;
  x = y = width = height = 0;
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  CATDlgDocument* document = frame ? frame->GetApplicationDocument() : nullptr;
  HWND window = document ? document->GetWindowHandle() : nullptr;
  if (!window) return E_FAIL;
  monitor = RQ3CAAUtilsOSWindows::monitorFromWindow(window);
  DRECT rect{0, 0, 0, 0};
  // Flag 1 asks for screen coordinates.
  document->GetRectDimensionsEx(&rect, 1);
  x = rect.x;
  y = rect.y;
  width = rect.dx;
  height = rect.dy;
  return S_OK;
}

void APIDialog::getRectDimensions(CATDialog* dialog, DRECT* rect, bool flag) {
  if (!dialog || !rect) return;
  *rect = DRECT{0, 0, 0, 0};
  dialog->GetRectDimensionsEx(rect, flag ? 1 : 0);
}

void APIDialog::setRectDimensions(CATDialog* dialog, const DRECT& rect, bool flag) {
  if (dialog) dialog->SetRectDimensionsEx(rect, flag ? 1 : 0);
}

void APIDialog::setRectPosition(CATDialog* dialog, const DPOS& position, bool flag) {
  if (dialog) dialog->SetRectPositionEx(position, flag ? 1 : 0);
}

void APIDialog::setRectPosition(CATDialog* dialog, RECT* rectangle, int flag) {
  if (!rectangle) return;
  // Only the corner is passed on; the rectangle's right and bottom are not used.
  setRectPosition(dialog, DPOS{static_cast<int>(rectangle->left), static_cast<int>(rectangle->top)},
                  flag != 0);
}
