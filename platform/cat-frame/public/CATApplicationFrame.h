// The host's main frame: its main window (the application document, a dialog
// document with a status bar) and the status-bar message. The frame answers the
// host's automation object (CATIAApplication) through QueryInterface.
#pragma once

#include "CATBaseUnknown.h"
#include "CATDlgDocument.h"
#include "CATUnicodeString.h"

class CATApplicationFrame : public CATBaseUnknown {
  CATDeclareClass;

 public:
  // The frame of the running host; null when there is none.
  static CATApplicationFrame* GetFrame();

  // The main window, the parent of the host's boxes and dialogs.
  CATDlgWindow* GetMainWindow() const;
  CATDlgDocument* GetApplicationDocument() const { return _document; }

  // Shows a message in the status bar; type 0 is a plain message.
  void SetMessage(const CATUnicodeString& text, int type = 0);

  ~CATApplicationFrame() override;

 private:
  friend struct CATHostAccess;
  explicit CATApplicationFrame(CATDlgDocument* document);

  CATDlgDocument* _document;  // owned
};
