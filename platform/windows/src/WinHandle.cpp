#include "WinHandle.h"

#include <cstdint>
#include <map>
#include <mutex>

#include "WinBase.h"

namespace win {
namespace {

struct Table {
  std::mutex mutex;
  std::map<uintptr_t, std::shared_ptr<KernelObject>> objects;
  std::map<KernelObject*, int> handleCounts;
  // Handle values are multiples of 4 as on Windows, never 0 or -1.
  uintptr_t next = 0x1000;
};

Table& table() {
  static Table* t = new Table;  // never destroyed: reapers may outlive static destruction
  return *t;
}

}  // namespace

HANDLE addHandle(std::shared_ptr<KernelObject> object) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  uintptr_t key = t.next;
  t.next += 4;
  ++t.handleCounts[object.get()];
  t.objects[key] = std::move(object);
  return reinterpret_cast<HANDLE>(key);
}

std::shared_ptr<KernelObject> findHandle(HANDLE handle) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second;
}

bool closeHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> object;
  bool last = false;
  {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == t.objects.end()) return false;
    object = std::move(it->second);
    t.objects.erase(it);
    auto count = t.handleCounts.find(object.get());
    if (--count->second == 0) {
      t.handleCounts.erase(count);
      last = true;
    }
  }
  if (last) object->lastHandleClosed();
  return true;
}

}  // namespace win

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  const std::shared_ptr<win::KernelObject> object = win::findHandle(handle);
  if (!object || !object->waitable()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return object->wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE handle) {
  if (!win::closeHandle(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
