// A material of the catalog of materials. Its name is the feature's name
// (CATISpecObject::GetName, CATIAlias::GetAlias).
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATIMaterialFeature;

class CATIMaterialFeature : public virtual CATBaseUnknown {
  CATDeclareInterface;
};
CATDeclareHandler(CATIMaterialFeature, CATBaseUnknown);
