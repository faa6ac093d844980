// The pair table of TYPMapIntPVoid.
#pragma once

#include "CATHashTable.h"

CATDeclareHashTable(TYPPairIntPVoid);
