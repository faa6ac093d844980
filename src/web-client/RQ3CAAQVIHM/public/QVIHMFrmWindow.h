// The web-client document window ("the pinned window"): a toolbar page across
// the top and, below it, one browser page per token (a tab), at most one of
// them visible. The content lives in a frame that owns the browsers, maps
// tokens to tab pages and routes JSON messages to them.
//
// The window remembers its rectangle and maximised state in the host
// repository "QuillView" (QVCATSetting): read by build, written when the window
// is destroyed. Defaults: x -1, y -1, 760 wide, 650 high, not maximised. After
// each size change the host reports, it is at least 580 by 580.
//
// Other code recognises the window by its class name "QVIHMFrmWindow". It is
// made and built by the web-client editor (QVFrmEditor) and driven by the
// web-client manager (QVManager).
#pragma once

#include "CATFrmWindow.h"
#include "CATListOfCATUnicodeString.h"
#include "CATString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATCommand;
class CATFrmEditor;
class CATNotification;
class QVCATSetting;
class QVIHMFrame;

class QVIHMFrmWindow : public CATFrmWindow {
  CATDeclareClass;

 public:
  static const char _CteCLASS_NAME[];  // "QVIHMFrmWindow::"

  // Makes the editor the host's current editor when it is not.
  QVIHMFrmWindow(const CATString& name, CATFrmEditor* editor);
  // Saves the geometry.
  ~QVIHMFrmWindow() override;

  // Lays the window out (saved geometry, title, icon) and creates the frame
  // with the toolbar page and one tab page per token; the active token's tab
  // (or the first one when it is empty) is shown. handle: the inbound field's
  // window, given to every browser (origin id of its page messages).
  void build(const CATUnicodeString& toolbarAddress, const CATUnicodeString& addressBase,
             const CATUnicodeString& tokenPrefix, const CATUnicodeString& activeToken,
             const CATListValCATUnicodeString& tokens, HWND handle);

  // Shows the window and makes it the current window of the host's layout; 0.
  long activateWindow();

  // A tab for the token at addressBase + tokenPrefix + token, shown when
  // activate is true. E_FAIL without a frame or for a token that has a tab.
  long createTab(HWND handle, const CATUnicodeString& addressBase, const CATUnicodeString& tokenPrefix,
                 const CATUnicodeString& token, unsigned char activate);
  // Shows the token's tab: 0, 1 when it is the visible one already, E_FAIL
  // for an unknown token or without a frame.
  long activateTab(const CATUnicodeString& token);
  // Closes the token's tab, showing nextToken's first when it is not empty
  // (that result is returned). The only tab left is not closed: last is set
  // and the caller closes the window. E_FAIL without a frame.
  long closeTab(const CATUnicodeString& token, const CATUnicodeString& nextToken, unsigned char& last);
  // "QVHosted": text is token "::" JSON, posted to that token's page while a
  // tab is visible; "QVHostedToolbar": the whole text to the toolbar page.
  // Anything else is dropped.
  void sendJsonMessage(const CATUnicodeString& target, const CATUnicodeString& text);
  // The browser's own context menus of every tab page (not the toolbar's);
  // E_FAIL when one of them failed or without a frame.
  long setAreDefaultContextMenusEnabled(unsigned char enabled);
  // E_FAIL without a frame or toolbar page.
  long openToolbarDevToolsWindow();

  // The window cannot be duplicated: null.
  CATFrmWindow* DuplicateWindow() override;
  void DeleteWindow() override;

 protected:
  void OnWebBrowserFwdMaximizeNotification(CATCommand* sender, CATNotification* notification, void* data);
  void OnWebBrowserFwdMinimizeNotification(CATCommand* sender, CATNotification* notification, void* data);
  void OnWebBrowserFwdRestoreNotification(CATCommand* sender, CATNotification* notification, void* data);
  void OnWebBrowserFwdCloseNotification(CATCommand* sender, CATNotification* notification, void* data);
  void OnWebBrowserFwdWindSizeNotification(CATCommand* sender, CATNotification* notification, void* data);

 private:
  friend struct QVIHMTestPeer;

  unsigned char _maximized;
  unsigned char _minimized;
  int _minimized_x, _minimized_y, _minimized_width, _minimized_height;
  QVIHMFrame* _p_frame;
  QVCATSetting* _p_settings;  // owned
};
