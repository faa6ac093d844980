// Processes, files, file times, errors and code-page conversion.
#pragma once

#include "WinTypes.h"
