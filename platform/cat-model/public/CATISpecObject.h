// A feature of a document's specification: the part feature, parameters, design
// tables, products. Typed attributes come with the feature modeler.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListOfValues.h"
#include "CATUnicodeString.h"

class CATISpecObject;
extern const IID IID_CATISpecObject;
CATDeclareHandler(CATISpecObject, CATBaseUnknown);

class CATISpecObject : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual CATUnicodeString GetName() = 0;
  // The feature's type name ("MechanicalPart", "DesignTable", "ASMPRODUCT", ...).
  virtual CATUnicodeString GetType() = 0;
  // Brings the feature up to date within a domain (null: no domain); 0 on
  // success. May throw the host's CATError.
  virtual int Update(CATISpecObject* domain = nullptr) = 0;
};

CATLISTV_DECLARE_VAR(CATISpecObject);
