// Static helpers over the host's application frame: the host's release and
// whether it runs in batch.
#pragma once

#include "CATUnicodeString.h"
#include "WinTypes.h"

class APIApplicationFrame {
 public:
  APIApplicationFrame();
  ~APIApplicationFrame();

  // The host's release number in decimal (28 for V5R28), from the host's level
  // information, else from the automation object's system configuration;
  // E_FAIL with an empty text when neither gives a number.
  static HRESULT getCATIARelease(CATUnicodeString& release);
  // True when the host's automation object reports the application as not
  // visible; false when it is visible or when there is no frame or no object.
  static bool isInBatchMode();
};
