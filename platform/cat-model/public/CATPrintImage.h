// An image to print: one sheet of a drawing as its printable interface gives
// it (CATIPrintableDrafting). Counted.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListOfValues.h"
#include "CATUnicodeString.h"

class CATPrintImage : public CATBaseUnknown {
  CATDeclareClass;

 public:
  CATPrintImage(const CATUnicodeString& document, const CATUnicodeString& sheet,
                const CATUnicodeString& format, int orientation);
  ~CATPrintImage() override;

  // The storage name of the drawing and the sheet's name when the image was made.
  const CATUnicodeString& GetDocumentName() const { return _document; }
  const CATUnicodeString& GetSheetName() const { return _sheet; }
  const CATUnicodeString& GetFormatName() const { return _format; }
  int GetOrientation() const { return _orientation; }

 private:
  CATUnicodeString _document, _sheet, _format;
  int _orientation;
};

CATLISTP_DECLARE(CATPrintImage);
