// The Windows API as the system calls it; each topic has its own header.
#pragma once

#include "WinTypes.h"
#include "WinBase.h"
#include "WinUser.h"
