// The worker of the companion's about box: one start that asks the companion
// for the work, which the companion then does in its own windows.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdAboutIntegrationFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdAboutIntegrationFactory::"

  RQ3CAACmdAboutIntegrationFactory();
  ~RQ3CAACmdAboutIntegrationFactory();

  // Sends "AboutIntegrationCommand" with the lock identifier and waits for the
  // answer, journalled; 0, or E_FAIL (nothing sent) without companion client.
  HRESULT startAboutIntegrationFactory(long lock);
};
