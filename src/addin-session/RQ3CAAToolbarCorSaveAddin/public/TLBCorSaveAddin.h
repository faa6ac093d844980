// The add-in of the save toolbar: the host makes it when it starts (its
// dictionary file names this library for the late type "TLBCorSaveAddin"). It
// makes the save headers of the vocabulary (TLBHeaderTable.h) and the toolbar
// "CorSaveAddin", placed next to "CorImportAddin"; the host keeps both until it ends.
#pragma once

#include "CATIAfrGeneralWksAddin.h"

class TLBCorSaveAddin : public CATIAfrGeneralWksAddin {
  CATDeclareClass;

 public:
  TLBCorSaveAddin();
  ~TLBCorSaveAddin() override;

  void CreateCommands() override;
  CATCmdContainer* CreateToolbars() override;

 private:
  TLBCorSaveAddin(const TLBCorSaveAddin&) = delete;
  TLBCorSaveAddin& operator=(const TLBCorSaveAddin&) = delete;
};

// The host's creation function of the pair (CATIAfrGeneralWksAddin, TLBCorSaveAddin).
CATBaseUnknown* CreateTIECATIAfrGeneralWksAddinTLBCorSaveAddin();

// Registers the add-in for "TLBCorSaveAddin".
void RQ3CAAToolbarCorSaveAddinRegistration();
