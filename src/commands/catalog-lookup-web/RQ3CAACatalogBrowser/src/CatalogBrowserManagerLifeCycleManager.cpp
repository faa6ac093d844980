#include "CatalogBrowserManagerLifeCycleManager.h"

#include "CatalogBrowserDebugLogFile.h"
#include "CatalogBrowserManager.h"

CATImplementClass(CatalogBrowserManagerLifeCycleManager, Implementation, CATBaseUnknown, CATNull);

namespace {

// The library's instance; the static object's end is the library's unload.
struct Library {
  CatalogBrowserManagerLifeCycleManager* instance = nullptr;
  ~Library() { CatalogBrowserManagerLifeCycleManager::unload(); }
};

Library& library() {
  static Library loaded;
  return loaded;
}

}  // namespace

CatalogBrowserManagerLifeCycleManager::CatalogBrowserManagerLifeCycleManager()
    : _p_log(new CatalogBrowserDebugLogFile) {
  _p_log->open();
}

CatalogBrowserManagerLifeCycleManager::~CatalogBrowserManagerLifeCycleManager() {
  CatalogBrowserManager::destroyInstance();
  delete _p_log;
}

CatalogBrowserManagerLifeCycleManager& CatalogBrowserManagerLifeCycleManager::loaded() {
  if (!library().instance) library().instance = new CatalogBrowserManagerLifeCycleManager;
  return *library().instance;
}

void CatalogBrowserManagerLifeCycleManager::unload() {
  // The manager's destruction still writes to the log: the instance stays
  // reachable until its destructor has run.
  delete library().instance;
  library().instance = nullptr;
}
