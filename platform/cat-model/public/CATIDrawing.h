// The root of a drawing: its sheets in the drawing's (tree) order and its
// current sheet.
#pragma once

#include "CATBaseUnknown.h"
#include "CATISheet.h"
#include "CATListValCATBaseUnknown_var.h"

extern const IID IID_CATIDrawing;

class CATIDrawing : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // A new list (the caller deletes it) of the sheets.
  virtual CATListValCATBaseUnknown_var* GetSheetList() = 0;
  // NULL_var for a drawing without sheets.
  virtual CATISheet_var GetCurrentSheet() = 0;
  // E_FAIL for a sheet of another drawing; the document becomes modified.
  virtual HRESULT SetCurrentSheet(const CATISheet_var& sheet) = 0;
};
CATDeclareHandler(CATIDrawing, CATBaseUnknown);
