// What the module loader shares with the desktop: the stand-in "Shcore.dll".
#pragma once

#include <string>

#include "LibLoaderApi.h"
#include "WinTypes.h"

namespace win {
namespace desktop {
namespace detail {

bool shcoreAvailable();
void countLoadLibrary(const std::string& normalisedName);
void recordLoadRequest(const std::string& name);
bool moduleRefused(const std::string& normalisedName);
bool functionHidden(const std::string& normalisedName, const std::string& function);
// "GetDpiForMonitor" of the stand-in Shcore; null for any other name.
FARPROC shcoreFunction(const char* name);
// Lower case, without a ".dll" extension.
std::string normaliseModuleName(const std::string& name);

// Hands a text for a window of another handle space to the process that holds
// that space: 1 set there, 0 that process has no such window, -1 no process
// takes texts for that space.
int sendTextToOtherProcess(HWND window, const std::u16string& text);

}  // namespace detail
}  // namespace desktop
}  // namespace win
