// A command that the host drives as a state machine (CATStateCommand.h): the
// run begins in the constructor (init, the run held by the command) and ends
// in the destructor (release). Between them the host runs the graph that the
// derived class builds in BuildGraph; nothing else may end the run meanwhile.
// A state command whose init is refused (another run is alive) asks for its
// destruction at once: the host never activates it, and its destructor leaves
// the running command's singletons alone (ownsRun tells a derived class which
// case it is in).
#pragma once

#include "CATStateCommand.h"
#include "WinTypes.h"

class RQ3CAACmdBaseStateCommand : public CATStateCommand {
  CATDeclareClass;

 public:
  // Name "RQ3CAACmdBaseStateCommand", behaviour 0, mode 0.
  RQ3CAACmdBaseStateCommand();
  RQ3CAACmdBaseStateCommand(const CATString& name, CATDlgEngBehavior behaviour, CATCommandMode mode);
  // The agent's part only (name, behaviour, mode): no run of its own.
  RQ3CAACmdBaseStateCommand(const RQ3CAACmdBaseStateCommand& other);
  ~RQ3CAACmdBaseStateCommand() override;

  // The host's activation, unchanged.
  CATStatusChangeRC Activate(CATCommand* fromClient, CATNotification* notification) override;
  // Requests the command's delayed destruction.
  CATStatusChangeRC Cancel(CATCommand* fromClient, CATNotification* notification) override;
  // Empty: derived commands build their states, agents and transitions.
  void BuildGraph() override;

 protected:
  // The run was begun by this command's constructor.
  unsigned char ownsRun() const { return _owns_run; }

 private:
  RQ3CAACmdBaseStateCommand& operator=(const RQ3CAACmdBaseStateCommand&) = delete;
  unsigned char _owns_run;
};
