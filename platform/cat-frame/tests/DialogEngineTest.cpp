// State commands as the host drives them: activation, agents, transitions,
// the end, the host's cancel, and the other-document selection agent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCSO.h"
#include "CATCommandHeader.h"
#include "CATCommandStandIn.h"
#include "CATDictionary.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "CATModelStandIn.h"
#include "CATOtherDocumentAgent.h"
#include "CATPathElement.h"
#include "CATSO.h"
#include "CATStateCommand.h"
#include "RQ3HostTest.h"

// Drives a small state command through the event loop and compares what its graph does with an
// expected trace. Notifications raised on the application reach a relay, which sends them to the
// command's agents; a valued agent makes a transition condition true, and the transition's actions
// write to the shared trace. Selections in the window's editor feed the selection agent directly.
// The graph is built at activation, so the agents and states can be used only after the loop has
// run once.
class EngTestGo : public CATNotification {
  CATDeclareClass;
};
CATImplementClass(EngTestGo, Implementation, CATNotification, CATNull);
// The class name matters: agents and callbacks ask for these notifications by the strings
// "EngTestGo" and "EngTestStop", and IsA puts the same names in the trace.
class EngTestStop : public CATNotification {
  CATDeclareClass;
};
CATImplementClass(EngTestStop, Implementation, CATNotification, CATNull);

namespace {

// Shared by the command's methods and the tests. Tests clear it between steps so that each
// comparison covers one step only.
std::vector<std::string> trace;

//   idle --go--> busy --pick (self, last modified)--> busy
//   idle --stop--> end (data 7)      busy --stop--> end
class TwoStateCommand : public CATStateCommand {
 public:
  // The default mode lets the host activate the command from the loop by itself; with
  // CATCommandModeUndefined it waits until activation is requested.
  explicit TwoStateCommand(CATCommandMode mode = CATCommandModeExclusive)
      : CATStateCommand("TwoState", 0x20800000004000, mode) {}
  // The agents are still null if the command dies before its graph was built, and a test may null
  // one it has released itself, so each pointer is checked.
  ~TwoStateCommand() override {
    for (CATDialogAgent* a : std::vector<CATDialogAgent*>{go, stop, pick})
      if (a) a->RequestDelayedDestruction();
  }

  // Runs during activation, not in the constructor. The agents come first because the states and
  // the conditions refer to them.
  void BuildGraph() override {
    trace.push_back("build");
    go = new CATDialogAgent("Go", 0x10, CATCommandModeUndefined);
    go->AcceptOnNotify(nullptr, "EngTestGo");
    stop = new CATDialogAgent("Stop", 0x10, CATCommandModeUndefined);
    stop->AcceptOnNotify(nullptr, "EngTestStop");
    pick = new CATOtherDocumentAgent("Pick", "CATBasicMultiDocumentCommand", "CATDialogEngine");
    pick->SetElementType("CATIProduct");
    idle = GetInitialState("idle");
    idle->AddDialogAgent(go);
    idle->AddDialogAgent(stop);
    // The cast turns a method of this class into the base's method pointer type, so every action
    // must keep the signature CATBoolean(void*).
    idle->SetEnterAction(Action((ActionMethod)&TwoStateCommand::enterIdle));
    busy = AddDialogState("busy");
    busy->AddDialogAgent(pick);
    // The same agent serves both states; which transition it fires depends on the current state.
    busy->AddDialogAgent(stop);
    busy->SetEnterAction(Action((ActionMethod)&TwoStateCommand::enterBusy));
    busy->SetLeaveAction(Action((ActionMethod)&TwoStateCommand::leaveBusy));
    AddTransition(idle, busy, IsOutputSetCondition(go), Action((ActionMethod)&TwoStateCommand::toBusy));
    AddTransition(busy, busy, IsLastModifiedAgentCondition(pick),
                  Action((ActionMethod)&TwoStateCommand::onPick));
    // A null target state ends the command. The last argument of Action arrives as the void* of
    // finish: 7 when leaving from idle, null and so 0 when leaving from busy.
    AddTransition(
        idle, nullptr, IsOutputSetCondition(stop),
        Action((ActionMethod)&TwoStateCommand::finish, nullptr, nullptr, reinterpret_cast<void*>(7)));
    AddTransition(busy, nullptr, IsOutputSetCondition(stop),
                  Action((ActionMethod)&TwoStateCommand::finish, nullptr, nullptr, nullptr));
  }
  // Called when the host cancels the command, not when the graph reaches its end. It asks for
  // delayed destruction, so the object is still there until the loop runs.
  CATStatusChangeRC Cancel(CATCommand* canceller, CATNotification*) override {
    trace.push_back(std::string("cancel by ") + canceller->GetName().CastToCharPtr());
    RequestDelayedDestruction();
    return CATStatusChangeRCCompleted;
  }

  CATBoolean enterIdle(void*) {
    trace.push_back("enter idle");
    // Values the agent while the enter action is still running. The transition waits until the
    // action has returned, so "enter idle" is traced before "finish".
    if (acceptStopOnEnter) stop->Accept();
    return TRUE;
  }
  CATBoolean enterBusy(void*) {
    trace.push_back("enter busy");
    return TRUE;
  }
  CATBoolean leaveBusy(void*) {
    trace.push_back("leave busy");
    return TRUE;
  }
  CATBoolean toBusy(void*) {
    // There is no last notification when an agent was valued by Accept, hence the check for null
    // and the "-".
    trace.push_back(std::string("to busy with ") +
                    (GetLastNotification() ? GetLastNotification()->IsA() : "-"));
    return TRUE;
  }
  CATBoolean onPick(void*) {
    trace.push_back("picked " + std::to_string(pick->GetListOfValues()->GetSize()));
    // Empties the agent so that it can take the next selection. The size has to be read before
    // this.
    pick->InitializeValue();
    return TRUE;
  }
  CATBoolean finish(void* data) {
    trace.push_back("finish " + std::to_string(reinterpret_cast<intptr_t>(data)) + " " +
                    (GetLastNotification() ? GetLastNotification()->IsA() : "-"));
    return TRUE;
  }

  CATDialogAgent* go = nullptr;
  CATDialogAgent* stop = nullptr;
  CATOtherDocumentAgent* pick = nullptr;
  CATDialogState* idle = nullptr;
  CATDialogState* busy = nullptr;
  bool acceptStopOnEnter = false;
};

class DialogEngineTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    trace.clear();
    cathost::HostBuilder().build();
    catmodel::SessionBuilder b(dir());
    auto& top = b.product("Top.CATProduct");
    top.instance(b.part("Bolt.CATPart"));
    b.build();
    // Opening the window also makes its editor current, which is the editor a command created
    // afterwards gets.
    window = catframe::openDocumentWindow(b.folder() + "/Top.CATProduct");
    ASSERT_NE(window, nullptr);
    top_ = b.document(top);
  }

  // The user selects the instance Bolt.1 in the window.
  void selectBolt() {
    CATPathElement* path = catmodel::pathTo(top_, "Bolt.1");
    ASSERT_NE(path, nullptr);
    // The test owns the path and releases it once the selection is made.
    catframe::userSelects(window->GetEditor(), {path});
    path->Release();
  }
  // The inbound channel raises a notification.
  static void raise(CATNotification* n) {
    cathost::raiseNotification(n);
    catloop::runUntilIdle();
  }

  CATFrmWindow* window = nullptr;
  CATDocument* top_ = nullptr;
};

// The agents hear the application's notifications the way the system's state
// commands pass them on: the command sends each one to its agent.
class Relay : public CATEventSubscriber {
 public:
  // Holds a plain pointer to the command, so nothing may raise these notifications once the
  // command is destroyed.
  explicit Relay(TwoStateCommand* command) : _command(command) {
    CATCallbackManager* m = CATApplication::MainApplication()->GetDefaultCallbackManager();
    m->AddCallback(this, (CATSubscriberMethod)&Relay::onGo, "EngTestGo");
    m->AddCallback(this, (CATSubscriberMethod)&Relay::onStop, "EngTestStop");
  }
  void onGo(CATCallbackEvent, void*, CATNotification* n, CATSubscriberData, CATCallback) {
    // The agent is read from the command at each notification, so one set to null later is seen as
    // null here.
    _command->SendNotification(_command->go, n);
  }
  void onStop(CATCallbackEvent, void*, CATNotification* n, CATSubscriberData, CATCallback) {
    _command->SendNotification(_command->stop, n);
  }

 private:
  TwoStateCommand* _command;
};

TEST_F(DialogEngineTest, AStateCommandRunsItsGraphFromTheLoopToItsEnd) {
  auto* command = new TwoStateCommand;
  EXPECT_EQ(command->GetEditor(), window->GetEditor());
  EXPECT_TRUE(trace.empty());  // the host activates it from the loop
  catloop::runUntilIdle();
  EXPECT_EQ(trace, (std::vector<std::string>{"build", "enter idle"}));
  ASSERT_EQ(command->GetCurrentState(), command->idle);
  EXPECT_TRUE(catcommand::isActive(command));
  Relay relay(command);

  // An agent of another state takes nothing: the selection agent waits in "busy".
  selectBolt();
  catloop::runUntilIdle();
  // The agent exists since BuildGraph, but its state is not current, so the selection does not
  // value it.
  EXPECT_FALSE(command->pick->IsOutputSet());

  trace.clear();
  raise(new EngTestGo);
  // The transition's action comes first, then the enter action of the new state. Idle has no leave
  // action.
  EXPECT_EQ(trace, (std::vector<std::string>{"to busy with EngTestGo", "enter busy"}));
  EXPECT_EQ(command->GetCurrentState(), command->busy);

  // Two selections: the self-transition fires once for each, without leaving the state.
  trace.clear();
  selectBolt();
  selectBolt();
  catloop::runUntilIdle();
  // Both selections are made before the loop runs. The first firing finds 1 value and empties the
  // agent, so the second, still due, finds 0.
  EXPECT_EQ(trace, (std::vector<std::string>{"picked 1", "picked 0"}));

  // The agent "Go" stays valued (never re-armed) but has no transition from "busy".
  int deletes = 0;
  // Counts the command's destruction, which separates "ended" from "destroyed" below.
  command->GetCallbackManager()->AddCallback(
      [](CATCallbackEvent, void*, CATNotification*, CATSubscriberData d, CATCallback) {
        ++*static_cast<int*>(d);
      },
      CATCommand::Delete(), &deletes);
  trace.clear();
  cathost::raiseNotification(new EngTestStop);
  // Stops at the moment the command has ended but still exists, so its state can be read. After
  // the next run of the loop the pointer must not be used.
  catloop::runUntil([&] { return command->IsEnded(); });
  // Leaving a state runs its leave action before the transition's action.
  EXPECT_EQ(trace, (std::vector<std::string>{"leave busy", "finish 0 EngTestStop"}));
  EXPECT_EQ(command->GetCurrentState(), nullptr);
  EXPECT_FALSE(catcommand::isActive(command));
  EXPECT_EQ(deletes, 0);
  catloop::runUntilIdle();  // the host destroys the ended command
  EXPECT_EQ(deletes, 1);
}

TEST_F(DialogEngineTest, AnAgentAcceptedInAnEnterActionFiresAfterTheActionEnds) {
  auto* command = new TwoStateCommand;
  // Must be set before the loop runs, because the enter action reads it during activation.
  command->acceptStopOnEnter = true;
  catloop::runUntilIdle();
  EXPECT_EQ(trace, (std::vector<std::string>{"build", "enter idle", "finish 7 -"}));
  EXPECT_TRUE(catcommand::activeCommands().empty());  // ended, and destroyed by now
}

TEST_F(DialogEngineTest, TheHostsCancelStopsTheGraph) {
  auto* command = new TwoStateCommand;
  catloop::runUntilIdle();
  Relay relay(command);
  cathost::raiseNotification(new EngTestGo);
  catloop::runUntilIdle();
  trace.clear();

  // The user's stop: the graph has stopped, its agents take nothing any more.
  EXPECT_TRUE(catcommand::stop());
  EXPECT_TRUE(command->IsEnded());
  // Accept on an agent of a stopped graph leaves it without output. The command itself is
  // destroyed only in the loop run that follows.
  command->stop->Accept();
  EXPECT_FALSE(command->stop->IsOutputSet());
  catloop::runUntilIdle();
  EXPECT_EQ(trace, std::vector<std::string>{"cancel by CATCommandHeaderStopper"});
  EXPECT_TRUE(catcommand::activeCommands().empty());
}

TEST_F(DialogEngineTest, AnUndefinedModeCommandWaitsForItsOwnRequest) {
  auto* command = new TwoStateCommand(CATCommandModeUndefined);
  catloop::runUntilIdle();
  EXPECT_TRUE(trace.empty());
  command->RequestStatusChange(CATCommandMsgRequestActivation);
  catloop::runUntilIdle();
  EXPECT_EQ(trace, (std::vector<std::string>{"build", "enter idle"}));
  // This command has neither ended nor been cancelled, so the test gives up its own reference.
  command->Release();
  catloop::runUntilIdle();
}

TEST_F(DialogEngineTest, TheSelectionAgentTakesOnlyObjectsOfItsTypes) {
  auto* command = new TwoStateCommand;
  catloop::runUntilIdle();
  Relay relay(command);
  raise(new EngTestGo);
  trace.clear();

  // A window answers no CATIProduct: it does not fit; the instance does.
  CATPathElement* part = catmodel::pathTo(top_, "Bolt.1");
  ASSERT_NE(part, nullptr);
  // A path whose only element is the window, used as a selected object of the wrong type.
  auto* notAProduct = new CATPathElement(static_cast<CATBaseUnknown*>(window));
  catframe::userSelects(window->GetEditor(), {notAProduct});
  catloop::runUntilIdle();
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(window->GetEditor()->GetCSO()->GetSize(), 1);  // the user's selection is the editor's

  catframe::userSelects(window->GetEditor(), {notAProduct, part});
  notAProduct->Release();
  // Of the two selected objects only the fitting one is taken. This is checked before the loop
  // runs, since onPick empties the agent.
  EXPECT_EQ(command->pick->GetListOfValues()->GetSize(), 1);
  EXPECT_EQ((*command->pick->GetListOfValues())[0], part);
  part->Release();
  catloop::runUntilIdle();
  EXPECT_EQ(trace, std::vector<std::string>{"picked 1"});
  command->Release();
}

TEST_F(DialogEngineTest, AnAgentThatDiesLeavesItsCommand) {
  auto* command = new TwoStateCommand;
  catloop::runUntilIdle();
  command->go->Release();
  // The command's destructor would otherwise use the released agent.
  command->go = nullptr;
  Relay relay(command);
  raise(new EngTestGo);  // nobody takes it
  EXPECT_EQ(command->GetCurrentState(), command->idle);
  trace.clear();
  // The remaining agent still ends the graph, so losing one agent does not disturb the others.
  command->stop->Accept();
  catloop::runUntilIdle();
  EXPECT_EQ(trace, std::vector<std::string>{"finish 7 -"});
  EXPECT_TRUE(catcommand::activeCommands().empty());
}

}  // namespace
