/*
 * Builds the host's catalog browser inside our dialog and turns its notifications into PDM
 * commands. build gets a browser from the current editor, adopts its dialog and subscribes to
 * close, select and change. The change handler starts the load of a newly shown catalog, and the
 * select handler writes the documents file before it starts the refresh. Both close handlers
 * destroy the manager, and the window's destructor then ends in closeCatalogBrowser. The methods
 * share _p_browser, which is null before a successful build and after the close.
 */
#include "CatalogBrowserWindow.h"

#include "CATCommandHeader.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATIAlias.h"
#include "CATICatalog.h"
#include "CATICatalogBrowser.h"
#include "CATICatalogBrowserFactory.h"
#include "CATICatalogDescription.h"
#include "CATIDocId.h"
#include "CATOmbDocIdFinder.h"
#include "CatalogBrowserDebugLogFile.h"
#include "CatalogBrowserManager.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "VekDMToXML.h"

CATImplementClass(CatalogBrowserWindow, Implementation, CATDlgDialog, CATNull);

namespace {

const char kClass[] = "CatalogBrowserWindow::";
const CATDlgStyle kWindowStyle = 0x2400001;
const int kCommandFinalLoad = 79;
const int kCommandCatalogBrowser = 106;
const char kLoadAllHeader[] = "Mav2LoadAllDocumentsInCatalog";
const char kRefreshHeader[] = "Mav2RefreshDocumentInCatalog";
const char kDocumentsFile[] = "documents.txt";
const char kSideFileEnd[] = ".dat";
const char kNotOpened[] = "Catalog Browser is not opened";

void log(const char* text) { catalogBrowserLog()->writeMsg("%s", text); }

// An id without a command header is passed over silently; callers get no result.
void startHeader(const char* id) {
  CATCommandHeader* header = nullptr;
  if (SUCCEEDED(CATAfrGetCommandHeader(id, header)) && header) CATAfrStartCommand(id);
}

// Gives null for a null object and for a refused interface alike. A non-null result carries the
// reference added by QueryInterface, which the caller must release.
template <class I>
I* queryOf(CATBaseUnknown* object, const IID& iid) {
  I* out = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out)))) return nullptr;
  return out;
}

}  // namespace

CatalogBrowserWindow::CatalogBrowserWindow(CATDialog* parent)
    : CATDlgDialog(parent, "CatalogBrowserWindow", kWindowStyle) {}

// Also runs after a build that stopped halfway: closeCatalogBrowser copes with a browser or dialog
// that is still null.
CatalogBrowserWindow::~CatalogBrowserWindow() { closeCatalogBrowser(); }

HRESULT CatalogBrowserWindow::build(unsigned char openDefaultCatalog) {
  CatalogBrowserTrace trace(kClass, "build");
  CATFrmEditor* editor = CATFrmEditor::GetCurrentEditor();
  if (!editor) {
    log("Can not access to editor of actif document");
    return E_FAIL;
  }
  auto* factory = queryOf<CATICatalogBrowserFactory>(editor, IID_CATICatalogBrowserFactory);
  if (!factory) {
    log("Can not access to Catalog Browser Factory");
    return E_FAIL;
  }
  CATDlgStyle style = 0;
  if (!openDefaultCatalog) {
    log("No default catalog will be opened");
    style = CATCatalogBrowserNoDefaultCatalog;
  }
  HRESULT rc = factory->CreateCatalogBrowser(_p_browser, style, 1, 1);
  factory->Release();
  if (FAILED(rc) || !_p_browser) {
    log("Can not open Catalog Browser");
    return E_FAIL;
  }
  rc = _p_browser->GetDialog(_p_browser_dialog);
  if (FAILED(rc) || !_p_browser_dialog) {
    log("Can not access to father window. Notifications can not be managed");
    return FAILED(rc) ? rc : E_FAIL;
  }
  _p_browser_dialog->SetFather(this);
  _p_browser_dialog->SetVisibility(CATDlgShow);
  CATUnicodeString shown;
  // Read before the change callback exists, so the handler's first comparison starts from the
  // catalog already shown. The result is ignored: with no catalog, shown stays empty.
  getCurrentCatalog(shown);
  retrieveNotifications();
  // methods, notifications, callbacks and missing run in parallel: index 0 is close, 1 is select,
  // 2 is change. A further notification needs an entry in each of them, a higher loop bound, and
  // its handle in releaseNotifications.
  const CATCommandMethod methods[] = {
      (CATCommandMethod)&CatalogBrowserWindow::onCatalogBrowserCloseNotification,
      (CATCommandMethod)&CatalogBrowserWindow::onCatalogBrowserSelectNotification,
      (CATCommandMethod)&CatalogBrowserWindow::onCatalogBrowserChangeNotification};
  CATNotification* notifications[] = {_p_close_notification, _p_select_notification, _p_change_notification};
  CATCallback* callbacks[] = {&_close_cb, &_select_cb, &_change_cb};
  const char* missing[] = {"Can not access to Close notication. It can not be managed",
                           "Can not access to Select Description notication. It can not be managed",
                           "Can not access to Change Chapter notication. It can not be managed"};
  for (int i = 0; i < 3; ++i) {
    // A missing notification costs only its own callback; the browser still opens and build still
    // returns 0.
    if (!notifications[i]) {
      log(missing[i]);
      continue;
    }
    *callbacks[i] = AddAnalyseNotificationCB(_p_browser_dialog, notifications[i], methods[i], nullptr);
  }
  // Holds back the load for the first change notification, which belongs to the opening itself. It
  // is set only with a change callback, because that handler is what clears it again.
  if (_change_cb) {
    _opening = 1;
    _current_catalog_path = shown;
  }
  if (CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout())
    _editor_cb = layout->GetCallbackManager()->AddCallback(
        this, (CATSubscriberMethod)&CatalogBrowserWindow::onCatalogBrowserCloseEditorNotification,
        CATFrmEditor::EDITOR_CLOSE_ENDED());
  return 0;
}

HRESULT CatalogBrowserWindow::currentPath(CATUnicodeString& path, bool physical) {
  path = CATUnicodeString();
  if (!_p_browser) {
    log(kNotOpened);
    return E_FAIL;
  }
  CATICatalog* catalog = nullptr;
  if (FAILED(_p_browser->GetCurrentCatalog(catalog)) || !catalog) {
    log("Can not access to current catalog");
    return E_FAIL;
  }
  catalog->GetCatalogPath(path);
  catalog->Release();
  CATUnicodeString converted;
  // Only a successful conversion replaces the path. Otherwise the path stays as the browser gave
  // it and the result is still 0.
  if (physical && ENVManager::createInstance()->getCATIAIsUsingDLName() &&
      SUCCEEDED(UTILDLName::getPhysicalPathFromDLName(path, converted)))
    path = converted;
  return 0;
}

HRESULT CatalogBrowserWindow::getCurrentCatalog(CATUnicodeString& path) {
  CatalogBrowserTrace trace(kClass, "getCurrentCatalog");
  return currentPath(path, true);
}

HRESULT CatalogBrowserWindow::getCurrentCompCatalog(CATListValCATUnicodeString& list) {
  CatalogBrowserTrace trace(kClass, "getCurrentCompCatalog");
  if (!_p_browser) {
    log(kNotOpened);
    return E_FAIL;
  }
  // Having no selection yet is no error: the list is left untouched and the result is 0.
  if (!_p_current_comp_path)
    log("Can not access to current comp_catalo.");
  else
    list = *_p_current_comp_path;
  return 0;
}

HRESULT CatalogBrowserWindow::setCurrentCatalog(const CATUnicodeString& path) {
  CatalogBrowserTrace trace(kClass, "setCurrentCatalog");
  if (!_p_browser) return 0;
  catalogBrowserLog()->writeMsg("Openning file : %s ...", path.CastToCharPtr());
  CATIDocId* id = nullptr;
  // A name that gives no document id fails here, before the browser is asked to open anything. A
  // found id is a counted reference, released once OpenCatalog has returned.
  HRESULT rc = CATOmbDocIdFinder::RecoverDocId("File", path, "catalog", id);
  if (SUCCEEDED(rc) && id) {
    rc = _p_browser->OpenCatalog(id);
    log(SUCCEEDED(rc) ? "... OK" : "... error with catalog");
    id->Release();
  } else {
    log("... error with catalog file name");
  }
  return rc;
}

HRESULT CatalogBrowserWindow::setCurrentCompCatalog(const CATListValCATUnicodeString& list) {
  if (!_p_browser) return 0;
  const CATListValCATUnicodeString copy(list);
  return _p_browser->SetCurrentCompPath(copy);
}

HRESULT CatalogBrowserWindow::activateWindow() {
  CatalogBrowserTrace trace(kClass, "activateWindow");
  if (_p_browser_dialog)
    _p_browser_dialog->SetVisibility(CATDlgShow);
  else
    log("Catalog Browser window has not been created yet");
  return 0;
}

HRESULT CatalogBrowserWindow::retrieveNotifications() {
  CatalogBrowserTrace trace(kClass, "retrieveNotifications");
  if (!_p_browser) return E_FAIL;
  // These pointers are only borrowed: releaseNotifications sets them to null without releasing
  // them.
  _p_close_notification = _p_browser->GetCloseNotification();
  _p_select_notification = _p_browser->GetSelectDescriptionNotification();
  _p_change_notification = _p_browser->GetChangeChapterNotification();
  return 0;
}

HRESULT CatalogBrowserWindow::releaseNotifications() {
  for (CATCallback* cb : {&_close_cb, &_select_cb, &_change_cb}) {
    // A handle of 0 was never subscribed or is already removed, so calling this twice does no
    // harm.
    if (*cb) RemoveAnalyseNotificationCB(*cb);
    *cb = 0;
  }
  if (CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout())
    layout->GetCallbackManager()->RemoveCallbacksOn(this);
  _editor_cb = 0;
  _p_close_notification = _p_select_notification = _p_change_notification = nullptr;
  return 0;
}

// The order matters. Unsubscribing comes first, so that a notification sent during the close finds
// no handler in a window being destroyed; our reference is dropped last, because the steps before
// still call the browser. A second call finds _p_browser null and only resets the fields.
HRESULT CatalogBrowserWindow::closeCatalogBrowser() {
  if (_p_browser) {
    releaseNotifications();
    // The browser's dialog outlives this window for a moment: it must not climb to it.
    // The frame may have closed the browser, and deleted that dialog, already: ask for it now.
    CATDialog* dialog = nullptr;
    if (SUCCEEDED(_p_browser->GetDialog(dialog)) && dialog) dialog->SetFather(nullptr);
    _p_browser->CloseBrowser();
    _p_browser->Release();
    _p_browser = nullptr;
  }
  _p_browser_dialog = nullptr;
  _current_catalog_path = CATUnicodeString();
  _opening = 0;
  delete _p_current_comp_path;
  _p_current_comp_path = nullptr;
  return 0;
}

void CatalogBrowserWindow::onCatalogBrowserChangeNotification(CATCommand*, CATNotification*,
                                                              CATCommandClientData) {
  if (!_p_browser) return;
  CATUnicodeString path;
  currentPath(path, true);
  // A change of chapter inside the same catalog stops at this comparison. Going from Plain.catalog
  // to Tools.catalog passes it and looks for Tools.catalog.dat; a second notification for
  // Tools.catalog does not.
  if (path != _current_catalog_path) {
    // Recorded even when the load is held back below, so a catalog opened during command 79 is not
    // loaded by a later chapter change within it.
    _current_catalog_path = path;
    if (PROCManager::getInstance()->get_command() != kCommandFinalLoad && !_opening &&
        UTILFile::existingFile(path + kSideFileEnd))
      startHeader(kLoadAllHeader);
  }
  // Cleared by a notification that leaves the path the same too, so the hold covers one
  // notification only.
  _opening = 0;
}

void CatalogBrowserWindow::onCatalogBrowserSelectNotification(CATCommand*, CATNotification*,
                                                              CATCommandClientData) {
  if (!_p_browser) return;
  ENVManager* environment = ENVManager::createInstance();
  // The properties are initialized before the refresh switch and the temp directory are read from
  // the same object. A failure or a switch turned off ends the handler with the kept component
  // path unchanged.
  if (!environment || FAILED(environment->initializePropertiesForcatalogBrowser(kCommandCatalogBrowser)) ||
      !environment->isRefreshCatalogCompInBrowser())
    return;
  const CATUnicodeString documents = environment->getTempDirectory() + kDocumentsFile;
  CATUnicodeString catalogPath, folder, catalogName;
  // Unlike in the change handler the path is not converted: the documents file gets it as the
  // browser gives it, and the document path below is built on its folder.
  currentPath(catalogPath, false);
  UTILFile::splitPathAndFileName(catalogPath, folder, catalogName);

  CATICatalogDescription* description = nullptr;
  if (FAILED(_p_browser->GetSelectedDescription(description)) || !description) return;
  int type = -1;
  CATBaseUnknown* object = nullptr;
  CATIAlias* alias = nullptr;
  // The chain stops at the first step that fails. object and alias start as null, so the releases
  // at the end fit whichever step was reached.
  if (SUCCEEDED(description->GetDescriptionType(type)) && type == 0 &&
      SUCCEEDED(description->GetObject(object)) && object &&
      (alias = queryOf<CATIAlias>(object, IID_CATIAlias))) {
    // With the folder C:\cat and the alias Bolt.CATPart this is C:\cat\Bolt.CATPart, and the side
    // file looked for below is C:\cat\Bolt.CATPart.dat.
    const CATUnicodeString documentPath = folder + "\\" + alias->GetAlias();
    CATListValCATUnicodeString* compPath = nullptr;
    if (SUCCEEDED(_p_browser->GetCurrentCompPath(compPath)) && compPath) {
      // The window owns the returned list from here on: it is deleted at the next selection or in
      // closeCatalogBrowser. It is kept whether or not the document has a side file.
      delete _p_current_comp_path;
      _p_current_comp_path = compPath;
      _p_current_comp_path->Append(documentPath);
    }
    if (UTILFile::existingFile(documentPath + kSideFileEnd)) {
      CATListValCATUnicodeString files;
      files.Append(catalogPath);
      files.Append(documentPath);
      {
        // The inner scope ends the writer before startHeader, so its destructor has run by the
        // time the command starts.
        VekDMToXML writer(documents.CastToCharPtr());
        writer.writeDocumentsForCatalogBrowser(files);
      }
      startHeader(kRefreshHeader);
    }
  }
  if (alias) alias->Release();
  if (object) object->Release();
  description->Release();
}

void CatalogBrowserWindow::onCatalogBrowserCloseNotification(CATCommand*, CATNotification*,
                                                             CATCommandClientData) {
  // This runs inside the window that is going away. The manager only requests a delayed
  // destruction, so the object stays valid until the handler has returned.
  CatalogBrowserManager::destroyInstance();
}

void CatalogBrowserWindow::onCatalogBrowserCloseEditorNotification(CATCallbackEvent, void*, CATNotification*,
                                                                   CATSubscriberData, CATCallback) {
  // If the browser's own close came first, the manager is already gone and this call deletes
  // nothing.
  CatalogBrowserManager::destroyInstance();
}
