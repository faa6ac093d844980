// The library's life cycle: made when the library is loaded (its first use
// here), it makes the debug log; destroyed when the library is unloaded (at
// the end of the process, or unload() before), it destroys the manager and
// then the log.
#pragma once

#include "CATBaseUnknown.h"

class CatalogBrowserDebugLogFile;

class CatalogBrowserManagerLifeCycleManager : public CATBaseUnknown {
  CATDeclareClass;

 public:
  CatalogBrowserManagerLifeCycleManager();
  ~CatalogBrowserManagerLifeCycleManager() override;

  // The library's one instance, made on first use.
  static CatalogBrowserManagerLifeCycleManager& loaded();
  // What the unload does, ahead of it; the next use loads the library again.
  static void unload();

  CatalogBrowserDebugLogFile* log() const { return _p_log; }

 private:
  CatalogBrowserDebugLogFile* _p_log;  // owned
};
