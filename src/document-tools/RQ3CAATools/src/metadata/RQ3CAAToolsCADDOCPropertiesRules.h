// The value rules the PDM attribute tools share: booleans, numbers with "."
// as decimal point, a parameter's type name.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAALocaleEnv.h"

class CATICkeParm;

namespace rq3tools {
namespace caddoc {

// True for "1", "TRUE" (any case) and the empty text.
bool booleanValue(const CATUnicodeString& value);
// Every "." becomes the C locale's decimal separator.
CATUnicodeString withLocaleSeparator(const CATUnicodeString& text);
// A real of a PDM value ("%le" after the separator is put in); 0 when it does not read.
bool readReal(const CATUnicodeString& text, double& value);
// "%d"; 0 when it does not read.
bool readInteger(const CATUnicodeString& text, int& value);
// The name of the parameter's type; empty without type.
CATUnicodeString typeNameOf(CATICkeParm* parameter);

}  // namespace caddoc
}  // namespace rq3tools
