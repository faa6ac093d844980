// Component instantiation by late type: the host makes the CATICreateInstance
// extension registered for the late type in the dictionary, has it create the
// object and answers the interface asked for (counted for the caller).
// E_FAIL when nothing is registered for the late type, the creation's failure,
// or E_NOINTERFACE when the new object lacks the interface (it is released).
#pragma once

#include "CATBaseUnknown.h"

HRESULT CATInstantiateComponent(const char* lateType, const IID& iid, void** object);
