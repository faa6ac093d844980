// The add-in of the toolbar that replaces or loads as CGR: the host makes it
// when it starts (its dictionary file names this library for the late type
// "TLBCorReplaceLoadAsCgrAddin"). It makes its two headers of the vocabulary
// (TLBHeaderTable.h) and the toolbar "CorReplaceLoadAsCgrAddin", whose
// terminal-node entry is there only when the installation switches the
// assembly-configuration menu on (TLBENVManager.h); the host keeps both until it ends.
#pragma once

#include "CATIAfrGeneralWksAddin.h"

class TLBCorReplaceLoadAsCgrAddin : public CATIAfrGeneralWksAddin {
  CATDeclareClass;

 public:
  TLBCorReplaceLoadAsCgrAddin();
  ~TLBCorReplaceLoadAsCgrAddin() override;

  void CreateCommands() override;
  CATCmdContainer* CreateToolbars() override;

 private:
  TLBCorReplaceLoadAsCgrAddin(const TLBCorReplaceLoadAsCgrAddin&) = delete;
  TLBCorReplaceLoadAsCgrAddin& operator=(const TLBCorReplaceLoadAsCgrAddin&) = delete;
};

// The host's creation function of the pair (CATIAfrGeneralWksAddin, TLBCorReplaceLoadAsCgrAddin).
CATBaseUnknown* CreateTIECATIAfrGeneralWksAddinTLBCorReplaceLoadAsCgrAddin();

// Registers the add-in for "TLBCorReplaceLoadAsCgrAddin".
void RQ3CAAToolbarCorReplaceLoadAsCgrAddinRegistration();
