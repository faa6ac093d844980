// Printing images through a printer into a file: "Microsoft Print to PDF"
// writes a PDF, every other printer PostScript (one page per image, DSC
// comments naming the drawing and the sheet). Every print is recorded
// (catmodel::prints).
#pragma once

#include "CATPrintImage.h"
#include "CATPrintParameters.h"
#include "CATPrinter.h"
#include "CATUnicodeString.h"

class CATPrinterDevice {
 public:
  // applicationProperties: 1 uses the application's print properties.
  CATPrinterDevice(const CATPrinter& printer, const CATUnicodeString& file, int applicationProperties = 0);

  void SetFileName(const CATUnicodeString& file) { _file = file; }
  const CATUnicodeString& GetFileName() const { return _file; }
  const CATPrinter& GetPrinter() const { return _printer; }

  // Prints the images into the device's file (replacing it). E_FAIL when
  // nothing was printed: no printer, no image, or the file cannot be written.
  HRESULT Print(const CATListPtrCATPrintImage& images, const CATPrintParameters& parameters);
  HRESULT Print(CATPrintImage* image, const CATPrintParameters& parameters);

 private:
  CATPrinter _printer;
  CATUnicodeString _file;
  [[maybe_unused]] int _applicationProperties;  // as given
};
