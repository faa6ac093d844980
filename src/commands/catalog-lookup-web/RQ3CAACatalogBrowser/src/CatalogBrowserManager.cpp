/*
 * Keeps one browser window behind a process-wide singleton and forwards the calls to it.
 * createInstance makes the singleton, openWindow builds the window, and the queries answer from
 * that window or return 0 when there is none. _p_window is null while no window is open, so the
 * methods test it or go through openWindow first. closeWindow and destroyInstance both clear their
 * pointer before they destroy what it pointed to.
 */
#include "CatalogBrowserManager.h"

#include "CATApplicationFrame.h"
#include "CatalogBrowserDebugLogFile.h"
#include "CatalogBrowserWindow.h"
#include "WinFormat.h"

CATImplementClass(CatalogBrowserManager, Implementation, CATBaseUnknown, CATNull);

const CATUnicodeString CatalogBrowserManager::_CteCLASS_NAME("CatalogBrowserManager::");
CatalogBrowserManager* CatalogBrowserManager::_p_instance = nullptr;

namespace {

const char kClass[] = "CatalogBrowserManager::";

void log(const char* text) { catalogBrowserLog()->writeMsg("%s", text); }

}  // namespace

CatalogBrowserManager::CatalogBrowserManager() = default;

// Delayed, because destroyInstance is called from the window's own notification handlers: the
// window has to outlive the handler still running in it.
CatalogBrowserManager::~CatalogBrowserManager() { closeWindow(true); }

CatalogBrowserManager* CatalogBrowserManager::createInstance() {
  CatalogBrowserTrace trace(kClass, "createInstance");
  if (_p_instance)
    catalogBrowserLog()->writeMsg("WARNING : instance already created %s",
                                  win::pointerText(_p_instance).c_str());
  else
    _p_instance = new CatalogBrowserManager;
  return _p_instance;
}

CatalogBrowserManager* CatalogBrowserManager::getInstance() { return _p_instance; }

unsigned char CatalogBrowserManager::isInstantiated() { return _p_instance ? 1 : 0; }

long CatalogBrowserManager::destroyInstance() {
  CatalogBrowserTrace trace(kClass, "destroyInstance");
  // The pointer is cleared before the delete, so a nested destroyInstance finds null and deletes
  // nothing. Without an instance the delete of null does nothing either.
  CatalogBrowserManager* going = _p_instance;
  _p_instance = nullptr;
  delete going;
  return 0;
}

long CatalogBrowserManager::openWindow(unsigned char openDefaultCatalog) {
  CatalogBrowserTrace trace(kClass, "openWindow");
  if (_p_window) {
    log("Catalog Browser is already open");
    toFront();
    return 0;
  }
  return createWindow(openDefaultCatalog);
}

long CatalogBrowserManager::createWindow(unsigned char openDefaultCatalog) {
  CatalogBrowserTrace trace(kClass, "createWindow");
  if (_p_window) {
    log("Catalog Browser window is already created");
    return 0;
  }
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  if (!frame) {
    log("Can not created Catalog Browser window (not access to application frame)");
    return E_FAIL;
  }
  CATDialog* mainWindow = frame->GetMainWindow();
  if (!mainWindow) {
    log("Can not created Catalog Browser window (not access to main window)");
    return E_FAIL;
  }
  _p_window = new CatalogBrowserWindow(mainWindow);
  // _p_window is already set here, so a failed build is undone through closeWindow, which leaves
  // the pointer null and isOpen at 0.
  if (FAILED(_p_window->build(openDefaultCatalog))) {
    closeWindow(true);
    return E_FAIL;
  }
  return 0;
}

long CatalogBrowserManager::closeWindow(unsigned char delayed) {
  CatalogBrowserTrace trace(kClass, "closeWindow");
  CatalogBrowserWindow* window = _p_window;
  _p_window = nullptr;
  if (!window) return 0;
  // The manager has forgotten the window by now, so a new one can be opened before a delayed one
  // is gone.
  if (delayed)
    window->RequestDelayedDestruction();
  else
    delete window;
  return 0;
}

long CatalogBrowserManager::openCatalogFile(const CATUnicodeString& path) {
  CatalogBrowserTrace trace(kClass, "openCatalogFile");
  // openWindow returns 0 for a window already open as well as for a new one, so past the check
  // _p_window is not null.
  long rc = openWindow(0);
  if (FAILED(rc)) return rc;
  CATUnicodeString shown;
  rc = _p_window->getCurrentCatalog(shown);
  // With no catalog shown, the E_FAIL of the query is replaced by the result of setCurrentCatalog,
  // since the empty path differs from any real one.
  if (shown != path) rc = _p_window->setCurrentCatalog(path);
  return rc;
}

long CatalogBrowserManager::getOpenedCatalogFile(CATUnicodeString& path) {
  CatalogBrowserTrace trace(kClass, "getOpenedCatalogFile");
  path = CATUnicodeString();
  return _p_window ? _p_window->getCurrentCatalog(path) : 0;
}

long CatalogBrowserManager::getCurrentCompcatalog(CATListValCATUnicodeString& list) {
  CatalogBrowserTrace trace(kClass, "getCurrentCompcatalog");
  // Without a window the list stays as the caller passed it, whereas getOpenedCatalogFile empties
  // its path.
  return _p_window ? _p_window->getCurrentCompCatalog(list) : 0;
}

long CatalogBrowserManager::setCurrectCompcatalog(CATListValCATUnicodeString list) {
  return _p_window ? _p_window->setCurrentCompCatalog(list) : 0;
}

unsigned char CatalogBrowserManager::isOpen() { return _p_window ? 1 : 0; }

long CatalogBrowserManager::toFront() {
  if (_p_window) _p_window->activateWindow();
  return 0;
}
