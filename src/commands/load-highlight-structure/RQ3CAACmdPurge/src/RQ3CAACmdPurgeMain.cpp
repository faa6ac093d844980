// The purge of the staging directory: a script of the installation.
#include "RQ3CAACmdPurgeMain.h"

#include "RQ3CAACmdBaseCommandCATScript.h"
#include "RQ3CAACmdPurge.h"

// Ties the command class to its library's table and hands the activation to the shared script
// poster; no file is examined or deleted here, so what gets purged changes only in the script.
CATImplementClass(RQ3CAACmdPurgeMain, Implementation, RQ3CAACmdBaseCommand, CATNull);

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdPurge, RQ3CAACmdPurge_COMMANDS)

RQ3CAACmdPurgeMain::RQ3CAACmdPurgeMain(CATCommand* parent, const CATString& name)
    : RQ3CAACmdBaseCommand(parent, name) {}

RQ3CAACmdPurgeMain::~RQ3CAACmdPurgeMain() = default;

CATStatusChangeRC RQ3CAACmdPurgeMain::Activate(CATCommand*, CATNotification*) {
  return RQ3CAACmdBaseCommandCATScript::postScript(*this, "PurgeStagingDir");
}
