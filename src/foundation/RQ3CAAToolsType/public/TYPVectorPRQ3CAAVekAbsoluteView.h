/*
 * Declares the vector of RQ3CAAVekAbsoluteView pointers, with the class only forward-declared.
 */
#pragma once

#include "TYPVectorP.h"

TYPDeclareVectorP(RQ3CAAVekAbsoluteView);
