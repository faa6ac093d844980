/*
 * Declares a 1-based list of 8-bit strings under two interchangeable names.
 */
#pragma once

#include "CATListOfValues.h"
#include "CATString.h"

CATLISTV_DECLARE_NAMED(CATListValCATString, CATString);
typedef CATListValCATString CATListOfCATString;
