#include "WinHandle.h"

#include <atomic>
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

// Moves with every handle closed. A handle value is never given twice, so the
// object found for a handle stays its object while this has not moved.
std::atomic<uint64_t> closedHandles{0};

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
    closedHandles.fetch_add(1, std::memory_order_release);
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
  // A loop that tests one handle again and again (a change watch asked without
  // waiting) finds it without the table's lock while no handle was closed. The
  // object is not kept alive by this.
  struct LastFound {
    HANDLE handle = nullptr;
    uint64_t closed = 0;
    std::weak_ptr<win::KernelObject> object;
  };
  thread_local LastFound last;
  const uint64_t closed = win::closedHandles.load(std::memory_order_acquire);
  std::shared_ptr<win::KernelObject> object;
  if (handle && handle == last.handle && closed == last.closed) object = last.object.lock();
  if (!object) {
    object = win::findHandle(handle);
    if (object) last = LastFound{handle, closed, object};
  }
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
