// The worker of the show in the PDM client of an object of the hosted web client: one start that asks the
// companion for the work, which the companion then does in its own windows.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdShowInCorvaneFromQVFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdShowInCorvaneFromQVFactory::"

  RQ3CAACmdShowInCorvaneFromQVFactory();
  ~RQ3CAACmdShowInCorvaneFromQVFactory();

  // After initiateProcess (a failure is reported 5501, the request goes all
  // the same), sends "ShowInCorvaneFromQV" with the lock identifier; 0, or
  // E_FAIL (nothing sent) without companion client.
  HRESULT startShowInCorvaneFromQVFactory(long lock);
};
