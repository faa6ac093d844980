// A notification object that a dialog makes when it is first asked for and
// releases when the dialog goes (the member that holds it goes with it).
#pragma once

#include <string>

#include "CATNotification.h"

namespace catdialog {
namespace impl {

class NotificationSlot {
 public:
  // kind names the notification's class: "DiaOK", "DiaCANCEL", "ComboSelect"
  // for CATDlgDiaOKNotification, ...
  explicit NotificationSlot(const char* kind) : _kind(kind) {}
  ~NotificationSlot();
  NotificationSlot(const NotificationSlot&) = delete;
  NotificationSlot& operator=(const NotificationSlot&) = delete;

  CATNotification* get();

 private:
  std::string _kind;
  CATNotification* _notification = nullptr;  // owned
};

}  // namespace impl
}  // namespace catdialog
