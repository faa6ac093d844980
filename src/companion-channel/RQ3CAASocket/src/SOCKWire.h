// Small text helpers of the socket clients.
#pragma once

#include "CATUnicodeString.h"

namespace sockwire {

// The text as the content of a JSON string: quote, backslash and control
// characters escaped, and "<" (so that no "<EOF>" ends a relay line early);
// everything else unchanged.
CATUnicodeString jsonEscape(const CATUnicodeString& text);

}  // namespace sockwire
