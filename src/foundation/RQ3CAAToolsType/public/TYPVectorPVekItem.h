/*
 * Declares the vector of VekItem pointers; VekItem itself is only forward-declared.
 */
#pragma once

#include "TYPVectorP.h"

TYPDeclareVectorP(VekItem);
