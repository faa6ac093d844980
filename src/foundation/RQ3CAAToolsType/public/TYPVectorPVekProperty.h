/*
 * Declares the vector of VekProperty pointers; VekProperty itself is only forward-declared.
 */
#pragma once

#include "TYPVectorP.h"

TYPDeclareVectorP(VekProperty);
