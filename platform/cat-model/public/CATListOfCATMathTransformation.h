// Lists of placements (the list does not own them).
#pragma once

#include "CATListOfValues.h"

CATLISTP_DECLARE(CATMathTransformation);
