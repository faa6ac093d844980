// The worker of the check-in from the hosted web client: one start that asks the companion
// for the work, which the companion then does in its own windows.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdCheckInQVFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdCheckInQVFactory::"

  RQ3CAACmdCheckInQVFactory();
  ~RQ3CAACmdCheckInQVFactory();

  // After initiateProcess (a failure reported 7001 sends nothing), sends
  // "DoCheckInAction" with "client=QV", journalled. The first failure, else 0.
  HRESULT startCheckInQVFactory();
};
