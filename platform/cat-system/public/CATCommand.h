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
//
// The host's command life: the host activates a command (Activate), may
// deactivate it (Desactivate) and cancels it (Cancel); each returns a status
// that the host only records. A command asks to be activated with
// RequestStatusChange(CATCommandMsgRequestActivation): the host activates it
// from the event loop, once, unless it died or asked for its destruction
// before. Once activated it is active (CATCommandStandIn.h lists the active
// commands) until the host cancels it, it ends or it dies. Until its
// activation the command is the host's: when the host ends first
// (catcommand::reset) the activation never comes, and the host releases the
// command unrun, as the command's own end would have. The host's stop
// command cancels the most recently activated active command, with itself as
// the canceller (catcommand::stop).
#pragma once

#include <memory>
#include <vector>

#include "CATCallbackManager.h"
#include "CATEventSubscriber.h"
#include "CATString.h"

class CATNotification;
class CATCommand;

typedef void* CATCommandClientData;

// What Activate, Desactivate and Cancel answer.
enum CATStatusChangeRC { CATStatusChangeRCCompleted = 0, CATStatusChangeRCAborted = 1 };

// The messages of RequestStatusChange, by the values the system passes.
enum CATCommandMsg { CATCommandMsgRequestActivation = 1 };

// How a command takes part in the host's command scheduling, by the values the
// system passes: an exclusive or shared command is one the host activates (a
// state command made with either is activated as soon as it exists); an
// undefined one (agents) is never activated by the host itself.
enum CATCommandMode { CATCommandModeExclusive = 0, CATCommandModeShared = 1, CATCommandModeUndefined = 3 };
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
  bool IsDestructionRequested() const { return _destructionRequested; }

  // ---- The host's command life ----
  // Each does nothing here and answers CATStatusChangeRCCompleted.
  virtual CATStatusChangeRC Activate(CATCommand* fromClient, CATNotification* notification);
  virtual CATStatusChangeRC Desactivate(CATCommand* fromClient, CATNotification* notification);
  virtual CATStatusChangeRC Cancel(CATCommand* fromClient, CATNotification* notification);
  // See above; any other message changes nothing. The notification is not kept.
  void RequestStatusChange(CATCommandMsg message, CATNotification* notification = nullptr);

 protected:
  // Dispatches the Delete event now (once).
  void NotifyDelete();

 private:
  friend struct CATCommandScheduler;
  // The host's side, after the command's own Activate or Cancel ran (the
  // dialog engine starts and stops state commands here).
  virtual void HostActivated() {}
  virtual void HostCancelled() {}

  struct Analyse;
  CATString _name;
  CATCommand* _father = nullptr;
  std::vector<CATCommand*> _sons;
  std::vector<Analyse> _analyses;
  CATCallbackManager* _callbacks = nullptr;  // owned
  std::shared_ptr<bool> _alive;
  bool _deleteNotified = false;
  bool _destructionRequested = false;
  bool _activationRequested = false;
};
