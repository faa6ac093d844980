// The load and the final load: each hands the whole work to a script of the
// installation, "CATScript/Load.CATScript" or
// "CATScript_batch/Mav2FinalLoad.CATScript", which drives the load through the
// scripting object. The activation only posts a time-out of 1 ms and ends the
// command, so the script runs after the host has finished with the command:
// with the temporary directories and the installation directory there, between
// a lock and an unlock of the screen, a failed run cleaned up
// (RQ3CAACmdBaseCommandCATScript::releaseOnFail). The commands set no command
// identifier: their scripts do.
#pragma once

#include "RQ3CAACmdBaseCommand.h"

class RQ3CAACmdLoadMain : public RQ3CAACmdBaseCommand {
  CATDeclareClass;

 public:
  RQ3CAACmdLoadMain(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdLoadMain() override;

  CATStatusChangeRC Activate(CATCommand* fromClient, CATNotification* notification) override;
};

class RQ3CAACmdFinalLoadMain : public RQ3CAACmdBaseCommand {
  CATDeclareClass;

 public:
  RQ3CAACmdFinalLoadMain(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdFinalLoadMain() override;

  CATStatusChangeRC Activate(CATCommand* fromClient, CATNotification* notification) override;
};
