/*
 * Declares a 1-based list of UTF-16 strings under two interchangeable names.
 */
#pragma once

#include "CATListOfValues.h"
#include "CATUnicodeString.h"

CATLISTV_DECLARE_NAMED(CATListValCATUnicodeString, CATUnicodeString);
typedef CATListValCATUnicodeString CATListOfCATUnicodeString;
