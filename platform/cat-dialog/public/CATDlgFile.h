// The host's file dialog: a window in which the user chooses a file, among
// those its filters let through, starting in its directory. Nothing is chosen
// here: the test plays the user (CATDialogStandIn.h, userChoosesFile), which
// sets the selection and has the dialog send its OK notification to itself
// (it climbs the fathers, CATCommand.h). The dialog stays shown after OK or
// Cancel: whoever made it hides or destroys it.
#pragma once

#include <vector>

#include "CATDlgWindow.h"
#include "CATNotification.h"
#include "CATString.h"
#include "CATUnicodeString.h"

class CATDlgFile : public CATDlgWindow {
  CATDeclareClass;

 public:
  CATDlgFile(CATDialog* father, const CATString& name, CATDlgStyle style = 0);
  ~CATDlgFile() override;

  void SetTitle(const CATUnicodeString& title);
  const CATUnicodeString& GetTitle() const { return _title; }
  void SetDirectory(const CATUnicodeString& directory);
  const CATUnicodeString& GetDirectory() const { return _directory; }
  // count filters: a description each ("HTML File (index.html)") and its pattern ("index.html").
  void SetFilterStrings(const CATUnicodeString* descriptions, const CATString* patterns, int count);
  const std::vector<CATUnicodeString>& GetFilterDescriptions() const { return _descriptions; }
  const std::vector<CATString>& GetFilterPatterns() const { return _patterns; }
  // The path the user chose; empty before a choice.
  void GetSelection(CATUnicodeString& path) const { path = _selection; }

  CATNotification* GetDiaOKNotification() const { return _ok; }
  CATNotification* GetDiaCANCELNotification() const { return _cancel; }

  // The user's choice (CATDialogStandIn.h): the selection set, then OK sent.
  void choose(const CATUnicodeString& path);
  void cancel();

 private:
  CATUnicodeString _title;
  CATUnicodeString _directory;
  std::vector<CATUnicodeString> _descriptions;
  std::vector<CATString> _patterns;
  CATUnicodeString _selection;
  CATNotification* _ok;      // owned
  CATNotification* _cancel;  // owned
};
