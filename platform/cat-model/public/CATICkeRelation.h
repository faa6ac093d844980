// A knowledge relation: what drives parameters (design tables among them). A
// part's relations are published, inside its relation sets, by its root
// product; their feature type (CATISpecObject::GetType) tells the kind
// ("DesignTable").
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATICkeRelation;

class CATICkeRelation : public virtual CATBaseUnknown {
  CATDeclareInterface;
};
CATDeclareHandler(CATICkeRelation, CATBaseUnknown);
