// The test's side of the Dialog framework: the user's answers to notify
// windows and what those windows showed.
#pragma once

#include <string>
#include <vector>

#include "CATDialog.h"
#include "CATDlgWindow.h"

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

}  // namespace catdialog
