// The activate-terminal-nodes command (identifier 94) on an assembly
// configuration (a CATProduct whose root carries "KlixAssyConfigDatasetUID"):
// the components of the whole product, or of the selected products, that
// have no shape representation and carry the configuration's identity are
// listed in "documents.txt"; the companion ("ActivateTerminalNodesCommand")
// puts their files into the reference directory, and each becomes the
// component's active shape "Shape 1". The run: the temporary directories,
// the lock, the process log "Mav2ActivateTerminalNodesProcess.log", the
// progress window (always closed "CLOSE_BY_CANCEL") and the companion
// unlocked at the end of every run.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdBaseCommandCAA.h"

class RQ3CAACmdActivateTerminalNodesMain : public RQ3CAACmdBaseCommandCAA {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdActivateTerminalNodesMain::"

  RQ3CAACmdActivateTerminalNodesMain(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdActivateTerminalNodesMain() override;

  // The worker's result; 0, nothing done, without the temporary directories;
  // E_FAIL when the run cannot start (information 11102), the user cancelled
  // or no worker could be made.
  HRESULT execute() override;
};
