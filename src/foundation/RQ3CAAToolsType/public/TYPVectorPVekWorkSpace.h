/*
 * Declares the vector of VekWorkSpace pointers; VekWorkSpace itself is only forward-declared.
 */
#pragma once

#include "TYPVectorP.h"

TYPDeclareVectorP(VekWorkSpace);
