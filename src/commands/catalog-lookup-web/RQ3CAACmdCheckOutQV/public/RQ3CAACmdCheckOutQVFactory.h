// The worker of the check-out from the hosted web client: one start that asks the companion
// for the work, which the companion then does in its own windows.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdCheckOutQVFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdCheckOutQVFactory::"

  RQ3CAACmdCheckOutQVFactory();
  ~RQ3CAACmdCheckOutQVFactory();

  // After initiateProcess (a failure reported 7101 sends nothing), sends
  // "DoCheckOutAction" with "client=QV", journalled. The first failure, else 0.
  HRESULT startCheckOutQVFactory();
};
