// The worker of the closing of the hosted web client.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdCloseQVHostedFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdCloseQVHostedFactory::"

  RQ3CAACmdCloseQVHostedFactory();
  ~RQ3CAACmdCloseQVHostedFactory();

  // Closes the web-client window as a close by the system: the companion,
  // which asked for it, is not told. The close's result; after a failed
  // initiateProcess (reported 6801) that failure, the window left open.
  HRESULT startCloseQVHostedFactory();
};
