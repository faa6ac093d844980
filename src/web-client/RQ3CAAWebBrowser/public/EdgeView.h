// The native view of one browser component: an MFC view window inside the
// component's native parent, holding the WebView2 controller and web view of
// its page, the page's handlers (local pages, message relay, source changes)
// and its relay socket. The window owns the view: the view deletes itself when
// its window is destroyed, closing its browser first.
#pragma once

#include <memory>
#include <string>

#include "CATUnicodeString.h"
#include "WebView2.h"
#include "afxwin.h"

class EdgeViewSocket;

class EdgeView : public CView {
 public:
  EdgeView();
  ~EdgeView() override;

  // Creates the window, then asks the shared environment for a browser in it:
  // TRUE only when the window exists and that request was accepted.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              CCreateContext* context = nullptr) override;

  // The address loaded when the browser comes (at most 1023 characters); its
  // origin is also the one whose pages' messages are relayed.
  void setUrl(const CATUnicodeString& address);
  const std::u16string& getUrl() const { return _url; }
  // The web view navigates now (when it exists); the address's origin becomes
  // the one relayed.
  void navigate(const CATUnicodeString& address);
  // The origin id (the handle in signed decimal) and, when the port is numeric,
  // the relay socket. A null handle changes nothing.
  void setPITHandle(HWND handle);
  const char* getOriginId() const { return _origin_id; }
  bool hasRelaySocket() const { return _p_socket != nullptr; }
  // The page kind, or null (a heap copy of the text is kept).
  void setPageKind(const char* kind);
  const char* getPageKind() const { return _p_page_kind; }

  ICoreWebView2* getWebView() const { return _p_web_view; }
  ICoreWebView2Controller* getController() const { return _p_controller; }
  ICoreWebView2Settings* getSettings() const { return _p_settings; }

  // Closes the controller (its result; 0 without one) and releases the browser;
  // one still on its way is closed when it comes.
  HRESULT closeBrowser();

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy) override;
  afx_msg void OnDestroy() override;

 private:
  EdgeView(const EdgeView&) = delete;
  EdgeView& operator=(const EdgeView&) = delete;

  void onControllerCreated(HRESULT result, ICoreWebView2Controller* controller);
  void configureSettings();
  HRESULT onResourceRequested(ICoreWebView2WebResourceRequestedEventArgs* args);
  HRESULT onMessageReceived(ICoreWebView2WebMessageReceivedEventArgs* args);
  HRESULT onSourceChanged();
  void removeHandlers();
  // A trusted address: its origin is the origin of the owner's address. Only
  // such pages speak to the companion; local pages are served to any.
  bool isTrusted(const std::string& address) const;
  void fitToClient();

  ICoreWebView2* _p_web_view;
  ICoreWebView2Controller* _p_controller;
  ICoreWebView2Settings* _p_settings;
  std::u16string _url;
  std::u16string _local_folder;
  EventRegistrationToken _source_changed_token;
  EventRegistrationToken _resource_requested_token;
  EventRegistrationToken _message_received_token;
  char _origin_id[1024];
  EdgeViewSocket* _p_socket;
  char* _p_page_kind;
  // "scheme://host:port" of the owner's address; empty: nothing is trusted.
  std::string _trusted_origin;
  // Closed by its owner: a browser that completes later is closed at once.
  bool _closed;
  // Completions that arrive after the view died find it gone.
  std::shared_ptr<EdgeView*> _p_self;
};
