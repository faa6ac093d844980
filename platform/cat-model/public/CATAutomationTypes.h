// The value types of the host's automation interfaces (the CATIA* objects that
// scripts see). The same typedefs as CATBSTR.h of the frame, so that both can be
// included together.
#pragma once

#include "oaidl.h"
#include "oleauto.h"

typedef BSTR CATBSTR;
typedef VARIANT_BOOL CAT_VARIANT_BOOL;
typedef LONG CATLONG;
typedef VARIANT CATVariant;
// Automation lists (of files, of values): one-dimensional SAFEARRAYs.
typedef SAFEARRAY CATSafeArrayVariant;
