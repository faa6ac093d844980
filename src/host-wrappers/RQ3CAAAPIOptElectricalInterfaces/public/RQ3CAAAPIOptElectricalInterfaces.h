// The optional electrical wrapper: the only library that needs the host's
// electrical framework. It is loaded by name at run time and its one function
// is looked up by name, so installations without that framework run without it.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "WinTypes.h"

class CATIProduct;

// The type callers cast the looked-up function to.
typedef LONG (*RQ3CAAAPIOptGetElectricalparametersFunction)(CATIProduct* object,
                                                            CATListValCATUnicodeString* pairs);

extern "C" {
// Clears pairs and fills it with the object's electrical attributes, key then
// value: "CATIA" followed by the attribute's name, and the value as one-line
// text (numbers with a point, booleans "1"/"0"). Attributes that cannot be
// rendered are left out. E_FAIL when the object lacks the electrical or the
// specification attribute access; otherwise the result of listing the names.
__attribute__((visibility("default"))) LONG RQ3CAAAPIOptGetElectricalparameters(
    CATIProduct* object, CATListValCATUnicodeString* pairs);
}
