// Network connections of drive letters.
#pragma once

#include "WinTypes.h"

// The remote name of a mapped drive ("X:"). There are no network drives here:
// every call answers ERROR_NOT_CONNECTED, so callers keep the drive form.
DWORD WNetGetConnectionW(LPCWSTR localName, LPWSTR remoteName, DWORD* length);
