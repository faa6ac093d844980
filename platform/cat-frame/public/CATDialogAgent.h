// A dialog agent: what a state command (CATStateCommand.h) waits for. An agent
// is active while a state that holds it is the current state of its command;
// only an active agent takes a value, and each value it takes makes its
// command look for a transition (from the event loop, once per value taken).
// An agent that got its value stays valued until it is re-armed
// (InitializeAcquisition): a valued agent satisfies its output-set condition
// whatever agent was valued last.
//
// An agent takes its value from a notification of a class it accepts
// (AcceptOnNotify) that reaches it (SendNotification with the agent as
// receiver), or without notification when its command accepts it (Accept).
// Its behaviour and mode are kept as given; every active agent reacts to each
// value it takes.
//
// Agents are the creator's: it ends them with RequestDelayedDestruction. An
// agent that dies leaves the states and conditions of its command.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CATCommand.h"

class CATStateCommand;

typedef uint64_t CATDlgEngBehavior;

class CATDialogAgent : public CATCommand {
  CATDeclareClass;

 public:
  explicit CATDialogAgent(const CATString& name, CATDlgEngBehavior behaviour = 0,
                          CATCommandMode mode = CATCommandModeUndefined);
  ~CATDialogAgent() override;

  void SetBehavior(CATDlgEngBehavior behaviour) { _behaviour = behaviour; }
  CATDlgEngBehavior GetBehavior() const { return _behaviour; }
  CATCommandMode GetMode() const { return _mode; }

  // Accepts notifications of the class (or a subclass) from the sender (null:
  // from any sender).
  void AcceptOnNotify(CATCommand* sender, const char* notificationClass);
  // Valued without notification; nothing while the agent is not active.
  void Accept();
  int IsOutputSet() const { return _valued ? 1 : 0; }
  // The notification the agent was valued with (borrowed; null without one).
  CATNotification* GetValuingNotification() const { return _notification; }
  // Re-armed: not valued, its notification let go.
  void InitializeAcquisition();

  // The resource file of the agent's class level: its class name at index 0.
  virtual CATString GetResourceFilename(int index);

  // Active: a state that holds the agent is the current state of its command.
  bool IsActive() const;

  // A notification it accepts values it (and stops there); any other climbs on.
  bool AnalyseNotification(CATCommand* sender, CATNotification* notification) override;

 protected:
  // Values the agent (the notification counted, null for none); false when
  // the agent is not active.
  bool TakeValue(CATNotification* notification);

 private:
  friend class CATStateCommand;
  struct Acceptance {
    CATCommand* sender;
    std::string notificationClass;
  };
  CATDlgEngBehavior _behaviour;
  CATCommandMode _mode;
  std::vector<Acceptance> _accepted;
  bool _valued = false;
  CATNotification* _notification = nullptr;  // counted
  // The state command whose states hold the agent (the first that took it).
  CATStateCommand* _owner = nullptr;
  std::shared_ptr<bool> _ownerAlive;
};
