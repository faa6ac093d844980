// The browser-independent face of a browser component: a Dialog component with
// native windows of its own that shows one web page.
#pragma once

#include "CATDlgWindows.h"
#include "CATString.h"
#include "CATUnicodeString.h"

class WebBrowserWindow : public CATDlgWindows {
  CATDeclareClass;

 public:
  // Listens to the component's own creation and resize; call once.
  virtual void build() = 0;
  virtual HRESULT navigate(const CATUnicodeString& address) = 0;
  virtual HRESULT closeWebBrowser() = 0;

 protected:
  WebBrowserWindow(CATDialog* parent, const CATString& name, unsigned long long style);
  ~WebBrowserWindow() override;
};
