// An automation collection: items numbered from 1, walked by an enumerator.
#pragma once

#include "CATIABase.h"

extern const IID IID_CATIACollection;

class CATIACollection : public virtual CATIABase {
  CATDeclareInterface;

 public:
  virtual HRESULT get_Count(CATLONG& count) = 0;
  // A new enumerator of the items (counted; ask it for IID_IEnumVARIANT). The
  // items come as VT_DISPATCH variants: the dispatch answers QueryInterface
  // with the item's interfaces (IID_CATIABase, IID_CATIAScene, ...), counted,
  // and VariantClear releases it.
  virtual HRESULT get__NewEnum(IUnknown*& enumerator) = 0;
};
CATDeclareHandler(CATIACollection, CATBaseUnknown);
