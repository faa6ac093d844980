/*
 * Declares the vector of VekLink pointers; VekLink itself is only forward-declared.
 */
#pragma once

#include "TYPVectorP.h"

TYPDeclareVectorP(VekLink);
