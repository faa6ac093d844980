// The automation types of the host's scripting interfaces.
#pragma once

#include "oaidl.h"
#include "oleauto.h"

// A BSTR: the caller frees what a get_ call returns with SysFreeString.
typedef BSTR CATBSTR;
typedef VARIANT_BOOL CAT_VARIANT_BOOL;
typedef LONG CATLONG;
