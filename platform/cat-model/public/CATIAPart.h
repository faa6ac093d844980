// The automation view of a part feature; its parent is the part's document.
#pragma once

#include "CATIABase.h"

extern const IID IID_CATIAPart;

class CATIAPart : public virtual CATIABase {
  CATDeclareInterface;
};
CATDeclareHandler(CATIAPart, CATBaseUnknown);
