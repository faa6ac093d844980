// The worker of the companion's loader: one start that asks the companion
// for the work, which the companion then does in its own windows.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdOpenKLIXLoaderFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdOpenKLIXLoaderFactory::"

  RQ3CAACmdOpenKLIXLoaderFactory();
  ~RQ3CAACmdOpenKLIXLoaderFactory();

  // Sends "DoDisplayLoaderAction" with the lock identifier: E_FAIL when it
  // was not sent, or (reported 5601) without companion client.
  HRESULT startOpenKLIXLoaderFactory(long lock);
};
