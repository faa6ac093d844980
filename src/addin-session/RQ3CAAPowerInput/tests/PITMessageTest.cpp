// What the companion sets on the field: command starts, control messages and
// the JSON chunks of the web pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCommand.h"
#include "CATCommandHeader.h"
#include "PITTestWorld.h"
#include "RQ3CAADebugOptions.h"
#include "WinDesktop.h"

namespace {

std::vector<std::string> started;

class Started : public CATCommand {
 public:
  Started() : CATCommand(nullptr, "PITTestCommand") {}
  CATStatusChangeRC Activate(CATCommand*, CATNotification*) override {
    RequestDelayedDestruction();
    return CATStatusChangeRCCompleted;
  }
};

// The command copies its argument when it is made: the text is gone afterwards.
CATBaseUnknown* fctCreatePITTestCommand(void* argument) {
  started.push_back(argument ? static_cast<CATString*>(argument)->str() : "<none>");
  auto* command = new Started;
  command->RequestStatusChange(CATCommandMsgRequestActivation);
  return command;
}

class PITMessageTest : public pittest::PITTestWorld {
 protected:
  void SetUp() override {
    PITTestWorld::SetUp();
    started.clear();
    CATDictionaryAddCreation("PITTestCommand", &fctCreatePITTestCommand);
    save = new CATCommandHeader("Mav2Save", "PITTestLibrary", "PITTestCommand");
    greyed = new CATCommandHeader("Mav2Greyed", "PITTestLibrary", "PITTestCommand");
    greyed->BecomeUnavailable();
    makeToolbar();
  }
  void TearDown() override {
    save->Release();
    greyed->Release();
    PITTestWorld::TearDown();
  }
  CATCommandHeader* save = nullptr;
  CATCommandHeader* greyed = nullptr;
};

TEST_F(PITMessageTest, CommandStartsTakeEverythingAfterTheFirstBlankAsTheArgument) {
  struct Case {
    const char* text;
    std::vector<std::string> started;
  };
  const Case cases[] = {
      {"Mav2Save", {""}},
      {"Mav2Save two words", {"two words"}},
      {"Mav2Save  lead", {" lead"}},
      {"Mav2Greyed now", {}},  // unavailable
      {"Mav2Unknown x", {}},
      {"mav2Save", {}},  // the prefix is compared exactly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    started.clear();
    send(c.text);
    EXPECT_EQ(started, c.started);
  }
  EXPECT_EQ(save->GetArgument(), nullptr) << "the header keeps no pointer to the message";
  send("Mav2Save");
  send("Mav2Save");
  EXPECT_EQ(started.size(), 2u) << "the same text twice is two messages";
}

TEST_F(PITMessageTest, ControlMessagesReachTheSaveAndTheHost) {
  struct Case {
    const char* text;
    std::vector<std::string> dispatched;
  };
  const Case cases[] = {
      {"Msg2SaveManagerClosed 1", {"PITNotifSaveManagerClosed 1"}},
      {"Msg2SaveManagerClosed 0", {"PITNotifSaveManagerClosed 0"}},
      {"Msg2SaveManagerClosed", {"PITNotifSaveManagerClosed 0"}},
      {"Msg2SaveManagerClosed 1 more", {"PITNotifSaveManagerClosed 0"}},
      {"Msg2DCH 1", {"PITNotifNavigateInCatia"}},
      {"Msg2DCH", {"PITNotifLockCatia"}},
      {"Msg2DCH 0", {"PITNotifLockCatia"}},
      {"Msg2DCHInSaveManagerDone", {"PITNotifDCHInSaveManagerDone"}},
      {"Msg2dch 1", {}},  // names are compared exactly
      {"Msg2Whatever 1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    pittest::dispatched().clear();
    send(c.text);
    EXPECT_EQ(pittest::dispatched(), c.dispatched);
  }
}

TEST_F(PITMessageTest, BringToFrontDebugFlagsAndShowInformation) {
  HWND main = CATApplicationFrame::GetFrame()->GetApplicationDocument()->GetWindowHandle();
  HWND other = win::desktop::createWindow({"Other", "", nullptr, nullptr, WS_VISIBLE});
  win::desktop::setForegroundWindow(other);
  send("Msg2CATIAToFront");
  EXPECT_EQ(GetForegroundWindow(), main);

  send("Msg2DebugOptions DEBUG_MODE=true QV_HOSTED_DEBUG_APP=true");
  EXPECT_TRUE(RQ3CAADebugOptions::getDebugModeValue());
  EXPECT_TRUE(RQ3CAADebugOptions::getDebugQVHostedCtxMenuValue());
  send("Msg2DebugOptions");  // no settings: the flags stay
  EXPECT_TRUE(RQ3CAADebugOptions::getDebugModeValue());

  IWSettings* settings = IWSettings::createInstance();
  rq3test::writeFile(path("user_settings"), "rollover_mode=1\r\n");
  ASSERT_EQ(settings->readSettingsFile(path("user_settings").c_str()), S_OK);
  ASSERT_TRUE(settings->isActivated());
  send("Msg2CloseShowInformation");
  EXPECT_FALSE(settings->isActivated());
}

// The dispatcher's own answers, which the field drops.
TEST_F(PITMessageTest, TabMessagesRefuseBadArguments) {
  struct Case {
    const char* name;
    const char* argument;
    HRESULT withoutManager;
  };
  const Case cases[] = {
      {"Msg2AddNewQVhTab", "t3 1", S_OK},        {"Msg2AddNewQVhTab", "t3 0", S_OK},
      {"Msg2AddNewQVhTab", "t3", E_INVALIDARG},  {"Msg2AddNewQVhTab", "t3 yes", E_INVALIDARG},
      {"Msg2AddNewQVhTab", " 1", E_INVALIDARG},  {"Msg2AddNewQVhTab", "", E_INVALIDARG},
      {"Msg2CloseQVhTab", "t3", S_OK},           {"Msg2CloseQVhTab", "t3 t1", S_OK},
      {"Msg2CloseQVhTab", "", E_INVALIDARG},     {"Msg2ActivateQVhTab", "t3", S_OK},
      {"Msg2ShowQvToolbarDevTools", "", E_FAIL}, {"", "", E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "|" + c.argument);
    EXPECT_EQ(editor()->dispatchControl(c.name, c.argument), c.withoutManager);
  }
}

TEST_F(PITMessageTest, TabsOfTheWebClientWindow) {
  QVIHMFrmWindow* window = openWebClient();
  ASSERT_NE(window, nullptr);
  send("Msg2AddNewQVhTab t3 0");
  EXPECT_NE(find(window, "QVFrameTabContent_t3"), nullptr);
  EXPECT_EQ(editor()->dispatchControl("Msg2ActivateQVhTab", "t3"), S_OK);
  EXPECT_EQ(find(window, "QVFrameTabContent_t3")->GetVisibility(), static_cast<CATULong>(CATDlgShow));
  send("Msg2CloseQVhTab t3 t1");
  catloop::runUntilIdle();
  EXPECT_EQ(find(window, "QVFrameTabContent_t3"), nullptr);
  send("Msg2ShowQvToolbarDevTools");
  EXPECT_EQ(page(window, "QVFrameToolbar").devToolsOpened(), 1);
}

TEST_F(PITMessageTest, ChunksAreGatheredPerTargetUntilTheirLastOne) {
  QVIHMFrmWindow* window = openWebClient();
  ASSERT_NE(window, nullptr);
  IWDialog* dialog = IWDialog::createInstance();
  catloop::runUntilIdle();
  webview::Browser panels = page(dialog, "IWQVComponent");
  webview::Browser toolbar = page(window, "QVFrameToolbar");
  webview::Browser tab = page(window, "QVFrameTabContent_t1");
  ASSERT_TRUE(panels.valid() && toolbar.valid() && tab.valid());

  // One final chunk goes at once.
  send("Msg2@QV2:to=QVHosted::t1::{\"op\":\"open\"}<EOF>");
  catloop::runUntilIdle();
  EXPECT_EQ(tab.postedJson(), std::vector<std::string>{"{\"op\":\"open\"}"});

  // A page chunk, then plain continuations for the pending target.
  send("Msg2@QV2:to=QVPanels::{\"a\":");
  EXPECT_EQ(editor()->pendingTarget(), "QVPanels");
  send("1,\"b\":");
  send("2}<EOF>");
  catloop::runUntilIdle();
  EXPECT_EQ(panels.postedJson(), std::vector<std::string>{"{\"a\":1,\"b\":2}"});
  EXPECT_TRUE(editor()->pendingTarget().IsNull());

  // The toolbar's page the same way as the tabs'.
  send("Msg2@QV2:to=QVHostedToolbar::{\"op\":");
  send("Msg2@QV2:to=QVHostedToolbar::\"refresh\"}<EOF>");
  catloop::runUntilIdle();
  EXPECT_EQ(toolbar.postedJson(), std::vector<std::string>{"{\"op\":\"refresh\"}"});

  // Dropped: an empty target, no "::", a plain text with nothing pending, a
  // final chunk for another target (which still ends what was pending).
  send("Msg2@QV2:to=::{}<EOF>");
  send("Msg2@QV2:to=QVPanels{}<EOF>");
  send("{\"stray\":1}<EOF>");
  EXPECT_TRUE(editor()->pendingTarget().IsNull());
  send("Msg2@QV2:to=QVPanels::{\"c\":");
  send("Msg2@QV2:to=Elsewhere::x<EOF>");
  EXPECT_TRUE(editor()->pendingTarget().IsNull());
  catloop::runUntilIdle();
  EXPECT_EQ(panels.postedJson().size(), 1u);
  EXPECT_EQ(toolbar.postedJson().size(), 1u);
  EXPECT_EQ(tab.postedJson().size(), 1u);
}

}  // namespace
