// The worker of the PDM client's environment panel: one start that asks the companion
// for the work, which the companion then does in its own windows.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdStartCorvaneFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdStartCorvaneFactory::"

  RQ3CAACmdStartCorvaneFactory();
  ~RQ3CAACmdStartCorvaneFactory();

  // Sends "ShowClientEnvPanelCommand" with the monitor, position and size of
  // CATIA's main window (what could be read: a failed query is reported 5402)
  // and waits for the answer; then reads the result file: without its ok line,
  // warning 11102 and E_FAIL; with the web flag the hosted web client's window
  // is opened or raised (a failure reported 5402). 0, reported 5401 and nothing
  // sent, without companion client.
  HRESULT startStartCorvaneFactory();
};
