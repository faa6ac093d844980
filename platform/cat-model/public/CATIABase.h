// The base of every automation object: its name and its parent.
#pragma once

#include "CATAutomationTypes.h"
#include "CATBaseDispatch.h"

class CATIAApplication;
extern const IID IID_CATIABase;

class CATIABase : public virtual CATBaseDispatch {
  CATDeclareInterface;

 public:
  // The host's application object (counted; the caller releases it), the same
  // for every automation object; E_FAIL and null while the host has none.
  virtual HRESULT get_Application(CATIAApplication*& application);
  // A new BSTR the caller frees.
  virtual HRESULT get_Name(CATBSTR& name) = 0;
  // Renames the object; E_NOTIMPL where a script may not rename it (the default).
  virtual HRESULT put_Name(const CATBSTR& name);
  // The object's parent (counted; the caller releases it), or E_FAIL and null.
  virtual HRESULT get_Parent(CATBaseDispatch*& parent) = 0;
  // A sub-object by name (counted): a product's "ScenesCollection". E_FAIL and
  // null for a name the object does not know (the default).
  virtual HRESULT GetItem(const CATBSTR& name, CATBaseDispatch*& item);
};
CATDeclareHandler(CATIABase, CATBaseUnknown);

// The host tells the automation objects where its application object is (the
// frame does when the host is built); null: no application object.
typedef HRESULT (*CATAutomationApplicationGetter)(CATIAApplication*& application);
void CATSetAutomationApplication(CATAutomationApplicationGetter getter);
