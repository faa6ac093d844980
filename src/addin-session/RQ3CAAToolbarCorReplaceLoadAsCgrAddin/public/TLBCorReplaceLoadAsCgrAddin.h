// The add-in of the toolbar that replaces or loads as CGR: the host makes it
// when it starts (its dictionary file names this library for the late type
// "TLBCorReplaceLoadAsCgrAddin"). It makes its two headers of the vocabulary
// (TLBHeaderTable.h) and the toolbar "CorReplaceLoadAsCgrAddin", whose
// terminal-node entry is there only when the installation switches the
// assembly-configuration menu on (TLBENVManager.h); the host keeps both until it ends.
#pragma once

#include "TLBAddin.h"

// The add-in, the host's creation function and the library's registration (TLBAddin.h).
TLB_DECLARE_ADDIN(TLBCorReplaceLoadAsCgrAddin, RQ3CAAToolbarCorReplaceLoadAsCgrAddinRegistration);
