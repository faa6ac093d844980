// An automation collection: items numbered from 1. Enumerators come with the
// collections that scripts walk (scenes).
#pragma once

#include "CATIABase.h"

extern const IID IID_CATIACollection;

class CATIACollection : public virtual CATIABase {
  CATDeclareInterface;

 public:
  virtual HRESULT get_Count(CATLONG& count) = 0;
};
CATDeclareHandler(CATIACollection, CATBaseUnknown);
