// The container of an analysis document's specification.
#pragma once

#include "CATBaseUnknown.h"

class CATISamAnalysisManager;
extern const IID IID_CATISamAnalysisContainer;

class CATISamAnalysisContainer : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Counted.
  virtual HRESULT GetAnalysisManager(CATISamAnalysisManager*& manager) = 0;
};
CATDeclareHandler(CATISamAnalysisContainer, CATBaseUnknown);
