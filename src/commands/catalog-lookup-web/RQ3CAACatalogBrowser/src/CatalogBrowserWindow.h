// The window of ours that holds CATIA's catalog browser: it builds the
// browser through the current editor's factory, makes itself the father of
// the browser's dialog and listens to its notifications and to the closing
// of the layout's editors. Private to the library; the manager owns it.
#pragma once

#include "CATDlgDialog.h"
#include "CATEventSubscriber.h"
#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"

class CATICatalogBrowser;
class CATNotification;

class CatalogBrowserWindow : public CATDlgDialog {
  CATDeclareClass;

 public:
  explicit CatalogBrowserWindow(CATDialog* parent);
  ~CatalogBrowserWindow() override;

  HRESULT build(unsigned char openDefaultCatalog);
  HRESULT getCurrentCatalog(CATUnicodeString& path);
  HRESULT getCurrentCompCatalog(CATListValCATUnicodeString& list);
  HRESULT setCurrentCatalog(const CATUnicodeString& path);
  // Hands a copy of the list to the browser; its result, 0 without browser.
  HRESULT setCurrentCompCatalog(const CATListValCATUnicodeString& list);
  HRESULT activateWindow();
  HRESULT closeCatalogBrowser();
  HRESULT retrieveNotifications();
  HRESULT releaseNotifications();

  void onCatalogBrowserChangeNotification(CATCommand* sender, CATNotification* notification,
                                          CATCommandClientData data);
  void onCatalogBrowserSelectNotification(CATCommand* sender, CATNotification* notification,
                                          CATCommandClientData data);
  void onCatalogBrowserCloseNotification(CATCommand* sender, CATNotification* notification,
                                         CATCommandClientData data);
  void onCatalogBrowserCloseEditorNotification(CATCallbackEvent event, void* publisher,
                                               CATNotification* notification, CATSubscriberData data,
                                               CATCallback callback);

 private:
  // The browser's catalog path; with physical, a DLName path turned into its folder's path.
  HRESULT currentPath(CATUnicodeString& path, bool physical);

  CATICatalogBrowser* _p_browser = nullptr;                    // counted
  CATListValCATUnicodeString* _p_current_comp_path = nullptr;  // owned
  CATDialog* _p_browser_dialog = nullptr;                      // the browser's
  CATNotification* _p_close_notification = nullptr;
  CATNotification* _p_select_notification = nullptr;
  CATNotification* _p_change_notification = nullptr;
  CATUnicodeString _current_catalog_path;  // physical
  unsigned char _opening = 0;
  CATCallback _close_cb = 0, _select_cb = 0, _change_cb = 0, _editor_cb = 0;
};
