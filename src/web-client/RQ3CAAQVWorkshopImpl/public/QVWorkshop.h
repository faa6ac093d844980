// The web client's workshop: no command, no toolbar, no menu, so that the
// host's document toolbars go away while the web-client window is active. The
// frame makes it through QVWorkshopFactory.
#pragma once

#include "CATIWorkshop.h"

class QVWorkshop : public CATIWorkshop {
  CATDeclareClass;

 public:
  QVWorkshop();
  ~QVWorkshop() override;

  // Creates no command header.
  void CreateCommands() override;
  // A new, empty workshop "QVWorkshop" (persistence 1).
  CATCmdWorkshop* CreateWorkshop() override;
  // No workbench and no add-in interface: empty names.
  CATClassId GetWorkbenchInterface() override;
  CATClassId GetAddinInterface() override;

 private:
  QVWorkshop(const QVWorkshop&) = delete;
  QVWorkshop& operator=(const QVWorkshop&) = delete;
};

// The host's creation function of the pair (CATIWorkshop, QVWorkshop).
CATBaseUnknown* CreateTIECATIWorkshopQVWorkshop();
