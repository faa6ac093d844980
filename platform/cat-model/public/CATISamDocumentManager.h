// The documents an analysis links to (its parts and products, result and
// computation files): one linked-document feature per link, named.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATString.h"

class CATDocument;
class CATISpecObject;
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
  // Takes the links to the document out of the analysis (the analysis becomes
  // modified); E_FAIL when no link of the analysis points to it.
  virtual HRESULT RemoveDocument(CATDocument* document) = 0;
  // Links the document from the analysis through the link made by its model
  // factory (CATISamAnalysisModelFactory::CreateAnalysisLink), which the
  // analysis then holds; the type must be the link's. E_FAIL for a document
  // without a file, a link of another analysis or one inserted already.
  virtual HRESULT InsertDocument(const CATString& type, CATDocument* document, CATISpecObject* link) = 0;
};
CATDeclareHandler(CATISamDocumentManager, CATBaseUnknown);
