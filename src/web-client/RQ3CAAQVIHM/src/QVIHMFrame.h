// The content of the web-client window: the toolbar page in row 0, the tab
// area in row 1 with at most one tab page shown, and the map from token to tab
// page ("QVHostedTabsMap", entries tagged "EdgeBrowserWindow"). The browsers
// and the tab area are Dialog children and die with the frame; the map owns
// nothing.
#pragma once

#include <vector>

#include "CATCallbackManager.h"
#include "CATDlgFrame.h"
#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATNotification;
class EdgeBrowserWindow;
class TYPMapCATUnicodeStringPVoid;

class QVIHMFrame : public CATDlgFrame {
  CATDeclareClass;

 public:
  explicit QVIHMFrame(CATDialog* parent);
  ~QVIHMFrame() override;

  // Arguments as QVIHMFrmWindow::build.
  void build(const CATUnicodeString& toolbarAddress, const CATUnicodeString& addressBase,
             const CATUnicodeString& tokenPrefix, const CATUnicodeString& activeToken,
             const CATListValCATUnicodeString& tokens, HWND handle);

  long createTab(HWND handle, const CATUnicodeString& addressBase, const CATUnicodeString& tokenPrefix,
                 const CATUnicodeString& token, unsigned char activate);
  long activateTab(const CATUnicodeString& token);
  long closeTab(const CATUnicodeString& token, const CATUnicodeString& nextToken, unsigned char& last);
  void sendJsonMessage(const CATUnicodeString& target, const CATUnicodeString& text);
  long setAreDefaultContextMenusEnabled(unsigned char enabled);
  long openToolbarDevToolsWindow();

  EdgeBrowserWindow* getToolbar() const { return _p_toolbar; }
  EdgeBrowserWindow* getVisibleTab() const { return _p_visible_tab; }
  // The token's tab page; null when it has none.
  EdgeBrowserWindow* findTab(const CATUnicodeString& token) const;
  CATDlgFrame* getTabArea() const { return _p_tab_content_frm; }

 protected:
  void OnWebBrowserCreateNotification(CATCommand* sender, CATNotification* notification, void* data);

 private:
  // A browser waiting for its native window: the address to load then.
  struct PendingNavigation {
    EdgeBrowserWindow* browser;
    CATUnicodeString address;
    CATCallback subscription;
  };

  // A hidden tab page for the token (not yet in the map).
  EdgeBrowserWindow* newTab(HWND handle, const CATUnicodeString& address, const CATUnicodeString& token);
  // Navigates the browser to the address once its native window exists.
  void navigateWhenCreated(EdgeBrowserWindow* browser, const CATUnicodeString& address);
  void dropPendingNavigation(EdgeBrowserWindow* browser);
  void showTab(EdgeBrowserWindow* tab);
  void logBrowser(EdgeBrowserWindow* browser, const CATUnicodeString& loggedName);

  EdgeBrowserWindow* _p_toolbar;
  EdgeBrowserWindow* _p_visible_tab;
  TYPMapCATUnicodeStringPVoid* _p_tabs_map;
  CATDlgFrame* _p_tab_content_frm;
  std::vector<PendingNavigation*> _pending;  // owned
};
