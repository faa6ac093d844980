// The host's search language (component "CATIniSearchServicesComponent").
//
// A query is one criterion or several joined with " +" (any of them matches),
// in parentheses or not; an empty criterion between two joints, or after the
// last, stands for nothing. A criterion is a prefix and a value: the stand-in
// knows "CATProductSearch.Product.PartNumber=", "CATProductSearch.Product.
// DefaultRepSource=" (the file of the product's default representation) and
// "CATKnowledgeSearch.DesignTableType.Name=". In a value "*" matches any text,
// letter case and the two path separators "\" and "/" do not count, and a
// character after a quote "'" stands for itself: CorrectString puts one before
// each character of the language ("'", "+", "(", ")", "*") so that any text can
// be a value.
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

class CATIIniSearchCriterion;
extern const IID IID_CATIIniSearchServices;

class CATIIniSearchServices : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The text made usable as a value.
  virtual HRESULT CorrectString(const CATUnicodeString& text, CATUnicodeString& corrected) = 0;
  // The criterion of a query (counted); E_FAIL and null for a query the
  // language does not read (an unknown prefix, unbalanced parentheses, no criterion).
  virtual HRESULT DecodeStringToCriterion(const CATUnicodeString& query, CATIIniSearchCriterion*& criterion,
                                          int options = 0) = 0;
};
CATDeclareHandler(CATIIniSearchServices, CATBaseUnknown);
