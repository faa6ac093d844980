// The add-in of the import toolbar: the host makes it when it starts (its
// dictionary file names this library for the late type "TLBCorImportAddin"). It
// makes the import headers of the vocabulary (TLBHeaderTable.h) and the toolbar
// "CorImportAddin", placed next to "CorLoadAddin"; the host keeps both until it ends.
#pragma once

#include "TLBAddin.h"

// The add-in, the host's creation function and the library's registration (TLBAddin.h).
TLB_DECLARE_ADDIN(TLBCorImportAddin, RQ3CAAToolbarCorImportAddinRegistration);
