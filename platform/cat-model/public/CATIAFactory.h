// The base of the automation factories that a part hands to scripts by name
// (CATIAPart::GetCustomerFactory): an automation object of its own kind.
#pragma once

#include "CATIABase.h"

extern const IID IID_CATIAFactory;

class CATIAFactory : public virtual CATIABase {
  CATDeclareInterface;
};
CATDeclareHandler(CATIAFactory, CATBaseUnknown);
