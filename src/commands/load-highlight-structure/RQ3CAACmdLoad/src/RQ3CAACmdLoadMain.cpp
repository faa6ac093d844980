// The load and the final load: a script of the installation each.
#include "RQ3CAACmdLoadMain.h"

#include "RQ3CAACmdBaseCommandCATScript.h"
#include "RQ3CAACmdLoad.h"

// Makes the two load commands known to the host; neither does any loading itself. Each activation
// passes the command and a short script name to postScript() and returns its status, so the script
// runs later, from the time-out.
CATImplementClass(RQ3CAACmdLoadMain, Implementation, RQ3CAACmdBaseCommand, CATNull);
CATImplementClass(RQ3CAACmdFinalLoadMain, Implementation, RQ3CAACmdBaseCommand, CATNull);

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdLoad, RQ3CAACmdLoad_COMMANDS)

RQ3CAACmdLoadMain::RQ3CAACmdLoadMain(CATCommand* parent, const CATString& name)
    : RQ3CAACmdBaseCommand(parent, name) {}

RQ3CAACmdLoadMain::~RQ3CAACmdLoadMain() = default;

CATStatusChangeRC RQ3CAACmdLoadMain::Activate(CATCommand*, CATNotification*) {
  return RQ3CAACmdBaseCommandCATScript::postScript(*this, "Load");
}

RQ3CAACmdFinalLoadMain::RQ3CAACmdFinalLoadMain(CATCommand* parent, const CATString& name)
    : RQ3CAACmdBaseCommand(parent, name) {}

RQ3CAACmdFinalLoadMain::~RQ3CAACmdFinalLoadMain() = default;

// "FinalLoad" leads to "Mav2FinalLoad.CATScript" in the batch folder.
CATStatusChangeRC RQ3CAACmdFinalLoadMain::Activate(CATCommand*, CATNotification*) {
  return RQ3CAACmdBaseCommandCATScript::postScript(*this, "FinalLoad");
}
