// The catalog browser of the integration: CATIA's own component-catalog
// browser shown in a window of ours, tied to the PDM side. Opening a catalog
// whose side file ("<catalog>.dat") exists starts "Mav2LoadAllDocumentsInCatalog";
// selecting a component whose document has a side file writes "documents.txt"
// (the catalog and the document) and starts "Mav2RefreshDocumentInCatalog".
//
// One manager per process: it lives from createInstance (the browser command,
// the scripting interface) to destroyInstance, run when the user closes the
// browser, when any editor of the layout closes, or when the library unloads.
// It owns the window; the window holds the host's browser. Failures go only to
// the debug log "klix_catalogbrowser_out_<seconds>.log" of TEMP and the result
// codes (0 success). Host user-interface thread only.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"

class CatalogBrowserWindow;

class CatalogBrowserManager : public CATBaseUnknown {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "CatalogBrowserManager::"

  // The singleton, made when missing (an existing one is written as a warning).
  static CatalogBrowserManager* createInstance();
  static CatalogBrowserManager* getInstance();
  static unsigned char isInstantiated();
  // Deletes the singleton (its window closed from the event loop); 0.
  static long destroyInstance();

  ~CatalogBrowserManager() override;

  // Opens the window with the browser (with its default catalog or none);
  // an open window is brought to the front instead. 0 or E_FAIL.
  long openWindow(unsigned char openDefaultCatalog);
  // Deletes the window, at once or from the event loop; 0.
  long closeWindow(unsigned char delayed);
  // Opens the window without default catalog when needed and shows the
  // catalog file unless it is shown already; the result of the last step.
  long openCatalogFile(const CATUnicodeString& path);
  // The catalog shown (physical path); empty and 0 without window.
  long getOpenedCatalogFile(CATUnicodeString& path);
  // The component path the last selection left (the selected document's
  // path appended); 0 without window.
  long getCurrentCompcatalog(CATListValCATUnicodeString& list);
  // Gives the browser that component path again; 0 without window.
  long setCurrectCompcatalog(CATListValCATUnicodeString list);
  unsigned char isOpen();

 private:
  CatalogBrowserManager();
  CatalogBrowserManager(const CatalogBrowserManager&) = delete;
  CatalogBrowserManager& operator=(const CatalogBrowserManager&) = delete;

  long createWindow(unsigned char openDefaultCatalog);
  long toFront();

  CatalogBrowserWindow* _p_window = nullptr;  // owned; null while none is open

  static CatalogBrowserManager* _p_instance;
};
