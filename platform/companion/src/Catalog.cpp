// The stand-in companion's catalog services.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "CompanionCatalog.h"
#include "CompanionStandIn.h"

namespace companion {

// Held by shared_ptr and copied into the hooks given to the companion, which can run after the
// CatalogService itself is gone. The mutex guards the lists, the held lock and deliver, which
// hooks and callers' threads both touch.
struct CatalogService::State {
  Companion* companion = nullptr;
  CatalogOptions options;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::function<void(const std::string&)> deliver;
  std::vector<std::string> loadAlls, refreshes, documents;
  std::string held;

  // The file is read before the lock is taken, so other callers do not wait for it. The list
  // passed is recognised by its address: a refresh also becomes the held lock, a load-all leaves
  // that unchanged.
  void keep(const Request& request, std::vector<std::string>& locks) {
    std::string bytes;
    readWholeFile(companion->directory() + "/documents.txt", bytes);
    {
      std::lock_guard<std::mutex> lock(mutex);
      documents.push_back(bytes);
      locks.push_back(request.param("process_id"));
      if (&locks == &refreshes) held = request.param("process_id");
    }
    changed.notify_all();
  }
  bool reload() {
    std::string lockId;
    std::function<void(const std::string&)> send;
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Taken and cleared in one locked step, so one refresh gives at most one reload: a second
      // call finds it empty and returns false. The send function is copied out and runs unlocked,
      // so it may call back into the service.
      lockId = held;
      held.clear();
      send = deliver;
    }
    if (lockId.empty()) return false;
    // Written before the message goes out, so that its receiver finds the lock id already there.
    companion->writeFile("runFromCor", lockId + "\r\n");
    if (send) send("Mav2ReloadCatalogBrowser");
    return true;
  }
  // The list passed must belong to this State, since it is read under this State's mutex.
  bool waitFor(const std::vector<std::string>& seen, size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return seen.size() >= count; });
  }
};

CatalogService::CatalogService(Companion& companion, CatalogOptions options)
    : _state(std::make_shared<State>()) {
  _state->companion = &companion;
  _state->options = std::move(options);
  std::shared_ptr<State> state = _state;
  companion.on("LoadAllDocumentsInCatalog")
      .file("results", _state->options.loadResults)
      .hook([state](const Request& r) { state->keep(r, state->loadAlls); })
      .reply(":ok");
  companion.on("RefreshDocumentInCatalog").hook([state](const Request& r) {
    state->keep(r, state->refreshes);
    if (state->options.reloadAfterRefresh) state->reload();
  });
}

CatalogService::~CatalogService() {
  std::lock_guard<std::mutex> lock(_state->mutex);
  // The hooks stay with the companion: later refreshes are still recorded, but nothing is
  // delivered any more.
  _state->deliver = nullptr;
}

void CatalogService::setInbound(std::function<void(const std::string&)> deliver) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->deliver = std::move(deliver);
}

bool CatalogService::reload() { return _state->reload(); }

std::vector<std::string> CatalogService::loadAllLocks() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->loadAlls;
}

std::vector<std::string> CatalogService::refreshLocks() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->refreshes;
}

std::vector<std::string> CatalogService::documentsFiles() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->documents;
}

std::string CatalogService::heldLock() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->held;
}

bool CatalogService::waitForRefreshes(size_t count, int timeoutMs) const {
  return _state->waitFor(_state->refreshes, count, timeoutMs);
}

bool CatalogService::waitForLoadAlls(size_t count, int timeoutMs) const {
  return _state->waitFor(_state->loadAlls, count, timeoutMs);
}

}  // namespace companion
