// Loading modules by name. "Shcore.dll" is the layer's own: it answers
// GetDpiForMonitor from the desktop's monitors (WinDesktop.h can make it
// absent). Any other name is one of the project's own modules: the name
// without a ".dll" extension plus ".so", looked up beside the running program
// and then where the dynamic loader looks; a name with a folder is taken as a
// path.
#pragma once

#include "WinTypes.h"

// A function of unknown type, to be cast to the real one. Declared with no result
// (Windows gives it one) so that the cast to the real type is warning-free.
typedef void (*FARPROC)(void);

HMODULE LoadLibraryW(LPCWSTR name);
HMODULE LoadLibraryA(LPCSTR name);
// Null when the module has no such function.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

// The module of the running program for a null name (the instance handle of
// its windows); null otherwise.
HMODULE GetModuleHandleW(LPCWSTR name);
