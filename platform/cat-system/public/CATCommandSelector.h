// The host's command selector: the part of the host that activates, holds and
// cancels commands (CATCommand.h) tells here when no command is active any
// more. Its event NoMoreActivatedCATCommand() is dispatched on the selector's
// callback manager, from the event loop, with the selector as publisher and no
// notification:
// - once the host has started (catcommand::announceIdle, after the host made
//   its add-ins): its first idle moment;
// - each time the last active command goes (it ends, is cancelled or dies)
//   while someone listens, unless a command is active again by then.
// One selector per process; it lives to the end of the process.
#pragma once

#include "CATBaseUnknown.h"
#include "CATCallbackManager.h"

class CATCommandSelector : public CATBaseUnknown {
  CATDeclareClass;

 public:
  static CATCommandSelector* GetCommandSelectorInstance();
  static CATCallbackEvent NoMoreActivatedCATCommand();

  // The selector's callback manager.
  CATCallbackManager* GetCallbackManager();

 private:
  CATCommandSelector();
  ~CATCommandSelector() override;
  CATCallbackManager* _callbacks = nullptr;  // owned
};
