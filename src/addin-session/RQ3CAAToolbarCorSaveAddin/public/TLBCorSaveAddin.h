// The add-in of the save toolbar: the host makes it when it starts (its
// dictionary file names this library for the late type "TLBCorSaveAddin"). It
// makes the save headers of the vocabulary (TLBHeaderTable.h) and the toolbar
// "CorSaveAddin", placed next to "CorImportAddin"; the host keeps both until it ends.
#pragma once

#include "TLBAddin.h"

// The add-in, the host's creation function and the library's registration (TLBAddin.h).
TLB_DECLARE_ADDIN(TLBCorSaveAddin, RQ3CAAToolbarCorSaveAddinRegistration);
