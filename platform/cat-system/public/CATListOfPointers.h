// Pointer lists of the host's object model.
#pragma once

#include "CATListOfValues.h"

CATLISTP_DECLARE(CATBaseUnknown);
