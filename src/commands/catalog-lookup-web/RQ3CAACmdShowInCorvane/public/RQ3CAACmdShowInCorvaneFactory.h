// The worker of the show in the PDM client: the lookup run
// (RQ3CAACmdShowInCorvaneLookup.h) with the request "ShowInCorvaneCommand",
// the web-client window opened first when the hosted web client is the PDM
// client (when it does not open, error 5301 "startQuillView is failed" and
// nothing is sent).
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdShowInCorvaneLookup.h"
#include "WinTypes.h"

class RQ3CAACmdShowInCorvaneFactory : public RQ3CAACmdShowInCorvaneLookup {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdShowInCorvaneFactory::"

  RQ3CAACmdShowInCorvaneFactory();
  ~RQ3CAACmdShowInCorvaneFactory();

  HRESULT startShowInCorvaneProcess(long lock);
};
