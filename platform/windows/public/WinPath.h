// Where a Windows path string meets the Linux file system. The system builds
// paths with backslashes in the 8-bit code page; the operating system wants
// UTF-8 with slashes. Every call of the layer that hands a path to the
// operating system goes through hostPath.
#pragma once

#include <string>

namespace win {

// Windows-1252 path with "\" or "/" separators -> UTF-8 path with "/".
std::string hostPath(const char* path);
std::string hostPath(const std::string& path);
// The same for a wide (UTF-16) path.
std::string hostPath(const std::u16string& path);

}  // namespace win
