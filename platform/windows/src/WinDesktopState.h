// What the module loader shares with the desktop: the stand-in "Shcore.dll".
#pragma once

#include <string>

#include "LibLoaderApi.h"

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

}  // namespace detail
}  // namespace desktop
}  // namespace win
