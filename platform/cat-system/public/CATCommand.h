// The host's command: the root of everything that takes part in the host's
// command tree (dialogs, windows, layouts, the system's commands). A command
// has a name and a father command; notifications travel up that tree.
//
// Notifications: SendNotification hands a notification from this command (the
// sender) to a receiver. The receiver, then each of its father commands in
// turn, looks at its analyse callbacks (AddAnalyseNotificationCB) for that
// sender and that notification; the first command that has some calls them, in
// the order they were added, and the notification goes no further. Delivery is
// synchronous; the notification stays the sender's.
//
// Events of the command itself (its deletion, and what subclasses add) are
// dispatched on its own callback manager (GetCallbackManager): the Delete event
// is dispatched once, with the command as publisher and no notification, when
// the command's deletion begins (DeleteWindow for a window, the destructor
// otherwise).
//
// Delayed destruction: RequestDelayedDestruction releases the command from the
// host's event loop (catloop) once the current work is done; nothing happens
// when the command has died in the meantime or asks while it is being
// destroyed. All of it belongs to the loop's thread.
#pragma once

#include <memory>
#include <vector>

#include "CATCallbackManager.h"
#include "CATEventSubscriber.h"
#include "CATString.h"

class CATNotification;
class CATCommand;

typedef void* CATCommandClientData;
// An analyse callback: the sender, the notification and the data given when
// subscribing. A subclass passes its own method cast to this type:
//   (CATCommandMethod)&MyFrame::OnCreated
typedef void (CATCommand::*CATCommandMethod)(CATCommand* sender, CATNotification* notification,
                                             CATCommandClientData data);

class CATCommand : public CATEventSubscriber {
  CATDeclareClass;

 public:
  explicit CATCommand(CATCommand* father = nullptr, const CATString& name = CATString());
  ~CATCommand() override;
  CATCommand(const CATCommand&) = delete;
  CATCommand& operator=(const CATCommand&) = delete;

  const CATString& GetName() const { return _name; }

  // The father command (notifications go up to it); cleared when it dies.
  CATCommand* GetFatherCommand() const { return _father; }
  void SetFather(CATCommand* father);

  // ---- Notifications ----
  void SendNotification(CATCommand* receiver, CATNotification* notification);
  // Calls method (of this command) when the notification - this very object, or
  // with a class name any notification of that class or a subclass - reaches
  // this command from the sender (null: from any sender). Returns the
  // subscription's number (0 for a null notification or method).
  CATCallback AddAnalyseNotificationCB(CATCommand* sender, CATNotification* notification,
                                       CATCommandMethod method, CATCommandClientData data);
  CATCallback AddAnalyseNotificationCB(CATCommand* sender, const char* notificationClass,
                                       CATCommandMethod method, CATCommandClientData data);
  void RemoveAnalyseNotificationCB(CATCallback callback);
  // What happens when a notification reaches this command: its callbacks for
  // it run; true when there were some (the notification stops here).
  virtual bool AnalyseNotification(CATCommand* sender, CATNotification* notification);

  // ---- Events of the command ----
  static CATCallbackEvent Delete();
  // The command's own callback manager, made on first use; it lives as long as the command.
  CATCallbackManager* GetCallbackManager();

  void RequestDelayedDestruction();

 protected:
  // Dispatches the Delete event now (once).
  void NotifyDelete();

 private:
  struct Analyse;
  CATString _name;
  CATCommand* _father = nullptr;
  std::vector<CATCommand*> _sons;
  std::vector<Analyse> _analyses;
  CATCallbackManager* _callbacks = nullptr;  // owned
  std::shared_ptr<bool> _alive;
  bool _deleteNotified = false;
  bool _destructionRequested = false;
};
