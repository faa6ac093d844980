// The publications of a product (answered by its reference; an instance
// answers for its reference, an instance in visualisation mode with the
// publications it last saw).
#pragma once

#include "CATBaseUnknown.h"
#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"

extern const IID IID_CATIPrdObjectPublisher;

class CATIPrdObjectPublisher : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Appends the publications' names in order; their number.
  virtual int ListPublications(CATListValCATUnicodeString& names) = 0;
  // The object a publication publishes (counted): the feature, or, for an
  // instance in visualisation mode, the geometry its cgr shows (no feature);
  // E_FAIL and null for an unknown name or a feature that is gone.
  virtual HRESULT GetDirectObject(const CATUnicodeString& name, CATBaseUnknown*& object) = 0;
};
CATDeclareHandler(CATIPrdObjectPublisher, CATBaseUnknown);
