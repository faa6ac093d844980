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

// Copies a variant: a BSTR is duplicated, an object gets a reference, an array is copied.
HRESULT VariantCopy(VARIANTARG* target, const VARIANTARG* source);

// One-dimensional arrays of VT_VARIANT, VT_BSTR, VT_I4, VT_I2, VT_R8 or VT_BOOL
// elements, numbered from lowerBound; null for another element type.
SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count);
// Frees the array and what its elements own.
HRESULT SafeArrayDestroy(SAFEARRAY* array);
HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* type);
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound);
// Copies the element at *index into value (a VARIANT*, BSTR*, LONG*, ... by the
// element type); the caller frees the copy. DISP_E_BADINDEX outside the bounds.
HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* index, void* value);
// Stores a copy of *value (a VARIANT*, a BSTR, a LONG*, ...: for BSTR arrays the
// BSTR itself, otherwise a pointer to the value) at *index.
HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* index, void* value);
