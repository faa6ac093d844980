// A body of a part (a tool of the part's geometry).
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATIMechanicalTool;

class CATIMechanicalTool : public virtual CATBaseUnknown {
  CATDeclareInterface;
};
CATDeclareHandler(CATIMechanicalTool, CATBaseUnknown);
