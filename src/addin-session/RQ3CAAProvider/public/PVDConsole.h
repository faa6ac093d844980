// The provider chain's console lines: "<context> : <message>" on the standard
// output, only while the debug flag CATIA_INDEPENDENT_OUTPUT is on.
#pragma once

void PVDWriteConsole(const char* context, const char* message);
