// The analysis access of an analysis document ("CATAnalysis" documents answer it).
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATISamAccess;

class CATISamAccess : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The analysis container as the interface (CATISamAnalysisContainer; counted).
  virtual HRESULT GetSpecContainer(const IID& iid, void** container) = 0;
};
CATDeclareHandler(CATISamAccess, CATBaseUnknown);
