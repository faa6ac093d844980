/*
 * Declares a 1-based list of ints, where Locate answers 0 for absent.
 */
#pragma once

#include "CATListOfValues.h"

CATLISTV_DECLARE_NAMED(CATRawCollint, int);
typedef CATRawCollint CATListOfInt;
