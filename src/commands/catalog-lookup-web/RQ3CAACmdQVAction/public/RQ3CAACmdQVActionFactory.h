// The worker of the page commands of the hosted web client.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdQVActionFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdQVActionFactory::"

  RQ3CAACmdQVActionFactory();
  ~RQ3CAACmdQVActionFactory();

  // Asks the companion, without waiting, for the page's action of the
  // command: 109 "QVGoBackOrForwardOnePageCommand" with "action=back", 110 the
  // same with "action=forward", 91 "RefreshQVHostedPageCommandQV"; nothing for
  // any other identifier or without companion client. 0.
  HRESULT startQVActionProcess(int commandId);
};
