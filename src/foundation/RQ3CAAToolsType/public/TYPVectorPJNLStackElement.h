#pragma once

#include "TYPVectorP.h"

// The journal's stack of elements also asks whether it is empty.
TYPDeclareVectorPWith(JNLStackElement, unsigned char empty() const;);
