// The command behind "Mav2UpdateShowInformationSettings" (command 113): the
// start of a command re-reads the information window's settings file
// ("user_settings" of the temporary directory), which is the whole effect of
// this one. No lock is taken (lock identifier -2).
#pragma once

#include "RQ3CAACmdBaseCommandCAA.h"

class RQ3CAACmdShowInfoUpdateSettingsMain : public RQ3CAACmdBaseCommandCAA {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdShowInfoUpdateSettingsMain::"

  RQ3CAACmdShowInfoUpdateSettingsMain(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdShowInfoUpdateSettingsMain() override;

  // The configuration loaded without lock; its result (a failure reported
  // 6601 "ENVManager::load").
  HRESULT execute() override;
};
