// The add-in through which the host brings the system to life: a
// general-workshop add-in of the late type "RQ3CAASessionAdn" with no commands
// and no toolbars. The host makes it when it starts (the host's dictionary
// file names this library); its creation function makes the session
// (RQ3CAASession.h) right after the add-in.
//
// The library registers the add-in from its registration function, which the
// host runs when it loads the library at start:
//
//   CATRegisterLibrary("RQ3CAASession", RQ3CAASessionRegistration);
//   CATLoadRegisteredLibrary("RQ3CAASession");
#pragma once

#include "CATIAfrGeneralWksAddin.h"

class RQ3CAASessionAddIn : public CATIAfrGeneralWksAddin {
  CATDeclareClass;

 public:
  RQ3CAASessionAddIn();
  ~RQ3CAASessionAddIn() override;

  void CreateCommands() override;
  CATCmdContainer* CreateToolbars() override;

 private:
  RQ3CAASessionAddIn(const RQ3CAASessionAddIn&) = delete;
  RQ3CAASessionAddIn& operator=(const RQ3CAASessionAddIn&) = delete;
};

// The host's creation function of the pair (CATIAfrGeneralWksAddin, RQ3CAASessionAddIn).
CATBaseUnknown* CreateTIECATIAfrGeneralWksAddinRQ3CAASessionAddIn();

// Registers the add-in for "RQ3CAASessionAdn".
void RQ3CAASessionRegistration();
