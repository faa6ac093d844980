// The add-in of the "Corvane" menu of the menu bar: the host makes it when it
// starts (its dictionary file names this library for the late type
// "TLBCorMenuAddin"). It makes the menu's four headers of the vocabulary
// (TLBHeaderTable.h), titled with their short helps of the catalogue
// "RQ3CAAToolbarHeader", and returns the container "CORMenuAddin" whose menu
// bar "TLBCorMenuAddin" holds the menu; the host keeps both until it ends.
#pragma once

#include "TLBAddin.h"

// The add-in, the host's creation function and the library's registration (TLBAddin.h).
TLB_DECLARE_ADDIN(TLBCorMenuAddin, RQ3CAAToolbarCorMenuAddinRegistration);
