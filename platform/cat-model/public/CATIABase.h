// The base of every automation object: its name and its parent.
#pragma once

#include "CATAutomationTypes.h"
#include "CATBaseDispatch.h"

extern const IID IID_CATIABase;

class CATIABase : public virtual CATBaseDispatch {
  CATDeclareInterface;

 public:
  // A new BSTR the caller frees.
  virtual HRESULT get_Name(CATBSTR& name) = 0;
  // The object's parent (counted; the caller releases it), or E_FAIL and null.
  virtual HRESULT get_Parent(CATBaseDispatch*& parent) = 0;
  // A sub-object by name (counted): a product's "ScenesCollection". E_FAIL and
  // null for a name the object does not know (the default).
  virtual HRESULT GetItem(const CATBSTR& name, CATBaseDispatch*& item);
};
CATDeclareHandler(CATIABase, CATBaseUnknown);
