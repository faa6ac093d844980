// A command that runs one operation and ends: one activation is one whole run
// (init, execute, release), then the command asks for its delayed destruction.
// A derived command implements execute and reports its own failures; the base
// does not look at its result. When init is refused (another run is alive),
// execute does not run and the command only ends.
#pragma once

#include "RQ3CAACmdBaseCommand.h"

class EMHOperation;

class RQ3CAACmdBaseCommandCAA : public RQ3CAACmdBaseCommand {
  CATDeclareClass;

 public:
  // No parent, name "RQ3CAACmdBaseCommandCAA".
  RQ3CAACmdBaseCommandCAA();
  RQ3CAACmdBaseCommandCAA(CATCommand* parent, const CATString& name);
  // A fresh default base; nothing is copied.
  RQ3CAACmdBaseCommandCAA(const RQ3CAACmdBaseCommandCAA& other);
  // Changes nothing.
  RQ3CAACmdBaseCommandCAA& operator=(const RQ3CAACmdBaseCommandCAA& other);
  ~RQ3CAACmdBaseCommandCAA() override;

  CATStatusChangeRC Activate(CATCommand* fromClient, CATNotification* notification) override;

  // The command's operation; 0 here.
  virtual HRESULT execute();

 protected:
  // The start of a run that locks the companion: TEMP and TMP checked, the
  // command identifier set, the lock identifier the current time and the
  // configuration loaded with it (ENVManager::load). A failure is reported
  // under the operation (the error code with "UTILTime::getTimestamp", or
  // message 11102 and the error code with "ENVManager::load") and returned;
  // E_FAIL, nothing reported, for a missing TEMP or TMP.
  static HRESULT startLockedRun(const EMHOperation& op, int command, int errorCode, long& lock);
};
