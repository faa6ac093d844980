// The information window: a small host dialog holding one embedded browser
// page (the component "IWQVComponent", a page of the kind "QVPanels") that
// shows the PDM summary of an object. One per process: the add-in session
// creates and builds it at its first idle moment, and it lives with the host's
// frame to the end of the process (removeInstance only forgets it). The
// settings give it the summary address; the show-information command places
// and shows it; the inbound channel passes it the JSON messages of its page
// and the browser's context-menu switch, and hands it the inbound field's
// window handle.
//
// It hides itself as soon as the user turns to another window: while it is
// shown, a check runs every 50 ms (an application time-out) and closes it when
// the active window is neither the dialog nor a window of its own browser
// (its page's developer tools). The mouse-over listener stops the check while
// CATIA is in the background, starts it again when CATIA comes back (asking
// to bring the dialog to the front when the cursor was over it) and closes
// the dialog when another program comes to the front.
#pragma once

#include "CATDlgDialog.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATCommand;
class CATNotification;
class EdgeBrowserWindow;

class IWDialog : public CATDlgDialog {
  CATDeclareClass;

 public:
  static const int CteWINDOW_WIDTH;   // 350
  static const int CteWINDOW_HEIGHT;  // 550

  // The existing dialog, or a new one built under the host's main window; null
  // without the host's frame.
  static IWDialog* createInstance();
  static IWDialog* getInstance();
  // Forgets the dialog; the host's frame keeps it.
  static void removeInstance();

  // Makes the browser component, gives the dialog its size, follows its
  // visibility and close box, and hides it.
  void build();
  // Hides a shown dialog and stops its check; a hidden one stays as it is.
  void close();
  // E_FAIL without component or before the browser view exists.
  HRESULT navigate(const CATUnicodeString& url);
  // Stores the address and gives it to the component; loads it at once when
  // the view exists (it is loaded when the view comes otherwise). The same
  // address again changes nothing.
  void setUrl(const CATUnicodeString& url);
  CATUnicodeString getUrl() const { return _url; }

  // Forwarded to the browser component (nothing, or 0, without one).
  void sendJsonMessage(const CATUnicodeString& text);
  HRESULT setAreDefaultContextMenusEnabled(bool on);
  // A null handle is ignored.
  void setPITHandle(HWND handle);
  // 0 first; E_FAIL without component.
  HRESULT getBrowserProcessId(unsigned int& id);

  // Starts the check from the active window of now; with activate, the next
  // check brings the dialog to the front instead of closing it. Nothing
  // without the host's application.
  void startCheckActivateState(bool activate);
  // Stops the check; 0.
  HRESULT stopCheckActivateState();
  // The window belongs to the dialog's browser (its process) and is not the
  // developer tools of another page than the dialog's: the dialog may stay.
  bool isOwnBrowserWindow(HWND window);

  // "IWDialog" at index 0, then the host's dialog's.
  CATString GetResourceFilename(int index) override;

  void onWebBrowserCreateNotification(CATCommand* sender, CATNotification* notification, void* data);
  // Shown: the check starts from the active window of now.
  void onVisibilityNotification(CATCommand* sender, CATNotification* notification, void* data);
  // The close box closes the dialog.
  void onWindCloseNotification(CATCommand* sender, CATNotification* notification, void* data);
  // The check (the time-out's callback; client: the dialog).
  static void checkActivateState(CATCommand* client, int milliseconds, void* data);

 private:
  explicit IWDialog(CATDialog* father);
  ~IWDialog() override;
  IWDialog(const IWDialog&) = delete;
  IWDialog& operator=(const IWDialog&) = delete;
  EdgeBrowserWindow* browser() const;
  // The next check in _time milliseconds (a pending one dropped first).
  void armCheck();

  static const int _time;  // 50: the check's period in milliseconds
  static IWDialog* _p_instance;
  static HWND _p_previous_activated_wnd;  // null after a close or a stop
  static bool _need_to_activate;

  CATDialog* _p_component = nullptr;  // a child: the dialog tree deletes it
  CATUnicodeString _url;
  bool _view_created = false;
};
