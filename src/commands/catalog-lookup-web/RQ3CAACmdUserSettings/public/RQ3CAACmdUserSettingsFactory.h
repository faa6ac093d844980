// The worker of the companion's user settings: one start that asks the companion
// for the work, which the companion then does in its own windows.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdUserSettingsFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdUserSettingsFactory::"

  RQ3CAACmdUserSettingsFactory();
  ~RQ3CAACmdUserSettingsFactory();

  // Sends "UserSettingsCommand" with the lock identifier, journalled; 0, or
  // E_FAIL (nothing sent) without companion client.
  HRESULT startUserSettingsFactory(long lock);
};
