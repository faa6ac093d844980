// The purge of the staging directory: the work is the installation's script
// "CATScript/PurgeStagingDir.CATScript" (which files go, stay or are backed
// up, and what the user is asked). The activation only posts a time-out of
// 1 ms and ends the command; the script then runs as the load's does
// (RQ3CAACmdLoadMain.h).
#pragma once

#include "RQ3CAACmdBaseCommand.h"

class RQ3CAACmdPurgeMain : public RQ3CAACmdBaseCommand {
  CATDeclareClass;

 public:
  RQ3CAACmdPurgeMain(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdPurgeMain() override;

  // 0: the time-out posted, the command's destruction requested.
  CATStatusChangeRC Activate(CATCommand* fromClient, CATNotification* notification) override;
};
