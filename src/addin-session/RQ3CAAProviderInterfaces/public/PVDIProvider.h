// The mark of the object that installs the system's providers in a product
// document (PVDEInitApplicativeContainer): no operations of its own.
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_PVDIProvider;

class PVDIProvider : public virtual CATBaseUnknown {
  CATDeclareInterface;
};
CATDeclareHandler(PVDIProvider, CATBaseUnknown);
