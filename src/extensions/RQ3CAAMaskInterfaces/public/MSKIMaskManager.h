// The mask manager of the CATIA session: the one entry through which the rest
// of the system reads, sets and removes a product's mask. Asked of the host
// session (GetPtrSession), which answers through a code extension.
//
// Each operation takes any interface pointer of the product's feature (callers
// pass its CATISpecObject) and forwards to the product's MSKIProductMask. E_FAIL
// for a null product; the failing query's code when the product has no mask
// interface; otherwise the product's answer.
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_MSKIMaskManager;

class MSKIMaskManager : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual HRESULT setMask(CATBaseUnknown* product, int value) = 0;
  // value is 0 first, and stays 0 for a product without mask.
  virtual HRESULT getMask(CATBaseUnknown* product, int* value) = 0;
  virtual HRESULT removeAllMasks(CATBaseUnknown* product) = 0;
};
CATDeclareHandler(MSKIMaskManager, CATBaseUnknown);
