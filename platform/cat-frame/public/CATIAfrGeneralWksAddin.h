// A general-workshop add-in: an add-in the host makes when it starts, whatever
// the workshop (cathost::startAddIns: one object of each implementation the
// dictionary holds for this interface, in the order the libraries registered
// them). The host asks each for its commands, then its toolbars, and keeps it
// while it runs.
#pragma once

#include "CATBaseUnknown.h"

class CATCmdContainer;

extern const IID IID_CATIAfrGeneralWksAddin;

class CATIAfrGeneralWksAddin : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Creates the add-in's command headers.
  virtual void CreateCommands() = 0;
  // The add-in's toolbars; null for none.
  virtual CATCmdContainer* CreateToolbars() = 0;
};
