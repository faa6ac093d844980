// The worker of the display of the PDM item's properties: the lookup run
// (RQ3CAACmdShowInCorvaneLookup.h) with the request "DisplayPropertiesInLoaderFromCATIACommand".
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdShowInCorvaneLookup.h"
#include "WinTypes.h"

class RQ3CAACmdDisplayPropertiesFactory : public RQ3CAACmdShowInCorvaneLookup {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdDisplayPropertiesFactory::"

  RQ3CAACmdDisplayPropertiesFactory();
  ~RQ3CAACmdDisplayPropertiesFactory();

  HRESULT startDisplayPropertiesProcess(long lock);
};
