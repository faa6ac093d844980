// Static helpers over the host's analysis framework.
#pragma once

#include "CATListOfCATDocument.h"
#include "CATListOfCATUnicodeString.h"
#include "WinTypes.h"

class CATDocument;

class APICATAnalysisInterfaces {
 public:
  APICATAnalysisInterfaces();
  ~APICATAnalysisInterfaces();

  // The loaded documents an analysis document links to, in parallel lists
  // (storage name, name of the linked-document feature, document), each
  // storage name once; links whose document cannot be had are skipped.
  // E_INVALIDARG for a null document, E_FAIL when the analysis navigation fails.
  static HRESULT getPointedDocuments(CATDocument* document, CATListValCATUnicodeString& storageNames,
                                     CATListValCATUnicodeString& names, CATListPtrCATDocument& documents);
};
