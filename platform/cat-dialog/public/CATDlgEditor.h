// A one-line text editor. Its native window (class "Edit") holds the text, so
// whatever sets that window's text (SetWindowTextW, also from another thread
// or another process through the window layer) changes the editor's text.
//
// The selection-change notification (the editor's own object) is sent by the
// editor to itself (it climbs the fathers, CATCommand.h):
// - once when the host has realised the editor, from the event loop (the
//   loop's first turn after it was made: the host puts the caret into the new
//   field);
// - while each text set on its native window by anything but the editor's own
//   SetText is delivered, so that it reads that text: one per text, the same
//   text twice included. A text set from another thread or process is
//   delivered from the loop (WinUser.h), one after the other.
#pragma once

#include "CATDialog.h"
#include "CATNotification.h"
#include "CATUnicodeString.h"
#include "WinUser.h"

class CATDlgEditor : public CATDialog {
  CATDeclareClass;

 public:
  CATDlgEditor(CATDialog* father, const CATString& name, CATDlgStyle style = 0);
  ~CATDlgEditor() override;

  // The program's own change: no notification.
  void SetText(const CATUnicodeString& text);
  // The whole text of the native window.
  CATUnicodeString GetText() const;

  CATNotification* GetEditSelectionChangeNotification() const { return _selection; }

  // How many characters the field is wide.
  void SetVisibleTextWidth(int characters) { _width = characters; }
  int GetVisibleTextWidth() const { return _width; }

 private:
  static LRESULT CALLBACK editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void tellSelection();

  CATNotification* _selection;  // owned
  WNDPROC _previous = nullptr;
  bool _settingOwnText = false;
  int _width = 0;
};
