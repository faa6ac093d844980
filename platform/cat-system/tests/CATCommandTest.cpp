#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCommand.h"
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

class CATCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catloop::bindToCurrentThread();
    calls.clear();
  }
  void TearDown() override { catloop::reset(); }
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

}  // namespace
