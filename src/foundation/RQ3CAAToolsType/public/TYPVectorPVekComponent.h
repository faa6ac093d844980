/*
 * Declares the vector of VekComponent pointers; VekComponent itself is only forward-declared.
 */
#pragma once

#include "TYPVectorP.h"

TYPDeclareVectorP(VekComponent);
