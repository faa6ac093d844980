// The add-in of the utility toolbar: the host makes it when it starts (its
// dictionary file names this library for the late type "TLBCorUtilityAddin").
// It makes the utility headers of the vocabulary (TLBHeaderTable.h), most of
// the hidden ones among them, and the toolbar "CorUtilityAddin", placed next
// to "CorReplaceLoadAsCgrAddin", whose loader entry is there only when the
// client environment file starts the PDM loader (TLBENVManager.h). The host
// keeps both until it ends. Each time the host hides the toolbar, it asks the
// PDM side's gateway to stop ("Mav2DisconnectGateway"), unless the host runs
// one of the installation's batch scripts (TLBGatewayRule.h).
#pragma once

#include "TLBAddin.h"

// The add-in, the host's creation function and the library's registration (TLBAddin.h).
TLB_DECLARE_ADDIN(TLBCorUtilityAddin, RQ3CAAToolbarCorUtilityAddinRegistration);
