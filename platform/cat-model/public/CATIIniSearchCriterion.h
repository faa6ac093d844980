// A search criterion decoded from a query text (CATIIniSearchServices).
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

extern const IID IID_CATIIniSearchCriterion;

class CATIIniSearchCriterion : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The query as the engine runs it: each criterion's attribute and value
  // (escapes undone), joined with " OR ".
  virtual HRESULT GetTransFormatQuery(CATUnicodeString& query) = 0;
};
CATDeclareHandler(CATIIniSearchCriterion, CATBaseUnknown);
