// The add-in of the import toolbar: the host makes it when it starts (its
// dictionary file names this library for the late type "TLBCorImportAddin"). It
// makes the import headers of the vocabulary (TLBHeaderTable.h) and the toolbar
// "CorImportAddin", placed next to "CorLoadAddin"; the host keeps both until it ends.
#pragma once

#include "CATIAfrGeneralWksAddin.h"

class TLBCorImportAddin : public CATIAfrGeneralWksAddin {
  CATDeclareClass;

 public:
  TLBCorImportAddin();
  ~TLBCorImportAddin() override;

  void CreateCommands() override;
  CATCmdContainer* CreateToolbars() override;

 private:
  TLBCorImportAddin(const TLBCorImportAddin&) = delete;
  TLBCorImportAddin& operator=(const TLBCorImportAddin&) = delete;
};

// The host's creation function of the pair (CATIAfrGeneralWksAddin, TLBCorImportAddin).
CATBaseUnknown* CreateTIECATIAfrGeneralWksAddinTLBCorImportAddin();

// Registers the add-in for "TLBCorImportAddin".
void RQ3CAAToolbarCorImportAddinRegistration();
