/*
 * Declares the vector of VekAbsoluteOccurrence pointers, with the class only forward-declared.
 */
#pragma once

#include "TYPVectorP.h"

TYPDeclareVectorP(VekAbsoluteOccurrence);
