// The documents an analysis links to (its parts and products, result and
// computation files): one linked-document feature per link, named.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListValCATBaseUnknown_var.h"

class CATDocument;
extern const IID IID_CATISamDocumentManager;

class CATISamDocumentManager : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // A new list (the caller deletes it) of the linked-document features
  // (CATISpecObject), in the analysis's order.
  virtual HRESULT GetDocumentList(CATListValCATBaseUnknown_var*& linked) = 0;
  // The loaded document of a linked-document feature; E_FAIL and null when it
  // is not loaded (a missing file) or the object is no link of this analysis.
  virtual HRESULT GetDocument(CATBaseUnknown* linked, CATDocument*& document) = 0;
};
CATDeclareHandler(CATISamDocumentManager, CATBaseUnknown);
