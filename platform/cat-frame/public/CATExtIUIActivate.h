// The host's default implementation of CATIUIActivate, the base of the data
// extensions that give an object its own workshop: no workshop of its own, no
// default command, and the host's activation. The host registers it for
// product instances ("ASMPRODUCT") and part features ("MechanicalPart").
#pragma once

#include "CATIUIActivate.h"

class CATExtIUIActivate : public CATIUIActivate {
  CATDeclareClass;

 public:
  CATExtIUIActivate();
  ~CATExtIUIActivate() override;

  CATString GetWorkshop() override;
  CATString GetDefaultCommand() override;
  HRESULT UIActivate(CATDocument* document, CATPathElement* path) override;
};
