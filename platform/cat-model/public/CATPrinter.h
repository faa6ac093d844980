// A printer of the operating system, as the host's printer manager lists it
// (CATPrinterManager). A value; the default object is no printer.
#pragma once

#include <memory>

#include "CATPrintForm.h"
#include "CATUnicodeString.h"

namespace catmodel {
namespace impl {
struct PrinterData;
}  // namespace impl
}  // namespace catmodel

class CATPrinter {
 public:
  CATPrinter() = default;

  // False for the default object.
  bool IsValid() const { return _d != nullptr; }
  // "Microsoft Print to PDF", "PDFCreator", ...; empty for no printer.
  CATUnicodeString GetDeviceName() const;
  // The printer's forms, in its order (appended); E_FAIL for no printer.
  HRESULT GetForms(CATListValCATPrintForm& forms) const;
  // The form the printer uses unless told otherwise; E_FAIL for no printer.
  HRESULT GetDefaultForm(CATPrintForm& form) const;

 private:
  friend struct catmodel::impl::PrinterData;
  std::shared_ptr<const catmodel::impl::PrinterData> _d;
};
