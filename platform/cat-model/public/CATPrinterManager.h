// The host's printers (the stand-in's are installed by a test:
// catmodel::installPrinter). A print session runs between Begin and End.
#pragma once

#include "CATPrinter.h"
#include "WinTypes.h"

class CATPrinterManager {
 public:
  static void Begin();
  static void End();
  static int GetPrinterCount();
  // 0-based index in the host's order; E_FAIL (and no printer) outside it.
  static HRESULT GetPrinter(int index, CATPrinter& printer);
};
