// A feature of a document's specification: the part feature, bodies, features
// of applicative containers, parameters, design tables, products. Typed
// attributes are read and written through CATISpecAttrAccess.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListOfValues.h"
#include "CATUnicodeString.h"

class CATIContainer;
class CATISpecAttrKey;
class CATISpecObject;
extern const IID IID_CATISpecObject;
CATDeclareHandler(CATISpecObject, CATBaseUnknown);
class CATListValCATISpecObject_var;

class CATISpecObject : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual CATUnicodeString GetName() = 0;
  // The feature's type name ("MechanicalPart", "DesignTable", "ASMPRODUCT",
  // "CATCompPly", ...): its late type.
  virtual CATUnicodeString GetType() = 0;
  // The type the feature's type derives from; empty for a type of its own.
  virtual CATUnicodeString GetSuperType() { return CATUnicodeString(); }
  // Brings the feature up to date within a domain (null: no domain); 0 on
  // success. May throw the host's CATError.
  virtual int Update(CATISpecObject* domain = nullptr) = 0;
  // 1 when the feature needs no update.
  virtual int IsUpToDate() = 0;
  // The feature this one is a component of (counted); null for a feature of
  // its own.
  virtual CATISpecObject* GetFather() = 0;
  // The feature at the top of the feature's tree (counted): for a feature of a
  // part's root container (a body, a feature of a body) the part feature;
  // else the last father up (the feature itself when it has none).
  virtual CATISpecObject* GetRootFather() {
    CATISpecObject* top = this;
    top->AddRef();
    while (CATISpecObject* father = top->GetFather()) {
      top->Release();
      top = father;
    }
    return top;
  }
  // A new list (the caller deletes it) of the feature's component features, in
  // their order; null when the feature has none.
  virtual CATListValCATISpecObject_var* GetComponents() = 0;
  // The object the feature stands for (counted): for a link manager of another
  // document ("CATSpecXMan") the object that carries its link; null for the
  // other features.
  virtual CATISpecObject* GetResult() = 0;
  // Adds an attribute of the kind (CATISpecAttrAccess.h; a list: the kind of its
  // elements, tk_string, tk_double, tk_integer or tk_specobject) without a value
  // and gives its key (counted); an attribute of that name already there keeps
  // its value. Null for an object without attributes or once detached.
  virtual CATISpecAttrKey* AddAttribute(const CATUnicodeString& name, int kind, int elementKind = 0) = 0;
  // The container the feature lives in (counted); null for an object of no container.
  virtual CATIContainer* GetFeatContainer() = 0;
  // When the feature was last built: seconds since 1970 (UTC); 0 when unknown.
  virtual int GetTimeStamp() = 0;
};

CATLISTV_DECLARE_VAR(CATISpecObject);
