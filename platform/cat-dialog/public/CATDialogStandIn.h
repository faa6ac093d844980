// The test's side of the Dialog framework: the user's answers to notify
// windows and what those windows showed, the dialogs alive and the user's
// actions on them, and the user's choice in a file dialog.
#pragma once

#include <string>
#include <vector>

#include "CATDialog.h"
#include "CATDlgWindow.h"

class CATDlgFile;

namespace catdialog {

// The answer of the next DisplayBlocked (1 OK, 2 Cancel, 3 Yes, 4 No, or any other value).
void queueNotifyAnswer(int answer);
// While set, a box with no answer queued is closed with its default button, as
// a user who only confirms it: Yes for a question of Yes and No (and Cancel),
// OK for any other. Unset (the default, and after reset), it answers 0: no box
// could be shown.
void answerNotifiesByDefault(bool byDefault);

// ---- The dialogs alive and what the user does with them
// The dialog of that name made last (a window or a control), itself or below
// root when one is given; null when none is alive.
CATDialog* find(const std::string& name, CATDialog* root = nullptr);
// The user can reach the dialog: it and its fathers are shown and sensitive.
bool reachable(const CATDialog* dialog);
// The user types the text into an editor (CATDlgEditor.h), in place of what
// it holds: the native window's text, so its selection-change notification
// follows from the loop. False, nothing typed, for another dialog or one the
// user cannot reach.
bool userTypes(CATDialog* editor, const std::string& text);
// The user chooses a line of a combo (CATDlgCombo.h): it is selected, then the
// combo's select notification is sent at once. False, nothing chosen, for
// another dialog, one the user cannot reach, or no such line.
bool userChooses(CATDialog* combo, int line);
// The user clicks OK, Apply or Cancel of a dialog box (CATDlgDialog.h): its
// notification at once, nothing else. False for another dialog or a box the
// user cannot reach.
bool userClicksOK(CATDialog* box);
bool userClicksApply(CATDialog* box);
bool userClicksCancel(CATDialog* box);
// The user clicks a check button (CATDlgCheckButton.h): its state turns over.
// False, nothing changed, for another dialog or one the user cannot reach.
bool userClicksCheck(CATDialog* button);

struct NotifyRecord {
  HWND owner;  // the father's window
  std::string name;
  CATDlgStyle style;
  std::string message;  // UTF-8
  std::string title;
  int answer;
  bool byDefault = false;  // no answer was queued: the box's default button closed it
};
std::vector<NotifyRecord> notifies();

// The user clicks the window's close box: its window-close notification
// (CATDlgWindow.h), nothing else.
void userClosesWindow(CATDlgWindow* window);

// Forgets the queued answers and the records.
void reset();

// The file dialogs shown now (CATDlgFile.h), in the order they were made.
std::vector<CATDlgFile*> shownFileDialogs();
// The user chooses the path in the last of them and clicks OK (false when none
// is shown); or clicks Cancel.
bool userChoosesFile(const std::string& path);
bool userCancelsFileDialog();

}  // namespace catdialog
