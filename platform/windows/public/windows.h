// The Windows API as the system calls it; each topic has its own header.
#pragma once

#include "LibLoaderApi.h"
#include "ProcessThreadsApi.h"
#include "SysInfoApi.h"
#include "WinBase.h"
#include "WinError.h"
#include "WinNetwk.h"
#include "WinTypes.h"
#include "WinUser.h"
