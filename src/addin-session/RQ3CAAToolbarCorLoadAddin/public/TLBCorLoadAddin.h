// The add-in of the load toolbar: the host makes it when it starts (its
// dictionary file names this library for the late type "TLBCorLoadAddin"). It
// makes the load headers of the vocabulary (TLBHeaderTable.h) and the toolbar
// "CorLoadAddin", placed next to "CorAddCATShapeAddin"; the host keeps both until it ends.
#pragma once

#include "TLBAddin.h"

// The add-in, the host's creation function and the library's registration (TLBAddin.h).
TLB_DECLARE_ADDIN(TLBCorLoadAddin, RQ3CAAToolbarCorLoadAddinRegistration);
