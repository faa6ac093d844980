/*
 * Implements commands and the host side that activates and cancels them. Commands form a tree of
 * fathers and sons, and a notification climbs from its receiver towards the root until a command
 * has a matching analysis. An activation request is not carried out at once: the scheduler owes it
 * and runs it from the event loop, then keeps the command in its active list until it is
 * cancelled, ended or destroyed. When the last active command leaves, the selector's listeners are
 * told, also from the loop. Every command shares an alive flag with those who hold its bare
 * pointer, who test the flag before using the pointer.
 */
#include "CATCommand.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CATCommandSelector.h"
#include "CATCommandStandIn.h"
#include "CATEventLoop.h"
#include "CATNotification.h"

CATImplementClass(CATCommand, Implementation, CATEventSubscriber, CATNull);

// One subscription to notifications. A non-null notification matches that very object by address;
// otherwise the class name is compared through IsAKindOf. A null sender accepts notifications from
// anyone.
struct CATCommand::Analyse {
  CATCallback id;
  CATCommand* sender;
  CATNotification* notification;  // or
  std::string notificationClass;
  CATCommandMethod method;
  CATCommandClientData data;
};

namespace {

// Ids start at 1, because 0 means that AddAnalyseNotificationCB refused its arguments.
CATCallback nextAnalyse() {
  static CATCallback n = 0;
  return ++n;
}

// Released by the loop: releases the command then, unless it has died.
class CATDelayedDestruction : public CATBaseUnknown {
 public:
  CATDelayedDestruction(CATCommand* target, std::shared_ptr<bool> alive)
      : _target(target), _alive(std::move(alive)) {}
  // The work sits in the destructor because the loop does nothing with the object but release it.
  ~CATDelayedDestruction() override {
    if (*_alive) _target->Release();
  }

 private:
  CATCommand* _target;
  std::shared_ptr<bool> _alive;
};

}  // namespace

// ---- The host's command selector ------------------------------------------------------

CATImplementClass(CATCommandSelector, Implementation, CATBaseUnknown, CATNull);

CATCommandSelector::CATCommandSelector() {}

CATCommandSelector::~CATCommandSelector() { delete _callbacks; }

CATCommandSelector* CATCommandSelector::GetCommandSelectorInstance() {
  // Never destroyed: commands may end while the process ends.
  static CATCommandSelector* selector = new CATCommandSelector;
  return selector;
}

CATCallbackEvent CATCommandSelector::NoMoreActivatedCATCommand() {
  return "CATCommandSelector::NoMoreActivatedCATCommand";
}

// The manager is created on first request and belongs to the selector.
CATCallbackManager* CATCommandSelector::GetCallbackManager() {
  if (!_callbacks) _callbacks = new CATCallbackManager;
  return _callbacks;
}

// The host's record of commands. Each entry pairs a bare pointer with the command's alive flag, so
// an entry can be judged without touching a command that may be gone. No reference is taken on the
// commands.
struct CATCommandScheduler {
  struct Active {
    CATCommand* command;
    std::shared_ptr<bool> alive;
  };
  std::vector<Active> active;  // in the order of activation
  // Those whose activation the host owes: the host's until it has run.
  std::vector<Active> pending;
  // Names of the commands in order of activation, kept after the commands end and until reset.
  std::vector<std::string> activations;

  static CATCommandScheduler& get() {
    // Not destroyed, because the destructor of a command calls forget even when the process is
    // ending.
    static CATCommandScheduler* s = new CATCommandScheduler;
    return *s;
  }

  // The waiting announcement, or 0 for none; the loop's task ids start at 1.
  catloop::TaskId idleTask = 0;

  // Tells the selector's listeners, from the loop, that no command is active
  // (one announcement at a time: a later one replaces one still waiting).
  void announceIdle() {
    if (idleTask) catloop::cancel(idleTask);
    idleTask = catloop::post([] {
      CATCommandScheduler& s = get();
      s.idleTask = 0;
      s.dropDead();
      // A command may have become active between the post and this run; the host is then not idle
      // and nothing is announced.
      if (!s.active.empty()) return;
      CATCommandSelector* selector = CATCommandSelector::GetCommandSelectorInstance();
      selector->GetCallbackManager()->DispatchCallbacks(CATCommandSelector::NoMoreActivatedCATCommand(),
                                                        nullptr, selector);
    });
  }
  // After a command left the active ones: the host is idle again when it was the last.
  void leftActive(bool wasActive) {
    if (!wasActive || !active.empty()) return;
    CATCommandSelector* selector = CATCommandSelector::GetCommandSelectorInstance();
    // Without listeners no task is posted, so the loop's queue stays free of empty work.
    if (selector->GetCallbackManager()->GetCallbackCount(CATCommandSelector::NoMoreActivatedCATCommand()) > 0)
      announceIdle();
  }

  bool isActive(const CATCommand* c) const {
    return std::any_of(active.begin(), active.end(), [&](const Active& a) { return a.command == c; });
  }
  void forget(const CATCommand* c) {
    // Read before the erase. A command that was never active may be destroyed while the list is
    // empty, and that must not count as the host becoming idle.
    const bool was = isActive(c);
    active.erase(
        std::remove_if(active.begin(), active.end(), [&](const Active& a) { return a.command == c; }),
        active.end());
    leftActive(was);
  }
  // Unlike forget, this does not announce idleness.
  void dropDead() {
    active.erase(std::remove_if(active.begin(), active.end(), [](const Active& a) { return !*a.alive; }),
                 active.end());
  }

  // The activation asked for, from the loop.
  void owe(CATCommand* c) {
    std::shared_ptr<bool> alive = c->_alive;
    pending.push_back(Active{c, alive});
    catloop::post([c, alive] {
      CATCommandScheduler& s = get();
      // Compared by flag and not by address, since a new command may occupy the memory of a dead
      // one.
      s.pending.erase(std::remove_if(s.pending.begin(), s.pending.end(),
                                     [&](const Active& p) { return p.alive == alive; }),
                      s.pending.end());
      if (*alive) s.activate(c);
    });
  }
  void activate(CATCommand* c) {
    // Cleared even if the activation is then skipped, so the command can ask again later.
    c->_activationRequested = false;
    if (c->_destructionRequested || isActive(c)) return;
    std::shared_ptr<bool> alive = c->_alive;
    // Listed before Activate runs, so the command already counts as active within its own
    // Activate.
    active.push_back(Active{c, alive});
    activations.push_back(c->GetName().str());
    c->Activate(nullptr, nullptr);
    // Activate may have destroyed or cancelled the command; the flag is tested first because it
    // outlives the command.
    if (*alive && isActive(c)) c->HostActivated();
  }

  // The host ends: the activations it still owes never come. Each such command
  // is released unrun, as its own end after the activation would have done.
  void releaseOwed() {
    std::vector<Active> owed;
    // Works on a local list, because releasing a command can run code that changes pending.
    owed.swap(pending);
    for (const Active& p : owed)
      if (*p.alive && p.command->_activationRequested && !p.command->_destructionRequested)
        p.command->Release();
  }

  // Returns false for a command that is null or not active, and true once Cancel has been called,
  // even if the command died in it.
  bool cancel(CATCommand* c, CATCommand* canceller) {
    dropDead();
    if (!c || !isActive(c)) return false;
    // Removed before Cancel is called, so a nested cancel of the same command finds it inactive
    // and returns false.
    forget(c);
    std::shared_ptr<bool> alive = c->_alive;
    c->Cancel(canceller, nullptr);
    if (*alive) c->HostCancelled();
    return true;
  }
};

CATCommand::CATCommand(CATCommand* father, const CATString& name)
    : _name(name), _alive(std::make_shared<bool>(true)) {
  SetFather(father);
}

CATCommand::~CATCommand() {
  // Comes first, while father, sons and the alive flag are still intact for the listeners. Only
  // then is the flag lowered and the command unlinked.
  NotifyDelete();
  *_alive = false;
  CATCommandScheduler::get().forget(this);
  SetFather(nullptr);
  // Sons are not deleted; they become roots, as their father pointer would otherwise dangle.
  for (CATCommand* son : _sons) son->_father = nullptr;
  _sons.clear();
  delete _callbacks;
}

void CATCommand::SetFather(CATCommand* father) {
  // A command that is its own father would keep the climb in SendNotification going round.
  if (father == this) return;
  if (_father) {
    auto& sons = _father->_sons;
    // Leaving the old father's list first keeps each command in at most one list of sons.
    sons.erase(std::remove(sons.begin(), sons.end(), this), sons.end());
  }
  _father = father;
  if (_father) _father->_sons.push_back(this);
}

// The sender is this command, and the climb starts at the receiver. With C under B under A, a
// notification sent to C that only B and A analyse is consumed by B and does not reach A.
void CATCommand::SendNotification(CATCommand* receiver, CATNotification* notification) {
  if (!notification) return;
  // A callback may delete commands of the chain: each step checks that the next one still lives.
  std::shared_ptr<bool> alive = receiver ? receiver->_alive : nullptr;
  for (CATCommand* c = receiver; c && *alive;) {
    if (c->AnalyseNotification(this, notification)) return;
    if (!*alive) return;
    c = c->_father;
    if (c) alive = c->_alive;
  }
}

CATCallback CATCommand::AddAnalyseNotificationCB(CATCommand* sender, CATNotification* notification,
                                                 CATCommandMethod method, CATCommandClientData data) {
  if (!notification || !method) return 0;
  _analyses.push_back(Analyse{nextAnalyse(), sender, notification, std::string(), method, data});
  return _analyses.back().id;
}

// An empty class name is refused along with null ones, and 0 is returned.
CATCallback CATCommand::AddAnalyseNotificationCB(CATCommand* sender, const char* notificationClass,
                                                 CATCommandMethod method, CATCommandClientData data) {
  if (!notificationClass || !*notificationClass || !method) return 0;
  _analyses.push_back(Analyse{nextAnalyse(), sender, nullptr, notificationClass, method, data});
  return _analyses.back().id;
}

void CATCommand::RemoveAnalyseNotificationCB(CATCallback callback) {
  _analyses.erase(
      std::remove_if(_analyses.begin(), _analyses.end(), [&](const Analyse& a) { return a.id == callback; }),
      _analyses.end());
}

// Returns whether an analysis matched, which ends the climb in SendNotification. As in the
// callback manager, ids are collected first and looked up again, so methods may alter the list or
// delete the command.
bool CATCommand::AnalyseNotification(CATCommand* sender, CATNotification* notification) {
  std::vector<CATCallback> due;
  for (const Analyse& a : _analyses) {
    if (a.sender && a.sender != sender) continue;
    bool match = a.notification ? a.notification == notification
                                : notification->IsAKindOf(a.notificationClass.c_str()) != 0;
    if (match) due.push_back(a.id);
  }
  if (due.empty()) return false;
  std::shared_ptr<bool> alive = _alive;
  for (CATCallback id : due) {
    if (!*alive) break;
    auto it = std::find_if(_analyses.begin(), _analyses.end(), [&](const Analyse& a) { return a.id == id; });
    if (it == _analyses.end()) continue;  // removed by an earlier callback
    // A copy, since the method may remove this entry or make the vector reallocate.
    const Analyse a = *it;
    (this->*a.method)(sender, notification, a.data);
  }
  return true;
}

CATCallbackEvent CATCommand::Delete() { return "CATCommand::Delete"; }

CATCallbackManager* CATCommand::GetCallbackManager() {
  if (!_callbacks) _callbacks = new CATCallbackManager;
  return _callbacks;
}

void CATCommand::NotifyDelete() {
  if (_deleteNotified) return;
  // Set before the dispatch, so that a listener that leads back here, or the destructor after an
  // earlier call, does not announce the deletion twice.
  _deleteNotified = true;
  if (_callbacks) _callbacks->DispatchCallbacks(Delete(), nullptr, this);
}

// Gives up one reference from the loop, so a command can ask for its end while its own methods are
// still on the stack. Other references keep it alive. The flag lets later requests pass without a
// second release and also blocks activation.
void CATCommand::RequestDelayedDestruction() {
  if (_destructionRequested) return;
  _destructionRequested = true;
  catloop::destroyLater(new CATDelayedDestruction(this, _alive));
}

CATStatusChangeRC CATCommand::Activate(CATCommand*, CATNotification*) { return CATStatusChangeRCCompleted; }

CATStatusChangeRC CATCommand::Desactivate(CATCommand*, CATNotification*) {
  return CATStatusChangeRCCompleted;
}

CATStatusChangeRC CATCommand::Cancel(CATCommand*, CATNotification*) { return CATStatusChangeRCCompleted; }

// Only activation requests have an effect. A command with one already owed, already active or due
// for destruction ignores them, so at most one activation is owed at a time.
void CATCommand::RequestStatusChange(CATCommandMsg message, CATNotification*) {
  if (message != CATCommandMsgRequestActivation || _activationRequested || _destructionRequested) return;
  if (CATCommandScheduler::get().isActive(this)) return;
  _activationRequested = true;
  CATCommandScheduler::get().owe(this);
}

// ---- The test's side ----------------------------------------------------------------

namespace catcommand {

// The oldest activation comes first. The pointers carry no reference.
std::vector<CATCommand*> activeCommands() {
  CATCommandScheduler& s = CATCommandScheduler::get();
  s.dropDead();
  std::vector<CATCommand*> out;
  for (const auto& a : s.active) out.push_back(a.command);
  return out;
}

std::vector<std::string> activations() { return CATCommandScheduler::get().activations; }

bool isActive(const CATCommand* command) {
  CATCommandScheduler& s = CATCommandScheduler::get();
  s.dropDead();
  return s.isActive(command);
}

bool cancel(CATCommand* command, CATCommand* canceller) {
  return CATCommandScheduler::get().cancel(command, canceller);
}

// Cancels the most recently activated command and returns false when none is active.
bool stop() {
  CATCommandScheduler& s = CATCommandScheduler::get();
  s.dropDead();
  if (s.active.empty()) return false;
  CATCommand* target = s.active.back().command;
  // Serves as the canceller passed to Cancel; its reference is dropped as soon as the cancellation
  // returns.
  auto* stopper = new CATCommand(nullptr, "CATCommandHeaderStopper");
  const bool cancelled = s.cancel(target, stopper);
  stopper->Release();
  return cancelled;
}

void reset() {
  CATCommandScheduler& s = CATCommandScheduler::get();
  s.active.clear();
  s.activations.clear();
  s.idleTask = 0;
  // Done after the active list is emptied, so commands destroyed here are not taken for the last
  // active one and post no idle announcement. Those still active were dropped without Cancel.
  s.releaseOwed();
}

void announceIdle() { CATCommandScheduler::get().announceIdle(); }

namespace impl {
// Takes the command off the active list without calling Cancel or HostCancelled.
void ended(CATCommand* command) { CATCommandScheduler::get().forget(command); }
}  // namespace impl

}  // namespace catcommand
