/*
 * Declares the vector of CATISheet pointers; CATISheet itself is only forward-declared.
 */
#pragma once

#include "TYPVectorP.h"

TYPDeclareVectorP(CATISheet);
