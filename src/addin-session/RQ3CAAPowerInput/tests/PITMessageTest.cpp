// What the companion sets on the field: command starts, control messages and
// the JSON chunks of the web pages.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "CATCommand.h"
#include "CATCommandHeader.h"
#include "PITTestWorld.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3TextLines.h"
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

  // Between command runs, each start the channel does not act on leaves one journal
  // line naming the header and why; its argument stays out of the journal.
  const std::string journal = systemLog();
  const std::vector<std::string> log = rq3test::lines(journal);
  EXPECT_TRUE(
      rq3test::hasLine(log, "Inbound command Mav2Greyed ignored: its command header is not available"));
  EXPECT_TRUE(
      rq3test::hasLine(log, "Inbound command Mav2Unknown ignored: no command header has that identifier"));
  EXPECT_EQ(count(journal, "Inbound command"), 2);
}

TEST_F(PITMessageTest, AnIgnoredStartDuringARunGoesIntoItsJournal) {
  startServices(-1);
  send("Mav2Unknown secret-argument");
  const std::string line = "Inbound command Mav2Unknown ignored: no command header has that identifier";
  EXPECT_TRUE(rq3test::hasLine(rq3test::lines(systemLog()), line));
  EXPECT_TRUE(rq3test::hasLine(rq3test::lines(xmlJournal()), "<syslog> " + line + " </syslog>"));
  EXPECT_EQ(count(systemLog() + xmlJournal(), "secret-argument"), 0);
  EXPECT_TRUE(started.empty());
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

// The pages of the web-client window and of the information dialog, open.
class PITChunkTest : public PITMessageTest {
 protected:
  void SetUp() override {
    PITMessageTest::SetUp();
    window = openWebClient();
    ASSERT_NE(window, nullptr);
    IWDialog* dialog = IWDialog::createInstance();
    catloop::runUntilIdle();
    panels = page(dialog, "IWQVComponent");
    toolbar = page(window, "QVFrameToolbar");
    tab = page(window, "QVFrameTabContent_t1");
    ASSERT_TRUE(panels.valid() && toolbar.valid() && tab.valid());
  }
  // The page messages posted since the last look.
  std::vector<std::string> posted(webview::Browser& b) {
    catloop::runUntilIdle();
    const std::vector<std::string> all = b.postedJson();
    std::vector<std::string> fresh(all.begin() + static_cast<long>(seen[b.parentWindow()]), all.end());
    seen[b.parentWindow()] = all.size();
    return fresh;
  }
  QVIHMFrmWindow* window = nullptr;
  webview::Browser panels, toolbar, tab;
  std::map<HWND, size_t> seen;
};

TEST_F(PITChunkTest, EachTargetGathersInABufferOfItsOwn) {
  // The tab's message pending, the toolbar's begun: each ends with its own chunks only.
  send("Msg2@QV2:to=QVHosted::t1::{\"a\":");
  send("Msg2@QV2:to=QVHostedToolbar::{\"b\":");
  send("1}<EOF>");
  EXPECT_EQ(posted(tab), std::vector<std::string>{"{\"a\":1}"});
  EXPECT_EQ(editor()->gathered("QVHostedToolbar"), "{\"b\":");
  send("Msg2@QV2:to=QVHostedToolbar::2}<EOF>");
  EXPECT_EQ(posted(toolbar), std::vector<std::string>{"{\"b\":2}"});
  EXPECT_TRUE(posted(tab).empty());

  // A text that begins as a command or control message is one, even while a target is pending.
  send("Msg2@QV2:to=QVPanels::{\"c\":");
  pittest::dispatched().clear();
  send("Msg2DCH 1");
  EXPECT_EQ(pittest::dispatched(), std::vector<std::string>{"PITNotifNavigateInCatia"});
  EXPECT_EQ(editor()->pendingTarget(), "QVPanels");
  send("3}<EOF>");
  EXPECT_EQ(posted(panels), std::vector<std::string>{"{\"c\":3}"});
}

TEST_F(PITChunkTest, ALastChunkForAnotherTargetDropsThePendingMessage) {
  for (const char* other : {"Msg2@QV2:to=Elsewhere::x<EOF>", "Msg2@QV2:to=QVHosted::t1::{}<EOF>"}) {
    SCOPED_TRACE(other);
    send("Msg2@QV2:to=QVPanels::{\"c\":");
    send(other);
    EXPECT_TRUE(editor()->pendingTarget().IsNull());
    EXPECT_TRUE(editor()->gathered("QVPanels").IsNull());
    // The panels' next message comes whole, nothing of the dropped one before it.
    send("Msg2@QV2:to=QVPanels::{\"d\":4}<EOF>");
    EXPECT_EQ(posted(panels), std::vector<std::string>{"{\"d\":4}"});
  }
}

TEST_F(PITChunkTest, AMessageLongerThanABufferHoldsIsDroppedWhole) {
  RQ3CAADebugOptions::setDebugSettingsValue("CATIA_INDEPENDENT_OUTPUT=true");
  QVDebugLogFile::destroyInstance();
  QVDebugLogFile::createInstance();
  const int half = PITEditor::_CtePAGE_BUFFER_LIMIT / 2;
  const CATUnicodeString piece(std::string(static_cast<size_t>(half), 'x').c_str());
  // Within the limit, then past it: nothing kept, the rest of the message up to its last chunk goes too.
  editor()->assembleChunk("QVPanels", piece);
  editor()->assembleChunk("QVPanels", piece);
  EXPECT_EQ(editor()->gathered("QVPanels").GetLengthInChar(), 2 * half);
  editor()->assembleChunk("QVPanels", "y");
  EXPECT_TRUE(editor()->gathered("QVPanels").IsNull());
  send("more");
  send("end<EOF>");
  EXPECT_TRUE(posted(panels).empty());
  EXPECT_TRUE(editor()->pendingTarget().IsNull());
  // One final chunk alone past the limit goes the same way; the next message is whole.
  editor()->assembleChunk("QVHostedToolbar", piece + piece + "zz<EOF>");
  EXPECT_TRUE(posted(toolbar).empty());
  send("Msg2@QV2:to=QVPanels::{\"e\":5}<EOF>");
  EXPECT_EQ(posted(panels), std::vector<std::string>{"{\"e\":5}"});

  std::string log;  // the web-client logs in TEMP
  const std::string temp = std::getenv("TEMP");
  if (DIR* d = opendir(temp.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name).rfind("klix_qvhosted_out_", 0) == 0)
        log += rq3test::readFile(temp + "/" + e->d_name);
    closedir(d);
  }
  EXPECT_EQ(count(log, "PIT message for [QVPanels] dropped after " + std::to_string(2 * half) +
                           " characters: the message is longer than a page buffer holds"),
            1);
  EXPECT_EQ(count(log, "PIT message for [QVHostedToolbar] dropped after 0 characters"), 1);
}

}  // namespace
