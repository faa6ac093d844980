// Windows, monitors, message boxes.
#pragma once

#include "WinTypes.h"
