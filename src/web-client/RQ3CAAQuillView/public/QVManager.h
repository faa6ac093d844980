// The rest of the system's one way to the hosted web client (Quill View). It
// asks the companion for the web client's configuration ("GetQVPropertiesCommand",
// one line of "key=value" pieces separated by "__param__": qv_url, toolbar_url,
// token_prefix, active_token, tokens), keeps it in class statics, opens the one
// web-client window through the web-client editor, finds that window again
// among the host's windows, and forwards tab operations and JSON messages to it.
// A tab's page address is qv_url + token_prefix + token, concatenated.
//
// When the user deletes the window the companion is told, once, through the
// closing relay line (SOCKManager::sendQvhClosing) naming the first token,
// unless the window was closed with closeWindow(true) or no token is left.
//
// One instance per process: the add-in session creates and destroys it. The
// manager holds no browser: pages and tabs belong to the window.
#pragma once

#include "CATBaseUnknown.h"
#include "CATEventSubscriber.h"
#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATFrmWindow;
class QVIHMFrmWindow;

class QVManager : public CATBaseUnknown {
  CATDeclareClass;

 public:
  static const char _CteCLASS_NAME[];  // "QVManager::"

  // Creates the singleton when there is none; the existing one otherwise.
  static QVManager* createInstance();
  // The singleton or null; never creates one.
  static QVManager* getInstance();
  static void destroyInstance();

  ~QVManager() override;

  // Brings the window to the front when it exists, else creates it.
  long openWindow();
  // Asks the companion for the configuration, stores it and builds the window.
  // E_FAIL without a configuration manager; 0 without a companion client
  // (nothing built).
  long createWindow();
  // Closes the window; with the flag set the companion is not told. 0.
  long closeWindow(unsigned char closed_by_system);
  // Restores a minimised window and makes it the active one; 0 without a window.
  long toFront();
  unsigned char isOpen();
  // Whether the window is of the class "QVIHMFrmWindow" (false for null); 0.
  long isAnQVWindow(CATFrmWindow* window, unsigned char& result);
  // Whether the host's current window is of the class "QVIHMFrmWindow"; 0.
  long isActiveWindow(unsigned char& result);

  // Tab operations: the window's result, or 0 without a window.
  long createTab(const CATUnicodeString& token, unsigned char activate);
  long activateTab(const CATUnicodeString& token);
  // Closing the only tab left closes the whole window (closeWindow(false)).
  long closeTab(const CATUnicodeString& token, const CATUnicodeString& next_token);
  // target "QVHosted": text is a token, "::" and the JSON for that token's
  // page; "QVHostedToolbar": the JSON for the toolbar page. Nothing without a window.
  void sendJsonMessage(const CATUnicodeString& target, const CATUnicodeString& text);
  long setAreDefaultContextMenusEnabled(unsigned char enabled);
  // E_FAIL without a window.
  long openToolbarDevToolsWindow();

  // The inbound field's window: the origin id of the pages of browsers created
  // from now on. A null handle is ignored.
  void setPITHandle(HWND handle);
  // Parses a configuration reply into the statics (keys case ignored; a later
  // reply replaces only the keys it carries); 0.
  long setConfigurations(CATUnicodeString reply);

 private:
  friend struct QVManagerTestPeer;

  QVManager();
  QVManager(const QVManager&) = delete;
  QVManager& operator=(const QVManager&) = delete;

  long pinWindow();
  long createPinnedWindow();
  // The last window of the class "QVIHMFrmWindow" in the host's layout; null when none.
  QVIHMFrmWindow* getPinnedWindow();
  long closePinnedWindow();
  long sendQvhClosingMessage();
  // The window's deletion event (data: the manager that subscribed).
  static void onDeleteQvHostedPin(CATCallbackEvent event, void* publisher, CATNotification* notification,
                                  CATSubscriberData data, CATCallback callback);
  void onPinnedWindowDeleted();

  HWND _pit_handle;
  unsigned char _closed_by_system;
  CATCallback _delete_subscription;

  static QVManager* _p_instance;
  static CATUnicodeString _qv_url_base;
  static CATUnicodeString _toolbar_url;
  static CATUnicodeString _token_prefix;
  static CATUnicodeString _active_token;
  static CATListValCATUnicodeString _tokens;
};
