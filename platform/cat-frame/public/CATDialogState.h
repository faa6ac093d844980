// The parts of a state command's graph (CATStateCommand.h): states, the
// transitions between them, their conditions and their actions. Every part is
// made by its state command and belongs to it: it dies with the command.
#pragma once

#include <vector>

#include "CATBaseUnknown.h"
#include "CATBoolean.h"
#include "CATString.h"
#include "CATUnicodeString.h"

class CATDialogAgent;
class CATStateCommand;

// An action or a condition: a method of the state command (a derived class
// passes its own method cast to this type) with the data given when it was made.
typedef CATBoolean (CATStateCommand::*ActionMethod)(void* data);
typedef CATBoolean (CATStateCommand::*ConditionMethod)(void* data);

// The stand-in has no undo: an action is its method and data.
class CATDiaAction {
 public:
  ActionMethod GetMethod() const { return _method; }
  void* GetData() const { return _data; }

 private:
  friend class CATStateCommand;
  CATDiaAction(ActionMethod method, void* data) : _method(method), _data(data) {}
  ActionMethod _method;
  void* _data;
};

// Holds when its agent is valued (output set), when its agent is the one valued
// last (last modified), or when its method answers true.
class CATStateCondition {
 private:
  friend class CATStateCommand;
  enum Kind { OutputSet, LastModified, Method };
  CATStateCondition(Kind kind, CATDialogAgent* agent, ConditionMethod method, void* data)
      : _kind(kind), _agent(agent), _method(method), _data(data) {}
  Kind _kind;
  CATDialogAgent* _agent;  // null once the agent died
  ConditionMethod _method;
  void* _data;
};

class CATDialogState : public CATBaseUnknown {
  CATDeclareClass;

 public:
  const CATString& GetName() const { return _name; }

  // The agents that the state waits for (an agent is added once).
  void AddDialogAgent(CATDialogAgent* agent);
  bool HoldsAgent(const CATDialogAgent* agent) const;

  // Run when the state becomes current, and when it stops being current by a
  // transition to another state or to the end (not by a transition to itself,
  // nor when the host cancels the command).
  void SetEnterAction(CATDiaAction* action) { _enter = action; }
  void SetLeaveAction(CATDiaAction* action) { _leave = action; }

  void SetPromptMessage(const CATUnicodeString& prompt) { _prompt = prompt; }
  const CATUnicodeString& GetPromptMessage() const { return _prompt; }

  ~CATDialogState() override;

 private:
  friend class CATStateCommand;
  CATDialogState(CATStateCommand* command, const CATString& name);
  CATStateCommand* _command;
  CATString _name;
  std::vector<CATDialogAgent*> _agents;
  CATDiaAction* _enter = nullptr;
  CATDiaAction* _leave = nullptr;
  CATUnicodeString _prompt;
};

class CATDialogTransition {
 public:
  CATDialogState* GetSourceState() const { return _from; }
  // Null: the transition ends the command.
  CATDialogState* GetTargetState() const { return _to; }

 private:
  friend class CATStateCommand;
  CATDialogTransition(CATDialogState* from, CATDialogState* to, CATStateCondition* condition,
                      CATDiaAction* action)
      : _from(from), _to(to), _condition(condition), _action(action) {}
  CATDialogState* _from;
  CATDialogState* _to;
  CATStateCondition* _condition;  // null: always
  CATDiaAction* _action;          // null: none
};
