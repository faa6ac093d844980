// The electrical attributes of a product of the host's electrical framework
// (harness, bundle segment, wire, ...). Answered only by products whose
// reference has electrical attributes.
#pragma once

#include "CATBaseUnknown.h"
#include "CATICkeParm.h"
#include "CATListOfCATUnicodeString.h"

extern const IID IID_CATIElecAttrAccess;

class CATIElecAttrAccess : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Appends the attribute names, in the host's order ("Elec_Length", ...).
  virtual HRESULT ListAttributeNames(CATListValCATUnicodeString& names) = 0;
  // The knowledge value of the attribute; E_FAIL and NULL_var when the
  // attribute has none (it is then a specification attribute of the product,
  // CATISpecAttrAccess).
  virtual HRESULT GetValue(const CATUnicodeString& name, CATICkeParm_var& value) = 0;
};
CATDeclareHandler(CATIElecAttrAccess, CATBaseUnknown);
