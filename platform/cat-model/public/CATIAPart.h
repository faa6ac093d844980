// The automation view of a part feature; its parent is the part's document.
#pragma once

#include "CATIABase.h"

class CATIAFactory;
extern const IID IID_CATIAPart;

class CATIAPart : public virtual CATIABase {
  CATDeclareInterface;

 public:
  // The factory registered under that alias (CATDictionaryAddAlias) whose
  // implementation extends the part feature's late type ("MechanicalPart"):
  // the extension the dictionary makes, once per part, counted for the caller.
  // E_FAIL and null for an unknown alias or a part that has no such extension.
  virtual HRESULT GetCustomerFactory(const CATBSTR& alias, CATIAFactory*& factory) = 0;
};
CATDeclareHandler(CATIAPart, CATBaseUnknown);
