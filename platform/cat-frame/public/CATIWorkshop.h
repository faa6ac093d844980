// A workshop's definition: the frame creates its commands, then the workshop.
#pragma once

#include "CATBaseUnknown.h"

class CATCmdWorkshop;
// The name of an interface (a workbench's or an add-in's); empty for none.
typedef const char* CATClassId;

extern const IID IID_CATIWorkshop;

class CATIWorkshop : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Creates the command headers of the workshop.
  virtual void CreateCommands() = 0;
  // A new workshop; the frame keeps (releases) it.
  virtual CATCmdWorkshop* CreateWorkshop() = 0;
  virtual CATClassId GetWorkbenchInterface() = 0;
  virtual CATClassId GetAddinInterface() = 0;
};
