// The worker of the impact analysis of the PDM item: the lookup run
// (RQ3CAACmdShowInCorvaneLookup.h) with the request "ImpactAnalysisFromCATIACommand".
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdShowInCorvaneLookup.h"
#include "WinTypes.h"

class RQ3CAACmdImpactAnalysisFactory : public RQ3CAACmdShowInCorvaneLookup {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdImpactAnalysisFactory::"

  RQ3CAACmdImpactAnalysisFactory();
  ~RQ3CAACmdImpactAnalysisFactory();

  HRESULT startImpactAnalysisProcess(long lock);
};
