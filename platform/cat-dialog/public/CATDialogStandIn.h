// The test's side of the Dialog framework: the user's answers to notify
// windows and what those windows showed, and the user's choice in a file dialog.
#pragma once

#include <string>
#include <vector>

#include "CATDialog.h"
#include "CATDlgWindow.h"

class CATDlgFile;

namespace catdialog {

// The answer of the next DisplayBlocked (1 OK, 2 Cancel, 3 Yes, 4 No, or any other value).
void queueNotifyAnswer(int answer);

struct NotifyRecord {
  HWND owner;  // the father's window
  std::string name;
  CATDlgStyle style;
  std::string message;  // UTF-8
  std::string title;
  int answer;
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
