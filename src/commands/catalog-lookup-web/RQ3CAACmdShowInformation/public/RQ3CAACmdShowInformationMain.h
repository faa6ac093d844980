// The command behind "Mav2ShowInformation" (command 112): one run shows the
// PDM summary of the object under the mouse (as the information window's
// listener picked it) or of the one selected object, in the information
// dialog beside the mouse. It takes no lock (lock identifier -2) and does
// nothing while the information window's settings are missing or not applied.
#pragma once

#include "RQ3CAACmdBaseCommandCAA.h"

class RQ3CAACmdShowInformationMain : public RQ3CAACmdBaseCommandCAA {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdShowInformationMain::"

  RQ3CAACmdShowInformationMain(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdShowInformationMain() override;

  // The configuration loaded without lock, then the worker's run; the load's
  // result (its failure reported 6501 "ENVManager::load").
  HRESULT execute() override;
};
