// Drafting properties of a sheet.
#pragma once

#include "CATBaseUnknown.h"
#include "CATBoolean.h"

extern const IID IID_CATIDftSheet;

class CATIDftSheet : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // TRUE for a sheet that holds reusable details.
  virtual CATBoolean IsDetail() = 0;
};
CATDeclareHandler(CATIDftSheet, CATBaseUnknown);
