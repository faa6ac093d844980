// Lists of document windows: the host's windows, never counted or owned by the list.
#pragma once

#include "CATListOfValues.h"

CATLISTP_DECLARE(CATFrmWindow);
