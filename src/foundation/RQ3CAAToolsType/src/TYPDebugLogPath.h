// Where the foundation's debug logs live.
#pragma once

#include "CATUnicodeString.h"

// TEMP (or "\temp\" when TEMP is not set), a backslash and the file name.
CATUnicodeString TYPDebugLogPath(const char* fileName);
// Deletes a log file left by an earlier run, when there is one.
void TYPDeleteOldDebugLog(const CATUnicodeString& path);
