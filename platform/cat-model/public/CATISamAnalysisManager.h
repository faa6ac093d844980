// The root feature of an analysis.
#pragma once

#include "CATBaseUnknown.h"

class CATISamDocumentManager;
extern const IID IID_CATISamAnalysisManager;

class CATISamAnalysisManager : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The manager of the documents the analysis links to (counted).
  virtual HRESULT GetDocumentManager(CATISamDocumentManager*& manager) = 0;
};
CATDeclareHandler(CATISamAnalysisManager, CATBaseUnknown);
