/*
 * Stands in for a file dialog whose user is the calling program. A dialog registers itself in a
 * list while it lives; the user functions pick the newest one that is shown and make it send its
 * OK or Cancel notification. The chosen path is stored in the dialog before OK is sent.
 */
#include "CATDlgFile.h"

#include <algorithm>
#include <string>
#include <vector>

#include "CATDialogStandIn.h"

CATImplementClass(CATDlgFile, Implementation, CATDlgWindow, CATNull);

class CATDlgFileOKNotification : public CATNotification {
  CATDeclareClass;
};
CATImplementClass(CATDlgFileOKNotification, Implementation, CATNotification, CATNull);

class CATDlgFileCancelNotification : public CATNotification {
  CATDeclareClass;
};
CATImplementClass(CATDlgFileCancelNotification, Implementation, CATNotification, CATNull);

namespace {

// The file dialogs alive, in the order they were made.
std::vector<CATDlgFile*>& alive() {
  static auto* dialogs = new std::vector<CATDlgFile*>;
  return *dialogs;
}

}  // namespace

// Made as a top-level window, thus hidden at first: the user functions do not find it until it is
// shown.
CATDlgFile::CATDlgFile(CATDialog* father, const CATString& name, CATDlgStyle style)
    : CATDlgWindow(father, name, style, "CATDlgFile"),
      _ok(new CATDlgFileOKNotification),
      _cancel(new CATDlgFileCancelNotification) {
  alive().push_back(this);
}

CATDlgFile::~CATDlgFile() {
  std::vector<CATDlgFile*>& dialogs = alive();
  dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), this), dialogs.end());
  _ok->Release();
  _cancel->Release();
}

void CATDlgFile::SetTitle(const CATUnicodeString& title) { _title = title; }

void CATDlgFile::SetDirectory(const CATUnicodeString& directory) { _directory = directory; }

// Replaces the earlier filters. The two lists stay the same length, with an empty entry wherever
// an array is null; a count of 0 clears both.
void CATDlgFile::SetFilterStrings(const CATUnicodeString* descriptions, const CATString* patterns,
                                  int count) {
  _descriptions.clear();
  _patterns.clear();
  for (int i = 0; i < count; ++i) {
    _descriptions.push_back(descriptions ? descriptions[i] : CATUnicodeString());
    _patterns.push_back(patterns ? patterns[i] : CATString());
  }
}

void CATDlgFile::choose(const CATUnicodeString& path) {
  // Stored first, because the receiver of the OK notification reads the path from the dialog.
  _selection = path;
  SendNotification(this, _ok);
}

// The selection of an earlier choice is left as it was.
void CATDlgFile::cancel() { SendNotification(this, _cancel); }

namespace catdialog {

std::vector<CATDlgFile*> shownFileDialogs() {
  std::vector<CATDlgFile*> shown;
  for (CATDlgFile* dialog : alive())
    if (dialog->GetVisibility() == CATDlgShow) shown.push_back(dialog);
  return shown;
}

bool userChoosesFile(const std::string& path) {
  const std::vector<CATDlgFile*> shown = shownFileDialogs();
  if (shown.empty()) return false;
  CATUnicodeString text;
  text.BuildFromUTF8(path);
  // The list is in creation order, so the last entry is the newest dialog shown.
  shown.back()->choose(text);
  return true;
}

bool userCancelsFileDialog() {
  const std::vector<CATDlgFile*> shown = shownFileDialogs();
  if (shown.empty()) return false;
  shown.back()->cancel();
  return true;
}

}  // namespace catdialog
