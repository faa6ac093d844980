// What a sheet gives to print itself.
#pragma once

#include "CATBaseUnknown.h"

class CATPrintImage;
extern const IID IID_CATIPrintableDrafting;

class CATIPrintableDrafting : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // A new print image of the sheet (counted: the caller releases it).
  virtual HRESULT GetPrintImage(CATPrintImage*& image) = 0;
};
CATDeclareHandler(CATIPrintableDrafting, CATBaseUnknown);
