// A state command: a command that the host drives as a graph of states, agents
// and transitions (CATDialogAgent.h, CATDialogState.h).
//
//   class MyCommand : public CATStateCommand {
//     void BuildGraph() override {
//       _done = new CATDialogAgent("Done");
//       _done->AcceptOnNotify(nullptr, "MyDoneNotification");
//       CATDialogState* waiting = GetInitialState("waiting");
//       waiting->AddDialogAgent(_done);
//       AddTransition(waiting, nullptr, IsOutputSetCondition(_done),
//                     Action((ActionMethod)&MyCommand::finish));
//     }
//   };
//
// Life, as the host runs it:
// - Made with an exclusive or shared mode, the command is activated by the
//   host from the event loop (CATCommand.h). At its first activation the host
//   builds its graph (BuildGraph) and makes the initial state current: the
//   state's agents become active, then its enter action runs.
// - Each value an active agent takes makes the command look, from the event
//   loop, at the transitions that leave the current state, in the order they
//   were added; the first whose condition holds fires: the leave action of its
//   state (unless the transition leads back to that state), its action, then
//   the enter action of its target. A transition to itself keeps the state
//   current and its agents active. One value fires at most one transition.
// - A transition without target ends the command: no state is current any
//   more, the host lists it no longer as active and destroys it later
//   (RequestDelayedDestruction).
// - When the host cancels it (catcommand::cancel, catcommand::stop), the
//   command's Cancel runs and the graph stops: no action runs any more.
//
// GetLastNotification is the notification that valued the agent of the
// condition of the transition fired last (null when that agent was valued
// without one, or when the condition names no agent); the command counts it
// until the next transition fires or the command dies.
#pragma once

#include <memory>
#include <vector>

#include "CATDialogAgent.h"
#include "CATDialogState.h"

class CATFrmEditor;

class CATStateCommand : public CATDialogAgent {
  CATDeclareClass;

 public:
  explicit CATStateCommand(const CATString& name, CATDlgEngBehavior behaviour = 0,
                           CATCommandMode mode = CATCommandModeExclusive);
  ~CATStateCommand() override;

  // Builds the states, agents and transitions; the host calls it once.
  virtual void BuildGraph();

  // The initial state, made at the first call with that name (later calls give
  // the same state, whatever the name).
  CATDialogState* GetInitialState(const CATString& name);
  CATDialogState* AddDialogState(const CATString& name);
  // The current state; null before the first activation and after the end.
  CATDialogState* GetCurrentState() const { return _current; }

  // The parts of the graph; the command keeps them until it dies. Undo and
  // redo methods are accepted and never run.
  CATDiaAction* Action(ActionMethod method, ActionMethod undo = nullptr, ActionMethod redo = nullptr,
                       void* data = nullptr);
  CATStateCondition* IsOutputSetCondition(CATDialogAgent* agent);
  CATStateCondition* IsLastModifiedAgentCondition(CATDialogAgent* agent);
  CATStateCondition* Condition(ConditionMethod method, void* data = nullptr);
  // to null: to the end of the command. condition null: always.
  CATDialogTransition* AddTransition(CATDialogState* from, CATDialogState* to,
                                     CATStateCondition* condition = nullptr, CATDiaAction* action = nullptr);

  CATNotification* GetLastNotification() const { return _lastNotification; }

  // The editor current when the command was made (the command counts it); null without one.
  CATFrmEditor* GetEditor() const;

  // "CATStateCommand" at index 0, then the agent's levels.
  CATString GetResourceFilename(int index) override;

  // The graph has ended (transition to the end, or the host's cancel).
  bool IsEnded() const { return _ended; }

 private:
  friend class CATDialogAgent;
  friend class CATDialogState;
  void HostActivated() override;
  void HostCancelled() override;
  void enter(CATDialogState* state);
  void run(CATDiaAction* action);
  bool holds(const CATStateCondition* condition);
  void fire(CATDialogTransition* transition);
  void end();
  // An agent of the current state was valued.
  void agentValued(CATDialogAgent* agent);
  void evaluate();
  // The first state command whose state takes an agent is the agent's.
  void adopt(CATDialogAgent* agent);
  void forgetAgent(CATDialogAgent* agent);

  std::shared_ptr<bool> _engineAlive;
  std::vector<CATDialogState*> _states;  // counted
  std::vector<CATDiaAction*> _actions;
  std::vector<CATStateCondition*> _conditions;
  std::vector<CATDialogTransition*> _transitions;
  CATDialogState* _initial = nullptr;
  CATDialogState* _current = nullptr;
  CATDialogAgent* _lastModified = nullptr;
  CATNotification* _lastNotification = nullptr;  // counted
  CATFrmEditor* _editor = nullptr;               // counted
  bool _built = false;
  bool _ended = false;
};
