// The host's start: its general-workshop add-ins, its first idle moment, the
// unhandled-error event and the main window's deletion at its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATApplication.h"
#include "CATApplicationFrame.h"
#include "CATCallbackManager.h"
#include "CATCommandSelector.h"
#include "CATDictionary.h"
#include "CATEventLoop.h"
#include "CATHostStandIn.h"
#include "CATIAfrGeneralWksAddin.h"
#include "RQ3HostTest.h"

static std::vector<std::string> happened;

class TestAddIn : public CATIAfrGeneralWksAddin {
  CATDeclareClass;

 public:
  ~TestAddIn() override { happened.push_back("add-in released"); }
  void CreateCommands() override { happened.push_back("commands"); }
  CATCmdContainer* CreateToolbars() override {
    happened.push_back("toolbars");
    return nullptr;
  }
};

CATImplementClass(TestAddIn, DataExtension, CATBaseUnknown, TestAddInAdn);

namespace {

void record(CATCallbackEvent event, void*, CATNotification*, CATSubscriberData, CATCallback) {
  happened.push_back(event);
}

class CATAddInTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    happened.clear();
    CATDictionaryAdd("TestAddInAdn", "CATIAfrGeneralWksAddin", "TestAddIn", []() -> CATBaseUnknown* {
      happened.push_back("made");
      return new TestAddIn;
    });
  }
  void TearDown() override {
    CATDictionaryRemoveClass("TestAddIn");
    HostTest::TearDown();
  }
};

TEST_F(CATAddInTest, TheHostMakesItsAddInsThenIsIdle) {
  EXPECT_EQ(cathost::startAddIns(), 0) << "no host";
  cathost::HostBuilder().build();
  CATCallbackManager* selector = CATCommandSelector::GetCommandSelectorInstance()->GetCallbackManager();
  const CATCallback idle = selector->AddCallback(&record, CATCommandSelector::NoMoreActivatedCATCommand());
  CATApplication* app = CATApplication::MainApplication();
  const CATCallback error = app->GetDefaultCallbackManager()->AddCallback(&record, "CATUnhandledErrorNotif");
  CATCallbackManager* main = CATApplicationFrame::GetFrame()->GetApplicationDocument()->GetCallbackManager();
  main->AddCallback(&record, CATCommand::Delete());

  EXPECT_EQ(cathost::startAddIns(), 1);
  EXPECT_EQ(cathost::addIns(), std::vector<std::string>{"TestAddIn"});
  EXPECT_EQ(happened, (std::vector<std::string>{"made", "commands", "toolbars"}));
  catloop::runUntilIdle();
  EXPECT_EQ(happened.back(), CATCommandSelector::NoMoreActivatedCATCommand()) << "the first idle moment";

  happened.clear();
  cathost::raiseUnhandledError();
  EXPECT_EQ(happened, std::vector<std::string>{"CATUnhandledErrorNotif"});

  selector->RemoveCallback(idle);
  app->GetDefaultCallbackManager()->RemoveCallback(error);
  happened.clear();
  cathost::removeHost();
  EXPECT_EQ(happened, (std::vector<std::string>{CATCommand::Delete(), "add-in released"}))
      << "the main window goes before the add-ins";
}

}  // namespace
