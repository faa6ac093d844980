// A top-level dialog window: the base of documents, notify windows and dialog boxes.
#pragma once

#include "CATDialog.h"

class CATDlgWindow : public CATDialog {
  CATDeclareClass;

 public:
  ~CATDlgWindow() override;

  // The window-close notification (the window's own object, made when first
  // asked for): sent by the window to itself (it climbs the fathers) when the
  // user clicks its close box (catdialog::userClosesWindow). The host does
  // nothing else: the window's owner decides what closing means.
  CATNotification* GetWindCloseNotification();

 protected:
  CATDlgWindow(CATDialog* father, const CATString& name, CATDlgStyle style, const char* windowClass);
  // topLevel false: a window inside its father's window (a document window of
  // the application's main window), hidden at first too.
  CATDlgWindow(CATDialog* father, const CATString& name, CATDlgStyle style, const char* windowClass,
               bool topLevel);

 private:
  CATNotification* _close = nullptr;  // owned; made when asked for
};
