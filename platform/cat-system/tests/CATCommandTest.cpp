#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCommand.h"
#include "CATCommandSelector.h"
#include "CATCommandStandIn.h"
#include "CATEventLoop.h"
#include "CATNotification.h"

class CATPushNotification : public CATNotification {
  CATDeclareClass;
};
CATImplementClass(CATPushNotification, Implementation, CATNotification, CATNull);

namespace {

std::vector<std::string> calls;

class Recorder : public CATCommand {
 public:
  Recorder(CATCommand* father, const char* name) : CATCommand(father, name) {}
  void OnNotified(CATCommand* sender, CATNotification*, CATCommandClientData data) {
    calls.push_back(std::string(GetName().CastToCharPtr()) + "<-" + sender->GetName().CastToCharPtr() + ":" +
                    static_cast<const char*>(data));
  }
  void OnDeleteSender(CATCommand* sender, CATNotification*, CATCommandClientData) {
    calls.push_back("deleting " + std::string(sender->GetName().CastToCharPtr()));
    sender->Release();  // the sender dies while its notification travels
  }
};

// A command that ends itself when the host activates or cancels it, as the system's commands do.
class Lived : public CATCommand {
 public:
  explicit Lived(const char* name) : CATCommand(nullptr, name) {}
  CATStatusChangeRC Activate(CATCommand*, CATNotification*) override {
    calls.push_back(std::string("activate ") + GetName().CastToCharPtr());
    return CATStatusChangeRCCompleted;
  }
  CATStatusChangeRC Cancel(CATCommand* canceller, CATNotification*) override {
    calls.push_back(std::string("cancel ") + GetName().CastToCharPtr() + " by " +
                    (canceller ? canceller->GetName().CastToCharPtr() : "none"));
    RequestDelayedDestruction();
    return CATStatusChangeRCCompleted;
  }
};

class CATCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catloop::bindToCurrentThread();
    calls.clear();
  }
  void TearDown() override {
    catloop::reset();
    catcommand::reset();
  }
};

TEST_F(CATCommandTest, NotificationClimbsTheFathersUntilACommandAnalysesIt) {
  Recorder root(nullptr, "root");
  Recorder frame(&root, "frame");
  auto* area = new Recorder(&frame, "area");
  auto* button = new Recorder(area, "button");
  CATPushNotification push;
  root.AddAnalyseNotificationCB(button, &push, (CATCommandMethod)&Recorder::OnNotified, (void*)"root");
  frame.AddAnalyseNotificationCB(nullptr, "CATPushNotification", (CATCommandMethod)&Recorder::OnNotified,
                                 (void*)"frame");

  // The area has no callback: the frame is the first to analyse, and stops it there.
  button->SendNotification(area, &push);
  EXPECT_EQ(calls, std::vector<std::string>{"frame<-button:frame"});

  // A sender that is not the one subscribed for is skipped by that subscription.
  calls.clear();
  area->SendNotification(&root, &push);
  EXPECT_EQ(calls, std::vector<std::string>{});
  EXPECT_EQ(button->GetFatherCommand(), area);
  area->Release();  // its son forgets it
  EXPECT_EQ(button->GetFatherCommand(), nullptr);
  button->Release();
}

TEST_F(CATCommandTest, DeleteEventAndDelayedDestructionRunOnceAndNeverOnADeadCommand) {
  auto* command = new Recorder(nullptr, "cmd");
  int deletes = 0;
  command->GetCallbackManager()->AddCallback(
      [](CATCallbackEvent, void*, CATNotification*, CATSubscriberData d, CATCallback) {
        ++*static_cast<int*>(d);
      },
      CATCommand::Delete(), &deletes);
  command->RequestDelayedDestruction();
  command->RequestDelayedDestruction();
  EXPECT_EQ(deletes, 0);
  catloop::runUntilIdle();
  EXPECT_EQ(deletes, 1);

  // Asked for, then deleted some other way before the loop runs: the loop leaves it alone.
  auto* early = new Recorder(nullptr, "early");
  early->RequestDelayedDestruction();
  early->Release();
  EXPECT_EQ(catloop::runUntilIdle(), 1);
}

TEST_F(CATCommandTest, ACallbackMayDeleteTheSenderItAnalyses) {
  Recorder root(nullptr, "root");
  auto* sender = new Recorder(&root, "sender");
  CATPushNotification push;
  root.AddAnalyseNotificationCB(sender, &push, (CATCommandMethod)&Recorder::OnDeleteSender, nullptr);
  sender->SendNotification(sender, &push);
  EXPECT_EQ(calls, std::vector<std::string>{"deleting sender"});
}

TEST_F(CATCommandTest, TheHostActivatesARequestingCommandOnceFromTheLoop) {
  auto* load = new Lived("Load");
  load->RequestStatusChange(CATCommandMsgRequestActivation);
  load->RequestStatusChange(CATCommandMsgRequestActivation);
  load->RequestStatusChange(static_cast<CATCommandMsg>(0));  // no such request: nothing
  EXPECT_TRUE(calls.empty());                                // not before the loop runs
  catloop::runUntilIdle();
  EXPECT_EQ(calls, std::vector<std::string>{"activate Load"});
  EXPECT_TRUE(catcommand::isActive(load));
  load->RequestStatusChange(CATCommandMsgRequestActivation);  // active already
  catloop::runUntilIdle();
  EXPECT_EQ(catcommand::activations(), std::vector<std::string>{"Load"});

  // A command that asked for its destruction, or died, before the loop ran is never activated.
  auto* ending = new Lived("Ending");
  ending->RequestStatusChange(CATCommandMsgRequestActivation);
  ending->RequestDelayedDestruction();
  auto* dead = new Lived("Dead");
  dead->RequestStatusChange(CATCommandMsgRequestActivation);
  dead->Release();
  catloop::runUntilIdle();
  EXPECT_EQ(catcommand::activations(), std::vector<std::string>{"Load"});

  load->Release();
  EXPECT_TRUE(catcommand::activeCommands().empty());
}

// The host ends while it still owes activations: those commands are released
// unrun, once each; one that asked for its destruction meanwhile ends by that.
TEST_F(CATCommandTest, ACommandTheHostEndsBeforeActivatingIsReleasedUnrun) {
  int deletes = 0;
  auto counted = [&](Lived* command) {
    command->GetCallbackManager()->AddCallback(
        [](CATCallbackEvent, void*, CATNotification*, CATSubscriberData d, CATCallback) {
          ++*static_cast<int*>(d);
        },
        CATCommand::Delete(), &deletes);
    command->RequestStatusChange(CATCommandMsgRequestActivation);
    return command;
  };
  Lived* active = counted(new Lived("Active"));
  catloop::runUntilIdle();
  calls.clear();
  counted(new Lived("Late"));
  counted(new Lived("Ending"))->RequestDelayedDestruction();

  catloop::reset();
  catcommand::reset();
  EXPECT_EQ(deletes, 2);
  EXPECT_TRUE(calls.empty()) << "never activated";
  catcommand::reset();
  EXPECT_EQ(deletes, 2) << "once";
  active->Release();  // an active command stays its own
  EXPECT_EQ(deletes, 3);
}

TEST_F(CATCommandTest, TheStopCommandCancelsTheLatestActiveCommand) {
  auto* first = new Lived("First");
  auto* second = new Lived("Second");
  first->RequestStatusChange(CATCommandMsgRequestActivation);
  second->RequestStatusChange(CATCommandMsgRequestActivation);
  catloop::runUntilIdle();
  calls.clear();

  EXPECT_TRUE(catcommand::stop());
  EXPECT_EQ(calls, std::vector<std::string>{"cancel Second by CATCommandHeaderStopper"});
  EXPECT_EQ(catcommand::activeCommands(), std::vector<CATCommand*>{first});
  catloop::runUntilIdle();  // Second's own delayed destruction

  Lived canceller("User");
  EXPECT_TRUE(catcommand::cancel(first, &canceller));
  EXPECT_FALSE(catcommand::cancel(first, &canceller));  // not active any more
  catloop::runUntilIdle();
  EXPECT_FALSE(catcommand::stop());
  EXPECT_EQ(calls,
            (std::vector<std::string>{"cancel Second by CATCommandHeaderStopper", "cancel First by User"}));
}

int idles = 0;
void onIdle(CATCallbackEvent, void* publisher, CATNotification* notification, CATSubscriberData,
            CATCallback) {
  EXPECT_EQ(publisher, CATCommandSelector::GetCommandSelectorInstance());
  EXPECT_EQ(notification, nullptr);
  ++idles;
}

// The host's idle moments: after its start, and each time its last active command goes.
TEST_F(CATCommandTest, TheSelectorTellsWhenNoCommandIsActiveAnyMore) {
  CATCallbackManager* selector = CATCommandSelector::GetCommandSelectorInstance()->GetCallbackManager();
  idles = 0;
  const CATCallback subscription =
      selector->AddCallback(&onIdle, CATCommandSelector::NoMoreActivatedCATCommand());
  ASSERT_NE(subscription, 0u);

  catcommand::announceIdle();
  catcommand::announceIdle();  // one announcement waits at a time
  EXPECT_EQ(idles, 0) << "from the loop";
  catloop::runUntilIdle();
  EXPECT_EQ(idles, 1);

  auto* first = new Lived("First");
  auto* second = new Lived("Second");
  first->RequestStatusChange(CATCommandMsgRequestActivation);
  second->RequestStatusChange(CATCommandMsgRequestActivation);
  catloop::runUntilIdle();
  catcommand::stop();  // Second goes; First is still active
  catloop::runUntilIdle();
  EXPECT_EQ(idles, 1);
  first->Release();  // the last one dies
  catloop::runUntilIdle();
  EXPECT_EQ(idles, 2);

  // A command active again by the time the loop runs: not idle.
  auto* third = new Lived("Third");
  third->RequestStatusChange(CATCommandMsgRequestActivation);
  catloop::runUntilIdle();
  auto* fourth = new Lived("Fourth");
  fourth->RequestStatusChange(CATCommandMsgRequestActivation);
  catcommand::cancel(third, nullptr);  // the last active one, but Fourth is activated first
  catloop::runUntilIdle();
  EXPECT_EQ(idles, 2);
  selector->RemoveCallback(subscription);
  fourth->Release();
  catloop::runUntilIdle();
  EXPECT_EQ(idles, 2) << "nobody listens any more";
}

}  // namespace
