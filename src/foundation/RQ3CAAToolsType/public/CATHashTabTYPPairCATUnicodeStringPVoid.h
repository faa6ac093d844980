// The pair table of TYPMapCATUnicodeStringPVoid.
#pragma once

#include "CATHashTable.h"

CATDeclareHashTable(TYPPairCATUnicodeStringPVoid);
