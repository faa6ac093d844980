// Loading modules by name. "Shcore.dll" is the layer's own: it answers
// GetDpiForMonitor from the desktop's monitors (WinDesktop.h can make it
// absent). Any other name is one of the project's own modules: the name
// without a ".dll" extension plus ".so", looked up beside the running program
// and then where the dynamic loader looks; a name with a folder is taken as a
// path. A test can make a module fail to load or lack a function (WinDesktop.h).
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

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x1
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x2
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x4
// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, name is an address: the module
// that holds it (the running program, or a module loaded by LoadLibrary). The
// other forms are not offered: FALSE and ERROR_INVALID_PARAMETER.
BOOL GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module);
// The full path of the module's file (a null module: the running program), as
// the operating system gives it; the length written, or size with the text cut
// and ERROR_INSUFFICIENT_BUFFER when the buffer is too small, or 0 for an
// unknown module.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR path, DWORD size);
