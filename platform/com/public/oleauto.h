// BSTR and VARIANT services of the automation runtime.
#pragma once

#include "oaidl.h"

// A new BSTR with a copy of the zero-terminated text; null for a null text.
BSTR SysAllocString(const OLECHAR* text);
// A new BSTR of length characters copied from text (which may hold zeros), or left
// zero-filled when text is null.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// Frees a BSTR; a null BSTR is accepted.
void SysFreeString(BSTR text);
// Characters of a BSTR (0 for null).
UINT SysStringLen(BSTR text);

void VariantInit(VARIANTARG* value);
// Frees what the variant owns (a BSTR, a reference to an object) and makes it VT_EMPTY.
// DISP_E_BADVARTYPE for a type this runtime does not know; the variant is left as it was.
HRESULT VariantClear(VARIANTARG* value);
