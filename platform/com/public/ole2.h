// OLE services over COM and automation.
#pragma once

#include "objbase.h"
#include "oleauto.h"

// Puts an object into its running state. The stand-in's objects run from their
// creation, so this only checks the object (E_INVALIDARG for null).
HRESULT OleRun(LPUNKNOWN object);
