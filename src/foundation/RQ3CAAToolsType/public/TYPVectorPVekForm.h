/*
 * Declares the vector of VekForm pointers; VekForm itself is only forward-declared.
 */
#pragma once

#include "TYPVectorP.h"

TYPDeclareVectorP(VekForm);
