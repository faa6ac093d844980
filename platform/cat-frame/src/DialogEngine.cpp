// The dialog engine: agents, states, transitions and state commands, as the
// host drives them from its event loop.
#include <algorithm>

#include "CATCommandStandIn.h"
#include "CATEventLoop.h"
#include "CATFrmEditor.h"
#include "CATNotification.h"
#include "CATOtherDocumentAgent.h"
#include "CATPathElement.h"
#include "CATSO.h"
#include "CATStateCommand.h"

namespace {

// The live other-document agents, which the user's selection reaches.
std::vector<CATOtherDocumentAgent*>& selectionAgents() {
  // Allocated once and not deleted, so the list still exists for an agent that dies while the
  // program's static objects are being destroyed.
  static std::vector<CATOtherDocumentAgent*>* a = new std::vector<CATOtherDocumentAgent*>;
  return *a;
}

}  // namespace

// ---- CATDialogAgent -----------------------------------------------------------------

CATImplementClass(CATDialogAgent, Implementation, CATCommand, CATNull);

CATDialogAgent::CATDialogAgent(const CATString& name, CATDlgEngBehavior behaviour, CATCommandMode mode)
    : CATCommand(nullptr, name), _behaviour(behaviour), _mode(mode) {}

// _owner may be followed only while the shared flag is true. A living owner is told to drop its
// pointers to this agent; a destroyed one is not touched.
CATDialogAgent::~CATDialogAgent() {
  if (_ownerAlive && *_ownerAlive) _owner->forgetAgent(this);
  if (_notification) _notification->Release();
}

// A null sender accepts the notification from anyone. A null or empty class name adds nothing.
void CATDialogAgent::AcceptOnNotify(CATCommand* sender, const char* notificationClass) {
  if (!notificationClass || !*notificationClass) return;
  _accepted.push_back(Acceptance{sender, notificationClass});
}

// Values the agent without a notification, with the same effect on the owner as a real one. On an
// inactive agent it does nothing.
void CATDialogAgent::Accept() { TakeValue(nullptr); }

// Makes the agent ready to be valued again. The owner's record of the last modified agent stays.
void CATDialogAgent::InitializeAcquisition() {
  _valued = false;
  if (_notification) _notification->Release();
  _notification = nullptr;
}

CATString CATDialogAgent::GetResourceFilename(int index) {
  return index <= 0 ? CATString("CATDialogAgent") : CATString();
}

// Active means that the owner is alive, has not ended and is now in a state that holds this agent.
// An agent of another state takes no value.
bool CATDialogAgent::IsActive() const {
  if (!_ownerAlive || !*_ownerAlive) return false;
  const CATDialogState* current = _owner->GetCurrentState();
  return current && !_owner->IsEnded() && current->HoldsAgent(this);
}

bool CATDialogAgent::TakeValue(CATNotification* notification) {
  if (!IsActive()) return false;
  // Counted before the old one is released: if the same notification comes twice, the reverse
  // order could destroy it in between.
  if (notification) notification->AddRef();
  if (_notification) _notification->Release();
  _notification = notification;
  _valued = true;
  // Only posts an evaluation to the event loop, so no transition runs inside this call.
  _owner->agentValued(this);
  return true;
}

bool CATDialogAgent::AnalyseNotification(CATCommand* sender, CATNotification* notification) {
  for (const Acceptance& a : _accepted) {
    if (a.sender && a.sender != sender) continue;
    if (!notification->IsAKindOf(a.notificationClass.c_str())) continue;
    if (TakeValue(notification)) return true;
    // TakeValue refuses only when the agent is inactive, so trying further acceptances would give
    // the same answer. The notification goes on to the base class.
    break;
  }
  return CATCommand::AnalyseNotification(sender, notification);
}

// ---- CATOtherDocumentAgent ----------------------------------------------------------

CATImplementClass(CATOtherDocumentAgent, Implementation, CATDialogAgent, CATNull);

CATOtherDocumentAgent::CATOtherDocumentAgent(const CATString& name, const CATString& commandName,
                                             const CATString& engineName)
    : CATDialogAgent(name), _commandName(commandName), _engineName(engineName), _values(new CATSO) {
  selectionAgents().push_back(this);
}

CATOtherDocumentAgent::~CATOtherDocumentAgent() {
  auto& a = selectionAgents();
  a.erase(std::remove(a.begin(), a.end(), this), a.end());
  _values->Release();
}

// Replaces the list of types. A null or empty name leaves it empty, and then TakeSelection finds
// nothing fitting.
void CATOtherDocumentAgent::SetElementType(const char* interfaceName) {
  _types.clear();
  AddElementType(interfaceName);
}

void CATOtherDocumentAgent::AddElementType(const char* interfaceName) {
  if (interfaceName && *interfaceName) _types.push_back(interfaceName);
}

void CATOtherDocumentAgent::InitializeValue() {
  _values->Empty();
  InitializeAcquisition();
}

// Keeps the paths whose last object answers at least one of the types. Of three selected paths
// with two fitting, _values receives those two in their order.
bool CATOtherDocumentAgent::TakeSelection(const std::vector<CATPathElement*>& paths) {
  if (!IsActive()) return false;
  std::vector<CATPathElement*> fitting;
  for (CATPathElement* path : paths) {
    CATBaseUnknown* object = path && path->GetSize() > 0 ? (*path)[path->GetSize() - 1] : nullptr;
    if (!object) continue;
    for (const std::string& type : _types) {
      void* answer = nullptr;
      if (SUCCEEDED(object->QueryInterface(type.c_str(), &answer)) && answer) {
        object->Release();  // the query counted the object
        fitting.push_back(path);
        // One matching type is enough; going on could add the same path twice.
        break;
      }
    }
  }
  // Leaves before _values is emptied, so a selection with nothing fitting keeps the earlier value.
  if (fitting.empty()) return false;
  _values->Empty();
  for (CATPathElement* path : fitting) _values->AddElement(path);
  return TakeValue(nullptr);
}

namespace catframe {
namespace impl {

void userSelected(const std::vector<CATPathElement*>& paths) {
  // An agent may die while another one's command reacts: walk a copy, checking each is still there.
  std::vector<CATOtherDocumentAgent*> agents = selectionAgents();
  for (CATOtherDocumentAgent* agent : agents) {
    const auto& live = selectionAgents();
    if (std::find(live.begin(), live.end(), agent) != live.end()) agent->TakeSelection(paths);
  }
}

}  // namespace impl
}  // namespace catframe

// ---- CATDialogState -----------------------------------------------------------------

CATImplementClass(CATDialogState, Implementation, CATBaseUnknown, CATNull);

CATDialogState::CATDialogState(CATStateCommand* command, const CATString& name)
    : _command(command), _name(name) {}

CATDialogState::~CATDialogState() = default;

// Null and repeated agents are ignored. The same agent may be added to several states of a
// command.
void CATDialogState::AddDialogAgent(CATDialogAgent* agent) {
  if (!agent || HoldsAgent(agent)) return;
  _agents.push_back(agent);
  _command->adopt(agent);
}

bool CATDialogState::HoldsAgent(const CATDialogAgent* agent) const {
  return std::find(_agents.begin(), _agents.end(), agent) != _agents.end();
}

// ---- CATStateCommand ----------------------------------------------------------------

CATImplementClass(CATStateCommand, Implementation, CATDialogAgent, CATNull);

// _engineAlive is shared with the agents and with jobs in the event loop, which look at it to
// learn whether the command still exists.
CATStateCommand::CATStateCommand(const CATString& name, CATDlgEngBehavior behaviour, CATCommandMode mode)
    : CATDialogAgent(name, behaviour, mode), _engineAlive(std::make_shared<bool>(true)) {
  // The editor current at creation is held until the destructor, whichever editor becomes current
  // later.
  _editor = CATFrmEditor::GetCurrentEditor();
  if (_editor) _editor->AddRef();
  if (mode == CATCommandModeExclusive || mode == CATCommandModeShared)
    RequestStatusChange(CATCommandMsgRequestActivation);
}

// The flag goes false first, so whatever the steps below set off already finds the command gone.
CATStateCommand::~CATStateCommand() {
  *_engineAlive = false;
  for (CATDialogState* s : _states) {
    // Agents are detached and not released: the command does not own them. Those adopted by
    // another command keep their owner.
    for (CATDialogAgent* a : s->_agents)
      if (a->_owner == this) {
        a->_owner = nullptr;
        a->_ownerAlive.reset();
      }
    s->Release();
  }
  // Actions, conditions and transitions belong to the command alone. Pointers to them handed out
  // while building the graph end here.
  for (CATDiaAction* a : _actions) delete a;
  for (CATStateCondition* c : _conditions) delete c;
  for (CATDialogTransition* t : _transitions) delete t;
  if (_lastNotification) _lastNotification->Release();
  if (_editor) _editor->Release();
}

// Adds no states. Unless an initial state was made in another way, HostActivated then ends the
// command at once.
void CATStateCommand::BuildGraph() {}

// The first call creates the state; later calls return it and ignore their name.
CATDialogState* CATStateCommand::GetInitialState(const CATString& name) {
  if (!_initial) _initial = AddDialogState(name);
  return _initial;
}

CATDialogState* CATStateCommand::AddDialogState(const CATString& name) {
  auto* state = new CATDialogState(this, name);
  _states.push_back(state);
  return state;
}

// Only the first method is kept; the other two are accepted and ignored. The command owns the
// result.
CATDiaAction* CATStateCommand::Action(ActionMethod method, ActionMethod, ActionMethod, void* data) {
  _actions.push_back(new CATDiaAction(method, data));
  return _actions.back();
}

CATStateCondition* CATStateCommand::IsOutputSetCondition(CATDialogAgent* agent) {
  _conditions.push_back(new CATStateCondition(CATStateCondition::OutputSet, agent, nullptr, nullptr));
  return _conditions.back();
}

CATStateCondition* CATStateCommand::IsLastModifiedAgentCondition(CATDialogAgent* agent) {
  _conditions.push_back(new CATStateCondition(CATStateCondition::LastModified, agent, nullptr, nullptr));
  return _conditions.back();
}

CATStateCondition* CATStateCommand::Condition(ConditionMethod method, void* data) {
  _conditions.push_back(new CATStateCondition(CATStateCondition::Method, nullptr, method, data));
  return _conditions.back();
}

// A null "to" ends the command, and a null condition holds at every evaluation. The order of
// adding matters: evaluate fires the first transition that fits.
CATDialogTransition* CATStateCommand::AddTransition(CATDialogState* from, CATDialogState* to,
                                                    CATStateCondition* condition, CATDiaAction* action) {
  if (!from) return nullptr;
  _transitions.push_back(new CATDialogTransition(from, to, condition, action));
  return _transitions.back();
}

CATFrmEditor* CATStateCommand::GetEditor() const { return _editor; }

// Puts one level before those of the base: 0 gives "CATStateCommand", 1 gives "CATDialogAgent", 2
// gives a null string.
CATString CATStateCommand::GetResourceFilename(int index) {
  return index <= 0 ? CATString("CATStateCommand") : CATDialogAgent::GetResourceFilename(index - 1);
}

// The first activation builds the graph and enters the initial state. Later ones find _current set
// and change nothing, so a resumed command stays where it was.
void CATStateCommand::HostActivated() {
  if (_ended) return;
  if (!_built) {
    // Set before the call, so an activation that arrives during BuildGraph does not build twice.
    _built = true;
    BuildGraph();
  }
  if (_ended || _current) return;
  if (!_initial) {
    end();
    return;
  }
  enter(_initial);
}

// Stops without running a leave action. Evaluations still waiting in the loop find _ended and
// return.
void CATStateCommand::HostCancelled() {
  _ended = true;
  _current = nullptr;
}

void CATStateCommand::run(CATDiaAction* action) {
  if (action && action->_method) (this->*(action->_method))(action->_data);
}

// The state becomes current before its action runs, so its agents can already take values there.
// Entering does not evaluate transitions; that waits for the next valued agent.
void CATStateCommand::enter(CATDialogState* state) {
  _current = state;
  run(state->_enter);
}

bool CATStateCommand::holds(const CATStateCondition* condition) {
  if (!condition) return true;
  switch (condition->_kind) {
    case CATStateCondition::OutputSet:
      return condition->_agent && condition->_agent->IsOutputSet();
    case CATStateCondition::LastModified:
      // The first test matters: with both pointers null, the comparison alone would hold.
      return condition->_agent && condition->_agent == _lastModified;
    case CATStateCondition::Method:
      return condition->_method && (this->*(condition->_method))(condition->_data);
  }
  return false;
}

// Runs the leave action, the transition's action, then the enter action. A transition from a state
// to itself runs only its own action; one to null leaves, acts and ends.
void CATStateCommand::fire(CATDialogTransition* t) {
  // A local copy of the flag outlives the command, so it can still be read if an action destroys
  // this object.
  std::shared_ptr<bool> alive = _engineAlive;
  // Only conditions on an agent can supply a notification; a method condition or none sets
  // _lastNotification to null.
  CATNotification* notification =
      t->_condition && t->_condition->_agent ? t->_condition->_agent->GetValuingNotification() : nullptr;
  if (notification) notification->AddRef();
  if (_lastNotification) _lastNotification->Release();
  _lastNotification = notification;

  CATDialogState* from = t->_from;
  CATDialogState* to = t->_to;
  if (to != from) run(from->_leave);
  if (!*alive || _ended) return;
  run(t->_action);
  if (!*alive || _ended) return;
  if (!to)
    end();
  else if (to != from)
    enter(to);
}

// The fields are set first, so calls made from here on find the command ended. Destruction is only
// requested, because fire and evaluate may still be on the stack.
void CATStateCommand::end() {
  _ended = true;
  _current = nullptr;
  catcommand::impl::ended(this);
  RequestDelayedDestruction();
}

// The job holds the flag as well as "this", since the command may be gone when the loop gets to
// it. If agents A and B are valued before the loop runs, both evaluations see B as last modified.
void CATStateCommand::agentValued(CATDialogAgent* agent) {
  _lastModified = agent;
  std::shared_ptr<bool> alive = _engineAlive;
  catloop::post([this, alive] {
    if (*alive) evaluate();
  });
}

void CATStateCommand::evaluate() {
  if (_ended || !_current) return;
  for (CATDialogTransition* t : _transitions) {
    if (t->_from != _current || !holds(t->_condition)) continue;
    fire(t);
    // At most one transition per evaluation. Nothing may follow fire here, since the command and
    // its list may no longer exist.
    return;
  }
}

// The first living owner keeps the agent; once that command is destroyed, another may adopt it.
void CATStateCommand::adopt(CATDialogAgent* agent) {
  if (agent->_owner && agent->_ownerAlive && *agent->_ownerAlive) return;
  agent->_owner = this;
  agent->_ownerAlive = _engineAlive;
}

// Called from the agent's destructor, so every pointer kept to it is cleared. A condition left
// with a null agent does not hold again.
void CATStateCommand::forgetAgent(CATDialogAgent* agent) {
  for (CATDialogState* s : _states)
    s->_agents.erase(std::remove(s->_agents.begin(), s->_agents.end(), agent), s->_agents.end());
  for (CATStateCondition* c : _conditions)
    if (c->_agent == agent) c->_agent = nullptr;
  if (_lastModified == agent) _lastModified = nullptr;
}
