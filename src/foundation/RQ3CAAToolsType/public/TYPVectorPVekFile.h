/*
 * Declares the vector of VekFile pointers; VekFile itself is only forward-declared.
 */
#pragma once

#include "TYPVectorP.h"

TYPDeclareVectorP(VekFile);
