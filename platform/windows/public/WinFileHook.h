// The test's side of the layer's opens: a hook that runs just before
// CreateFileW and NtOpenFile open an entry, given what they are about to open
// (the UTF-8 path, "/" separators; for NtOpenFile the folder's final path and
// the name) and the access asked. A test swaps an entry there, between a check
// that named it and the open that acts on it, to show that the code acting
// holds on to what it opened. One hook for the process, run on the opening
// thread; while it runs, opens of that thread do not call it again.
//
//   win::files::ScopedOpenHook hook([&](const std::string& path, DWORD access) { ... });
#pragma once

#include <functional>
#include <string>

#include "WinTypes.h"

namespace win {
namespace files {

using OpenHook = std::function<void(const std::string& hostPath, DWORD access)>;

// Replaces the hook (an empty one removes it).
void setOpenHook(OpenHook hook);

// The hook for the life of the object.
class ScopedOpenHook {
 public:
  explicit ScopedOpenHook(OpenHook hook) { setOpenHook(std::move(hook)); }
  ~ScopedOpenHook() { setOpenHook(nullptr); }
  ScopedOpenHook(const ScopedOpenHook&) = delete;
  ScopedOpenHook& operator=(const ScopedOpenHook&) = delete;
};

}  // namespace files
}  // namespace win
