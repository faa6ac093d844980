// The layer's handle table: a HANDLE is a key to a shared kernel-object stand-in.
#pragma once

#include <memory>

#include "WinTypes.h"

namespace win {

struct KernelObject {
  virtual ~KernelObject() = default;
  // Called when the last handle to the object is closed.
  virtual void lastHandleClosed() {}
  // WaitForSingleObject on the object: whether it is signaled within the time
  // (INFINITE: no limit). Only objects that answer waitable can be waited for.
  virtual bool waitable() const { return false; }
  virtual bool wait(DWORD /*milliseconds*/) { return false; }
};

HANDLE addHandle(std::shared_ptr<KernelObject> object);
// The object behind a handle; null for an unknown or closed handle.
std::shared_ptr<KernelObject> findHandle(HANDLE handle);
template <class T>
std::shared_ptr<T> findHandleOf(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(findHandle(handle));
}
// False for an unknown handle.
bool closeHandle(HANDLE handle);

}  // namespace win
