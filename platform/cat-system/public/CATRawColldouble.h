/*
 * Declares a 1-based list of doubles; its lookups compare values exactly.
 */
#pragma once

#include "CATListOfValues.h"

CATLISTV_DECLARE_NAMED(CATRawColldouble, double);
typedef CATRawColldouble CATListOfDouble;
