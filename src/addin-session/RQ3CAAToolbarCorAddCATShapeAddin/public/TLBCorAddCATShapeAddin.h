// The add-in of the add-shape toolbar: the host makes it when it starts (its
// dictionary file names this library for the late type "TLBCorAddCATShapeAddin"). It
// makes the add-shape headers of the vocabulary (TLBHeaderTable.h) and the toolbar
// "CorAddCATShapeAddin", with no anchor; the host keeps both until it ends.
#pragma once

#include "CATIAfrGeneralWksAddin.h"

class TLBCorAddCATShapeAddin : public CATIAfrGeneralWksAddin {
  CATDeclareClass;

 public:
  TLBCorAddCATShapeAddin();
  ~TLBCorAddCATShapeAddin() override;

  void CreateCommands() override;
  CATCmdContainer* CreateToolbars() override;

 private:
  TLBCorAddCATShapeAddin(const TLBCorAddCATShapeAddin&) = delete;
  TLBCorAddCATShapeAddin& operator=(const TLBCorAddCATShapeAddin&) = delete;
};

// The host's creation function of the pair (CATIAfrGeneralWksAddin, TLBCorAddCATShapeAddin).
CATBaseUnknown* CreateTIECATIAfrGeneralWksAddinTLBCorAddCATShapeAddin();

// Registers the add-in for "TLBCorAddCATShapeAddin".
void RQ3CAAToolbarCorAddCATShapeAddinRegistration();
