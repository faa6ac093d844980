// The data extension of "QVRootObject" that names the web client's workshop
// ("QVWorkshop") and default command (the host's select command
// "CATAfrSelectHdr"); the rest is the host's default activation.
#pragma once

#include "CATExtIUIActivate.h"
#include "CATString.h"

class QVUIActivateRootObj : public CATExtIUIActivate {
  CATDeclareClass;

 public:
  QVUIActivateRootObj();
  ~QVUIActivateRootObj() override;

  CATString GetWorkshop() override;
  CATString GetDefaultCommand() override;

 private:
  QVUIActivateRootObj(const QVUIActivateRootObj&) = delete;
  QVUIActivateRootObj& operator=(const QVUIActivateRootObj&) = delete;

  CATString _workshop;
  CATString _default_command;
};

// The host's creation function of the pair (CATIUIActivate, QVUIActivateRootObj).
CATBaseUnknown* CreateTIECATIUIActivateQVUIActivateRootObj();
