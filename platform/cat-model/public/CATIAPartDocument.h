// The automation view of a part document (answered by a "CATPart" document):
// the way of a script to the part, and from there to its customer factories.
#pragma once

#include "CATIADocument.h"

class CATIAPart;
extern const IID IID_CATIAPartDocument;

class CATIAPartDocument : public virtual CATIADocument {
  CATDeclareInterface;

 public:
  // The part feature's automation object (counted); E_FAIL and null when the
  // document has none.
  virtual HRESULT get_Part(CATIAPart*& part) = 0;
};
CATDeclareHandler(CATIAPartDocument, CATBaseUnknown);
