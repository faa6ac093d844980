// The life-cycle commands: check-in (63) and check-out (64) of what the user
// has selected in CATIA. One run: the companion locked with the run's lock
// identifier, the worker (RQ3CAACmdLifeCycleFactory.h) run, the companion
// unlocked again whatever happened.
//
// While one life-cycle command lives, another one is made without asking the
// host for the command message 0 (the flag is shared by both classes).
#pragma once

#include "CATString.h"
#include "CATUnicodeString.h"
#include "RQ3CAACmdBaseCommandCAA.h"

class RQ3CAACmdLifeCycleMain : public RQ3CAACmdBaseCommandCAA {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdLifeCycleMain::"

  RQ3CAACmdLifeCycleMain(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdLifeCycleMain() override;

  // The run; its result (0 when TEMP or TMP is missing).
  HRESULT execute() override;

  // 0 and the command identifier.
  virtual HRESULT getCurrentCommand(int& id) = 0;

  // Whether a life-cycle command lives.
  static bool isOneAlive() { return _alive; }

 private:
  static bool _alive;
};

// Command 63.
class RQ3CAACmdLifeCycleCI : public RQ3CAACmdLifeCycleMain {
  CATDeclareClass;

 public:
  RQ3CAACmdLifeCycleCI(CATCommand* parent, const CATString& name);
  HRESULT getCurrentCommand(int& id) override;
};

// Command 64.
class RQ3CAACmdLifeCycleCO : public RQ3CAACmdLifeCycleMain {
  CATDeclareClass;

 public:
  RQ3CAACmdLifeCycleCO(CATCommand* parent, const CATString& name);
  HRESULT getCurrentCommand(int& id) override;
};
