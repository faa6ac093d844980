// Static helpers over the host's process-document framework.
#pragma once

#include "CATListOfCATDocument.h"
#include "CATListOfCATUnicodeString.h"
#include "WinTypes.h"

class CATDocument;

class APIDMAPSInterfaces {
 public:
  APIDMAPSInterfaces();
  ~APIDMAPSInterfaces();

  // The documents of the references of a process document's products, in
  // parallel lists (storage name, document), each storage name once.
  // E_INVALIDARG for a null document, E_FAIL without process container or
  // product list.
  static HRESULT getPointedDocuments(CATDocument* document, CATListValCATUnicodeString& storageNames,
                                     CATListPtrCATDocument& documents);
};
