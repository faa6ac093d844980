// The add-in of the add-shape toolbar: the host makes it when it starts (its
// dictionary file names this library for the late type "TLBCorAddCATShapeAddin"). It
// makes the add-shape headers of the vocabulary (TLBHeaderTable.h) and the toolbar
// "CorAddCATShapeAddin", with no anchor; the host keeps both until it ends.
#pragma once

#include "TLBAddin.h"

// The add-in, the host's creation function and the library's registration (TLBAddin.h).
TLB_DECLARE_ADDIN(TLBCorAddCATShapeAddin, RQ3CAAToolbarCorAddCATShapeAddinRegistration);
