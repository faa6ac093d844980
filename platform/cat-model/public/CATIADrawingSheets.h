// The automation collection of a drawing's sheets.
#pragma once

#include "CATIACollection.h"

class CATIADrawingSheet;
extern const IID IID_CATIADrawingSheets;

class CATIADrawingSheets : public virtual CATIACollection {
  CATDeclareInterface;

 public:
  // A new sheet of that name at the end of the drawing (it becomes the current
  // sheet when it is the first); counted for the caller.
  virtual HRESULT Add(const CATBSTR& name, CATIADrawingSheet*& sheet) = 0;
  // By 1-based number (VT_I2, VT_I4) or name (VT_BSTR); counted.
  virtual HRESULT Item(const CATVariant& index, CATIADrawingSheet*& sheet) = 0;
};
CATDeclareHandler(CATIADrawingSheets, CATBaseUnknown);
