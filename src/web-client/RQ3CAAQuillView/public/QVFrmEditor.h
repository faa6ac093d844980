// The editor of the web-client window. It has no document: it builds the
// window, makes the web client's root object (QVRootObject) its UI-active
// object so that the frame shows the empty workshop "QVWorkshop", and makes
// the host's commands "NewWindow", "FileSave" and "FileSaveAs" unavailable
// (they mean nothing for a browser window; nothing here makes them available
// again).
//
// Made by the web-client manager for each new window; the manager closes it
// (Close) to close the window, and the host disposes of it afterwards.
#pragma once

#include "CATFrmEditor.h"
#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATFrmWindow;
class QVIHMFrmWindow;

class QVFrmEditor : public CATFrmEditor {
  CATDeclareClass;

 public:
  QVFrmEditor();
  ~QVFrmEditor() override;

  // Makes the editor current with the root object UI-active, then the host's
  // activation; a maximised window is refreshed.
  void Activate() override;
  using CATFrmEditor::Activate;

  // Builds the window "MyQVIHMFrmWindow" with these arguments
  // (QVIHMFrmWindow::build), makes the root object UI-active, withdraws the
  // three host commands and activates the window; returns it.
  virtual CATFrmWindow* CreateDefaultWindow(const CATUnicodeString& toolbarAddress,
                                            const CATUnicodeString& addressBase,
                                            const CATUnicodeString& tokenPrefix,
                                            const CATUnicodeString& activeToken,
                                            const CATListValCATUnicodeString& tokens, HWND handle);

 private:
  QVFrmEditor(const QVFrmEditor&) = delete;
  QVFrmEditor& operator=(const QVFrmEditor&) = delete;

  // The window while the host's layout still lists it; null otherwise.
  QVIHMFrmWindow* window() const;
  void makeRootObjectUIActive();

  QVIHMFrmWindow* _p_window;
};
