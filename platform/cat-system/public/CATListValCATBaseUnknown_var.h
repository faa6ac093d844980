// A list of counted handles of host objects (the caller deletes the list; the
// handles release their objects).
#pragma once

#include "CATBaseUnknown.h"
#include "CATListOfValues.h"

CATLISTV_DECLARE_VAR(CATBaseUnknown);
