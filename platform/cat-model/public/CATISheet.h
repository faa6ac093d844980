// A sheet of a drawing: its views in order. Its name is its alias (CATIAlias);
// it also answers CATIDftSheet, CATIDftSheetFormat (when it has a format) and
// CATIPrintableDrafting.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListValCATBaseUnknown_var.h"

class CATISheet;
extern const IID IID_CATISheet;
CATDeclareHandler(CATISheet, CATBaseUnknown);

class CATISheet : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // A new list (the caller deletes it) of the views (CATIView).
  virtual CATListValCATBaseUnknown_var* GetViewList() = 0;
};
