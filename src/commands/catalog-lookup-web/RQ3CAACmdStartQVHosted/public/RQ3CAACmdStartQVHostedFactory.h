// The worker of the opening of the hosted web client.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdStartQVHostedFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdStartQVHostedFactory::"

  RQ3CAACmdStartQVHostedFactory();
  ~RQ3CAACmdStartQVHostedFactory();

  // Opens the web-client window or brings it to the front: that result (a
  // failure reported 7902). A failed initiateProcess is reported 7902 and the
  // window is opened all the same.
  HRESULT startStartQVHostedFactory();
};
