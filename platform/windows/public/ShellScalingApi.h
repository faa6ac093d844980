// The DPI of a monitor. Windows exports GetDpiForMonitor from "Shcore.dll";
// callers load it by name (LibLoaderApi.h) and call it through this type.
#pragma once

#include "WinTypes.h"

enum MONITOR_DPI_TYPE { MDT_EFFECTIVE_DPI = 0, MDT_ANGULAR_DPI = 1, MDT_RAW_DPI = 2, MDT_DEFAULT = 0 };

// E_INVALIDARG for an unknown monitor or DPI kind; both outputs are left as
// they were then.
typedef HRESULT (*GetDpiForMonitorFunction)(HMONITOR monitor, MONITOR_DPI_TYPE type, UINT* dpiX, UINT* dpiY);
