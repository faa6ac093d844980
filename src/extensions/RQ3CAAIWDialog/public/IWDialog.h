// The information window: a small host dialog holding one embedded browser
// page (the component "IWQVComponent", a page of the kind "QVPanels") that
// shows the PDM summary of an object. One per process: the add-in session
// creates and builds it at its first idle moment, and it lives with the host's
// frame to the end of the process (removeInstance only forgets it). The
// settings give it the summary address; the inbound channel passes it the
// JSON messages of its page and the browser's context-menu switch, and hands it
// the inbound field's window handle.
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

  // Makes the browser component, gives the dialog its size, and hides it.
  void build();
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

  void onWebBrowserCreateNotification(CATCommand* sender, CATNotification* notification, void* data);

 private:
  explicit IWDialog(CATDialog* father);
  ~IWDialog() override;
  IWDialog(const IWDialog&) = delete;
  IWDialog& operator=(const IWDialog&) = delete;
  EdgeBrowserWindow* browser() const;

  static IWDialog* _p_instance;

  CATDialog* _p_component = nullptr;  // a child: the dialog tree deletes it
  CATUnicodeString _url;
  bool _view_created = false;
};
