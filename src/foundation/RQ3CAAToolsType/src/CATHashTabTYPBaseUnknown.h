/*
 * Declares the typed hash table in which TYPBaseUnknown registers its instances.
 */
#pragma once

#include "CATHashTable.h"

CATDeclareHashTable(TYPBaseUnknown);
