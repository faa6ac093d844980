// The root of the host's automation interfaces: an object a script can hold.
#pragma once

#include "CATBaseUnknown.h"

class CATBaseDispatch : public virtual CATBaseUnknown {
  CATDeclareInterface;
};
CATDeclareHandler(CATBaseDispatch, CATBaseUnknown);
