// Creates a host component by its name and gives one of its interfaces
// (counted). The stand-in knows the search components
// (CATIIniSearchServices.h); any other name, or one a test refuses
// (catmodel::refuseComponent), gives E_FAIL and null.
#pragma once

#include "CATBaseUnknown.h"

HRESULT CATCreateInstance(const char* componentName, const IID& iid, void** object);
