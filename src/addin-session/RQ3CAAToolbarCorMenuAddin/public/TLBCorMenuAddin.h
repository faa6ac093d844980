// The add-in of the "Corvane" menu of the menu bar: the host makes it when it
// starts (its dictionary file names this library for the late type
// "TLBCorMenuAddin"). It makes the menu's four headers of the vocabulary
// (TLBHeaderTable.h), titled with their short helps of the catalogue
// "RQ3CAAToolbarHeader", and returns the container "CORMenuAddin" whose menu
// bar "TLBCorMenuAddin" holds the menu; the host keeps both until it ends.
#pragma once

#include "CATIAfrGeneralWksAddin.h"

class TLBCorMenuAddin : public CATIAfrGeneralWksAddin {
  CATDeclareClass;

 public:
  TLBCorMenuAddin();
  ~TLBCorMenuAddin() override;

  void CreateCommands() override;
  CATCmdContainer* CreateToolbars() override;

 private:
  TLBCorMenuAddin(const TLBCorMenuAddin&) = delete;
  TLBCorMenuAddin& operator=(const TLBCorMenuAddin&) = delete;
};

// The host's creation function of the pair (CATIAfrGeneralWksAddin, TLBCorMenuAddin).
CATBaseUnknown* CreateTIECATIAfrGeneralWksAddinTLBCorMenuAddin();

// Registers the add-in for "TLBCorMenuAddin".
void RQ3CAAToolbarCorMenuAddinRegistration();
