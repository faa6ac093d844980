// The factory of an analysis's features: the links to the documents it uses
// (the analysis manager answers it).
#pragma once

#include "CATBaseUnknown.h"
#include "CATString.h"

class CATISpecObject;
extern const IID IID_CATISamAnalysisModelFactory;

class CATISamAnalysisModelFactory : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // A new link feature (counted) of the link kind ("ELFFeatureStorageLink")
  // for documents of the type ("CATAnalysisResults", ...), named after the
  // kind; it belongs to the analysis only once the document manager inserted
  // a document through it.
  virtual HRESULT CreateAnalysisLink(const CATString& type, const CATString& linkKind,
                                     CATISpecObject*& link) = 0;
};
CATDeclareHandler(CATISamAnalysisModelFactory, CATBaseUnknown);
