// The add-in of the load toolbar: the host makes it when it starts (its
// dictionary file names this library for the late type "TLBCorLoadAddin"). It
// makes the load headers of the vocabulary (TLBHeaderTable.h) and the toolbar
// "CorLoadAddin", placed next to "CorAddCATShapeAddin"; the host keeps both until it ends.
#pragma once

#include "CATIAfrGeneralWksAddin.h"

class TLBCorLoadAddin : public CATIAfrGeneralWksAddin {
  CATDeclareClass;

 public:
  TLBCorLoadAddin();
  ~TLBCorLoadAddin() override;

  void CreateCommands() override;
  CATCmdContainer* CreateToolbars() override;

 private:
  TLBCorLoadAddin(const TLBCorLoadAddin&) = delete;
  TLBCorLoadAddin& operator=(const TLBCorLoadAddin&) = delete;
};

// The host's creation function of the pair (CATIAfrGeneralWksAddin, TLBCorLoadAddin).
CATBaseUnknown* CreateTIECATIAfrGeneralWksAddinTLBCorLoadAddin();

// Registers the add-in for "TLBCorLoadAddin".
void RQ3CAAToolbarCorLoadAddinRegistration();
