/*
 * Declares the vector of VekDocument pointers; VekDocument itself is only forward-declared.
 */
#pragma once

#include "TYPVectorP.h"

TYPDeclareVectorP(VekDocument);
