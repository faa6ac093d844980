// The add-in session: the first piece of the system that runs and the last that
// stops. Made with the session add-in when the host starts, it starts what
// lives for the whole host session (the installation configuration, the debug
// flags asked of the companion, the debug logs, the embedded-browser check and,
// with a hosted web client, the information-window settings, the mouse-over
// listener and the web-client manager); at the host's first idle moment it
// makes the information dialog and the hidden inbound toolbar; on an
// unhandled host error it reports the crash trace to the companion; when the
// host's main window is deleted it asks the companion to stop the gateway and
// deletes itself with what it made.
#pragma once

#include "CATEventSubscriber.h"
#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class IWDialog;
class PITToolbar;
class QVManager;

class RQ3CAASession : public CATEventSubscriber {
  CATDeclareClass;

 public:
  // Names of host environment variables.
  static const CATUnicodeString _CteCATERRORLOG_VAR_ENV;  // "CATErrorLog"
  static const CATUnicodeString _CteCATTEMP_VAR_ENV;      // "CATTemp"

  // One operation under two names: the singleton, made on the first call;
  // null only when memory runs out.
  static RQ3CAASession* createInstance();
  static RQ3CAASession* getInstance();
  // Deletes the singleton when there is one; 0.
  static HRESULT removeInstance();

  // The host's callbacks (their arguments are not used).
  void onNoMoreActivatedCATCommand(CATCallbackEvent event, void* publisher, CATNotification* notification,
                                   CATSubscriberData data, CATCallback callback);
  void onPITCreated(CATCallbackEvent event, void* publisher, CATNotification* notification,
                    CATSubscriberData data, CATCallback callback);
  void onUnhandledErrorNotif(CATCallbackEvent event, void* publisher, CATNotification* notification,
                             CATSubscriberData data, CATCallback callback);
  void onDeleteApplication(CATCallbackEvent event, void* publisher, CATNotification* notification,
                           CATSubscriberData data, CATCallback callback);

  // The batch scripts whose runs keep the gateway going at exit, in order.
  const CATListValCATUnicodeString& batchScripts() const { return _batch_scripts; }

 private:
  friend struct RQ3CAASessionTestPeer;

  RQ3CAASession();
  ~RQ3CAASession() override;
  RQ3CAASession(const RQ3CAASession&) = delete;
  RQ3CAASession& operator=(const RQ3CAASession&) = delete;

  // Sets the WebView2 flag and tells the toolbar environment; 0.
  HRESULT checkWebView2Env();
  // Deletes the browser's cache when the marker asks for it: the result of the
  // folder deletion, else E_FAIL.
  HRESULT clearWebView2Cache();
  void createFilesNotExeDGList();
  // The host's crash trace named in the last line of its error log; empty when none.
  CATUnicodeString getAbendTraceFile();
  // 0 and the companion's port (0 while unknown).
  HRESULT getSocketPort(int& port);
  // Whether the gateway is stopped at exit: not when the host runs a batch
  // script named after "-macro".
  bool isDisconnectGateway();

  static RQ3CAASession* _p_instance;

  CATCallback _idle_subscription = 0;
  CATCallback _deletion_subscription = 0;
  CATCallback _error_subscription = 0;
  CATCallback _toolbar_subscription = 0;
  int _socket_port = 0;
  unsigned char _batch = 0;
  unsigned char _webview2 = 0;
  PITToolbar* _p_toolbar = nullptr;  // the host frame's
  IWDialog* _p_dialog = nullptr;     // the host frame's
  QVManager* _p_qv_manager = nullptr;
  CATListValCATUnicodeString _batch_scripts;
};
