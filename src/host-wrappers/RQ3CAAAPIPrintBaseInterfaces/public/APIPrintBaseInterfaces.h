// Static helpers over the host's print framework: a printer by device name and
// the printer's paper form for a drawing format.
#pragma once

#include "CATPrintForm.h"
#include "CATPrinter.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class APIPrintBaseInterfaces {
 public:
  APIPrintBaseInterfaces();
  ~APIPrintBaseInterfaces();

  // The first printer of the host's printer manager whose device name is
  // exactly device; E_FAIL with the default (no) printer when none is.
  static HRESULT getPrinter(const CATUnicodeString& device, CATPrinter& printer);
  // The printer's form for a drawing format ("A3 ISO", "C ANSI", ...),
  // translated into the form names of "Microsoft Print to PDF" and
  // "PDFCreator"; the printer's default form when it has no form of that name.
  // Returns 0.
  static HRESULT getPrintForm(const CATUnicodeString& format, const CATPrinter& printer, CATPrintForm& form);
};
