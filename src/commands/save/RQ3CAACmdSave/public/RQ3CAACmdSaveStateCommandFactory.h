// The save state command's holder of the save worker (RQ3CAACmdSaveFactory.h):
// the worker is made by initSaveProcess and destroyed by
// releaseSaveProcessResources, both on the state command's thread. The
// screen lock and the command headers are forwarded to the worker's static
// operations, so that they act also before the worker exists and after it is
// gone. Reports use the context "RQ3CAACmdSaveStateCommandFactory::".
#pragma once

#include "CATString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class RQ3CAACmdSaveFactory;
class TYPMapCATUnicodeStringPVoid;

class RQ3CAACmdSaveStateCommandFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdSaveStateCommandFactory::"

  RQ3CAACmdSaveStateCommandFactory();
  ~RQ3CAACmdSaveStateCommandFactory();

  // Makes the worker, opens "SaveProcess.log" of the temporary directory and
  // runs the resources and phase 1. A phase-1 failure (4103
  // "saveProcessPhase1"), or a stop requested after it, is a failure. 0 and
  // nothing run when the worker cannot be made.
  HRESULT initSaveProcess();
  // After the Save Manager closed with "go on": the user's cancel in the
  // progress window (message 11102, ":user_cancel"), else the later phases.
  HRESULT finalSaveProcess();
  // Closes the process log, releases the worker's resources and deletes it.
  HRESULT releaseSaveProcessResources();

  HRESULT availableCatiaCommands(TYPMapCATUnicodeStringPVoid* greyed);
  HRESULT unavailableCatiaCommands(TYPMapCATUnicodeStringPVoid& greyed, const CATString& ownHeader,
                                   unsigned char keepOwnHeader);
  HRESULT lockCATIAScreen();
  HRESULT unlockCATIAScreen();

 private:
  RQ3CAACmdSaveStateCommandFactory(const RQ3CAACmdSaveStateCommandFactory&) = delete;
  RQ3CAACmdSaveStateCommandFactory& operator=(const RQ3CAACmdSaveStateCommandFactory&) = delete;

  RQ3CAACmdSaveFactory* _p_save_factory;
};
