// The companion drives the add-in's inbound field: the handle comes from the
// handler file, the text goes through the window layer to the field's thread.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CompanionSaveManager.h"
#include "CompanionStandIn.h"
#include "CompanionTestClient.h"
#include "ProcessThreadsApi.h"
#include "RQ3TestSupport.h"
#include "WinBase.h"
#include "WinCodePage.h"
#include "WinDesktop.h"
#include "WinUser.h"
#include "winsock2.h"

namespace {

// What reached the field, in order, as the field's thread saw it.
std::vector<std::string> texts;

// The text is noted before the default procedure handles the message. The tests read texts without
// a lock, since the field belongs to the test's own thread and posted work runs there in
// pumpUntil.
LRESULT CALLBACK fieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT) texts.push_back(win::utf16ToUtf8(reinterpret_cast<LPCWSTR>(lParam)));
  return DefWindowProcW(window, message, wParam, lParam);
}

// The test's thread plays the field's thread. Work posted for it by others waits in a queue until
// pumpUntil runs it, so a test that expects a text has to pump for it.
class CompanionInboundTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // The list is global and would otherwise carry over the texts of the test before.
    texts.clear();
    // The poster can be called from the companion's threads, so it just queues the work under the
    // lock and leaves the running to pumpUntil.
    win::desktop::setThreadPoster(GetCurrentThreadId(), [this](std::function<void()> f) {
      std::lock_guard<std::mutex> g(lock);
      work.push_back(std::move(f));
    });
    field = win::desktop::createWindow({"Edit", "", nullptr, nullptr, WS_VISIBLE});
    // The window's procedure is exchanged for fieldProc, so WM_SETTEXT is seen there first.
    SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&fieldProc));
  }
  void TearDown() override {
    // The poster holds this fixture's pointer, so an empty one takes its place before the fixture
    // goes away.
    win::desktop::setThreadPoster(GetCurrentThreadId(), win::desktop::Poster());
    DestroyWindow(field);
    TempDirTest::TearDown();
  }
  // Runs what arrived for the field's thread until n texts reached it.
  bool pumpUntil(size_t n) {
    // At most 500 rounds with 10 ms of sleep between them, so a text that never comes costs about
    // five seconds plus the work itself. The count n is a total since SetUp, not the number of new
    // texts.
    for (int i = 0; i < 500 && texts.size() < n; ++i) {
      std::deque<std::function<void()>> due;
      {
        std::lock_guard<std::mutex> g(lock);
        // The queue is taken out under the lock and run without it. Work that posts more work
        // would otherwise lock the same mutex again and hang.
        due.swap(work);
      }
      for (auto& f : due) f();
      if (texts.size() < n) Sleep(10);
    }
    return texts.size() >= n;
  }
  // The line the add-in appends when its field is recorded.
  std::string handlerLine() const {
    // The window handle is written as a decimal number after pit=, which is how the companion
    // finds the field.
    return "application=1 pit=" + std::to_string(static_cast<long>(reinterpret_cast<uintptr_t>(field))) +
           " release=28\r\n";
  }

  HWND field = nullptr;
  // Guards work alone.
  std::mutex lock;
  std::deque<std::function<void()>> work;
};

TEST_F(CompanionInboundTest, TheHandlerFileLiesInAFolderNamedAfterTheInstallation) {
  // The installation path becomes one folder name: the colon turns into a hyphen and each
  // backslash or slash into an underscore, while the space stays. C:\Program Files\Integration
  // gives C-_Program Files_Integration. The home folder is used as it is.
  EXPECT_EQ(companion::handlerFilePath("C:\\Users\\me", "C:\\Program Files\\Integration"),
            "C:\\Users\\me/.Klix/C-_Program Files_Integration/catia_handlers.txt");
  EXPECT_EQ(companion::handlerFilePath("/home/me", "/opt/KlixV5"),
            "/home/me/.Klix/_opt_KlixV5/catia_handlers.txt");
}

// The recording of the field is an event of its own; a request's inbound texts follow its reply.
TEST_F(CompanionInboundTest, TheCompanionSetsTheFieldNamedByTheLastHandlerLine) {
  const std::string handlers = path("profile/.Klix/install/catia_handlers.txt");
  rq3test::writeFile(handlers, "application=1 pit=99 release=27\r\n");  // an earlier session's line
  companion::Companion c(dir());
  c.setHandlerFile(handlers);
  // This rule is set off by the recording of the field, with no request from a client. Its file
  // has to be there before the text, as the check on highlight_v01.txt below expects.
  c.on(companion::kInboundFieldRecorded).file("highlight_v01.txt", "<selection>\n").inbound("Msg2DCHInCATIA");
  // The connection is closed with no reply, then both texts go to the field in the order given.
  c.on("DCHInCATIADoneAction").closeConnection().inbound("Msg2DCH 1").inbound("Msg2SaveManagerClosed 1");

  EXPECT_TRUE(texts.empty()) << "an old line records nothing";
  // The old line stays in front, as it would in a file that is appended to. The field must come
  // from the last line, not from pit=99.
  rq3test::writeFile(handlers, "application=1 pit=99 release=27\r\n" + handlerLine());
  ASSERT_TRUE(pumpUntil(1));
  EXPECT_EQ(texts, std::vector<std::string>{"Msg2DCHInCATIA"});
  EXPECT_EQ(rq3test::readFile(path("highlight_v01.txt")), "<selection>\n") << "written before the text";
  EXPECT_EQ(c.inboundField(), reinterpret_cast<uintptr_t>(field));

  {
    // A bare socket sends the word and closes without reading, so the inbound texts cannot depend
    // on a client that waits for an answer.
    WSADATA data;
    WSAStartup(MAKEWORD(2, 0), &data);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(c.port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(s, reinterpret_cast<SOCKADDR*>(&a), sizeof a), 0);
    const std::string done = "DCHInCATIADoneAction";
    send(s, done.data(), static_cast<int>(done.size()), 0);
    closesocket(s);
    WSACleanup();
  }
  ASSERT_TRUE(pumpUntil(3));
  EXPECT_EQ(texts, (std::vector<std::string>{"Msg2DCHInCATIA", "Msg2DCH 1", "Msg2SaveManagerClosed 1"}));
  std::vector<std::string> words = c.words();
  // Inbound texts and requests share one list in the order they happened. The recording of the
  // field set off the first text but has no entry of its own.
  EXPECT_EQ(words, (std::vector<std::string>{"Msg2DCHInCATIA", "DCHInCATIADoneAction", "Msg2DCH 1",
                                             "Msg2SaveManagerClosed 1"}));
  EXPECT_EQ(c.requests()[0].channel, companion::Channel::Inbound);

  // Recording to the file starts here, so the four earlier words are not expected in it.
  c.recordTo(path("record"));
  EXPECT_TRUE(c.sendInbound("Msg2CATIAToFront"));
  // Three texts had arrived before, so the fourth is the one just sent.
  ASSERT_TRUE(pumpUntil(4));
  // With the window gone sendInbound has to report failure, and neither the word list nor the
  // record file may gain an entry.
  DestroyWindow(field);
  EXPECT_FALSE(c.sendInbound("too late")) << "the field is gone";
  EXPECT_EQ(c.words().back(), "Msg2CATIAToFront") << "what was not taken is not recorded";
  std::vector<std::string> recorded;
  for (const companion::Request& r : companion::readRecordFile(path("record"))) recorded.push_back(r.word);
  EXPECT_EQ(recorded, std::vector<std::string>{"Msg2CATIAToFront"});
}

TEST_F(CompanionInboundTest, ScriptsNameTheHandlerFileAndTheInboundTexts) {
  companion::Script script;
  std::string error;
  ASSERT_TRUE(
      companion::parseScript("handlers /home/me/catia_handlers.txt\n"
                             "on @inbound-field\n"
                             "  inbound Msg2DCHInCATIA\n"
                             "  inbound Mav2Save two words\n",
                             script, error))
      << error;
  EXPECT_EQ(script.settings.handlers, "/home/me/catia_handlers.txt");
  ASSERT_EQ(script.rules.size(), 1u);
  EXPECT_EQ(script.rules[0].word, companion::kInboundFieldRecorded);
  // An inbound text runs to the end of its line, so the spaces in the second one are kept.
  EXPECT_EQ(script.rules[0].inbound, (std::vector<std::string>{"Msg2DCHInCATIA", "Mav2Save two words"}));
  // An inbound line without a text is an error, not an empty text.
  EXPECT_FALSE(companion::parseScript("on X\n  inbound\n", script, error));

  companion::Companion c(dir());
  EXPECT_EQ(c.inboundField(), 0u) << "no handler file";
  EXPECT_FALSE(c.sendInbound("Msg2DCH 1"));
  EXPECT_TRUE(c.words().empty()) << "what was not set is not recorded";
}

// The program plays the Save Manager of its script from a process of its own:
// the user's acts reach this process's field in order, a cross-highlight is
// answered at once, and what it read is told.
TEST_F(CompanionInboundTest, TheProgramPlaysTheSaveManagerOfItsScriptFromItsOwnProcess) {
  // The companion runs as a program of its own here, so its texts have to cross from another
  // process to this one's window.
  ASSERT_TRUE(win::desktop::openToOtherProcesses());
  const std::string handlers = path("profile/catia_handlers.txt");
  // The line is in place before the program starts. An existing line raises no recording event,
  // but it still names the field for the Save Manager's texts.
  rq3test::writeFile(handlers, handlerLine());
  // The acts run once the Save Manager is shown: navigate sends "Msg2DCH 1", and after 50 ms close
  // cancel sends "Msg2SaveManagerClosed 1". The "on" line ends the section and begins an ordinary
  // rule.
  rq3test::writeFile(path("script"),
                     "save-manager\n  answer-highlights\n  navigate\n  wait 50\n  close cancel\n"
                     "on AskCATDebugOptions\n  reply DEBUG_MODE=false\n");
  rq3test::writeFile(path("desc.xml"), "<desc/>");
  const int port = companion::freePort();
  const int program = rq3test::startProgram(
      {RQ3_COMPANION_PROGRAM, "--script", path("script"), "--port", std::to_string(port), "--directory",
       dir(), "--handlers", handlers, "--record", path("record"), "--limit", "30"},
      dir(), path("said"));
  ASSERT_GT(program, 0);
  // A missing connection comes back as a text of its own, so the comparison fails with a readable
  // message instead of a null pointer being used.
  auto ask = [&](const std::string& text) {
    auto client = companiontest::connectTo(port);
    if (!client) return std::string("<no connection>");
    client->send(text);
    return client->receive();
  };
  auto tell = [&](const std::string& text) {  // one way, as the add-in sends these
    auto client = companiontest::connectTo(port);
    if (client) client->send(text);
  };

  EXPECT_EQ(ask("AskCATDebugOptions"), "DEBUG_MODE=false") << "the script's own rules stay";
  EXPECT_EQ(ask("LockSocketServerCommand__param__process_id=7"), "locked");
  // The result file is read straight after "locked", so it has to be written before that reply.
  EXPECT_EQ(rq3test::readFile(path("results")), ":ok\r\n");
  tell("SaveManagerCommand");
  // Both acts come from the program by itself; the request that showed the Save Manager gets no
  // reply to wait for. On failure the program's own output is shown.
  ASSERT_TRUE(pumpUntil(2)) << rq3test::readFile(path("said"));
  EXPECT_EQ(texts, (std::vector<std::string>{"Msg2DCH 1", "Msg2SaveManagerClosed 1"}));

  // The highlight file goes first, because the request after it makes the program read it.
  rq3test::writeFile(path("highlight_v01.txt"), "<selection>\n");
  tell("DCHInSaveManagerAction");
  ASSERT_TRUE(pumpUntil(3));
  EXPECT_EQ(texts.back(), "Msg2DCHInSaveManagerDone");
  EXPECT_EQ(ask("UnlockSocketServerCommand__param__process_id=7"), "unlocked");
  // This request ends the program, so its answer is not looked at; the exit code 0 below is what
  // counts.
  ask("CloseKPRLessServer__param__CATIA_UUID=CATIA");
  EXPECT_EQ(rq3test::waitForProgram(program, 10), 0);
  win::desktop::closeToOtherProcesses();

  const std::string said = rq3test::readFile(path("said"));
  // The 7 bytes are the length of "<desc/>", so the program read the file written above.
  EXPECT_NE(said.find("the Save Manager is shown with desc.xml of 7 bytes"), std::string::npos) << said;
  EXPECT_NE(said.find("set on CATIA's inbound field: Msg2SaveManagerClosed 1"), std::string::npos) << said;
  std::vector<std::string> words;
  for (const companion::Request& r : companion::readRecordFile(path("record"))) words.push_back(r.word);
  // The program's record mixes requests and inbound texts in order of time. The parameters after
  // __param__ are not part of the words.
  EXPECT_EQ(words, (std::vector<std::string>{"AskCATDebugOptions", "LockSocketServerCommand",
                                             "SaveManagerCommand", "Msg2DCH 1", "Msg2SaveManagerClosed 1",
                                             "DCHInSaveManagerAction", "Msg2DCHInSaveManagerDone",
                                             "UnlockSocketServerCommand", "CloseKPRLessServer"}));
}

// A description the program cannot read (a folder in its place) stops it with
// an error of its own: it tells why and ends with exit code 1, not an abort.
TEST_F(CompanionInboundTest, TheProgramStopsWithAnErrorWhenTheDescriptionCannotBeRead) {
  rq3test::writeFile(path("script"), "save-manager\n  navigate\n  close cancel\n");
  // Making a folder inside desc.xml turns desc.xml itself into a folder, and gives the check
  // further down something to find still in place.
  std::filesystem::create_directories(path("desc.xml/inside"));
  const int port = companion::freePort();
  const int program = rq3test::startProgram({RQ3_COMPANION_PROGRAM, "--script", path("script"), "--port",
                                             std::to_string(port), "--directory", dir(), "--limit", "30"},
                                            dir(), path("said"));
  ASSERT_GT(program, 0);
  std::unique_ptr<companiontest::Client> client;
  // The program needs time to open its port, so the connection is tried up to 100 times with 20 ms
  // between, about two seconds of sleeping.
  for (int i = 0; i < 100 && !client; ++i) {
    client = companiontest::connectTo(port);
    if (!client) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(client);
  client->send("SaveManagerCommand");
  // The request itself succeeds; the failure shows only in the exit code and in what the program
  // said.
  EXPECT_EQ(rq3test::waitForProgram(program, 10), 1);
  const std::string said = rq3test::readFile(path("said"));
  EXPECT_NE(said.find("error: the Save Manager cannot be shown: desc.xml in " + dir() +
                      " cannot be read (it is a folder)"),
            std::string::npos)
      << said;
  // The program must not clear away what stood in place of its file.
  EXPECT_TRUE(std::filesystem::is_directory(path("desc.xml/inside")));

  // In a test's process the same description is told, not thrown.
  companion::Companion c(dir());
  companion::SaveManager manager(c);
  auto again = companiontest::connectTo(c.port());
  ASSERT_TRUE(again);
  again->send("SaveManagerCommand");
  // The Save Manager counts as shown even though its description could not be read, so waiting for
  // it does not time out. The text is then empty and the reason is kept apart.
  ASSERT_TRUE(manager.waitForSaveManager());
  EXPECT_EQ(manager.description(), "");
  EXPECT_EQ(manager.descriptionError(), "it is a folder");
}

// The Save Manager's part of a script: its options and the user's acts in order.
TEST_F(CompanionInboundTest, ScriptsGiveTheSaveManagerItsActs) {
  companion::Script script;
  std::string error;
  // The section stands between two rules to show that it ends at the next "on". The escapes in the
  // results line reach the parser as backslash letters and have to come out as real line ends.
  ASSERT_TRUE(
      companion::parseScript("on X\n  reply y\nsave-manager\n  results :ok\\r\\nQV\\r\\n\n  navigate\n"
                             "  wait 250\n  lock\n  highlight-done\n  close save\n  close cancel\n"
                             "on Z\n  close\n",
                             script, error))
      << error;
  EXPECT_TRUE(script.saveManager.enabled);
  EXPECT_EQ(script.saveManager.options.results, ":ok\r\nQV\r\n");
  EXPECT_FALSE(script.saveManager.options.answerHighlights);
  using Act = companion::SaveManagerStep::Act;
  std::vector<std::string> acts;
  // Each step is turned into a word, so one comparison covers the kind, the order, the length of
  // the wait and whether a close cancels. What is none of the first four kinds is taken for a
  // close.
  for (const companion::SaveManagerStep& s : script.saveManager.steps)
    acts.push_back(s.act == Act::Navigate        ? "navigate"
                   : s.act == Act::Lock          ? "lock"
                   : s.act == Act::HighlightDone ? "highlight-done"
                   : s.act == Act::Wait          ? "wait " + std::to_string(s.milliseconds)
                   : s.cancelled                 ? "close cancel"
                                                 : "close save");
  EXPECT_EQ(acts, (std::vector<std::string>{"navigate", "wait 250", "lock", "highlight-done", "close save",
                                            "close cancel"}));
  // The section adds no rule of its own, so only X and Z are counted.
  ASSERT_EQ(script.rules.size(), 2u);
  EXPECT_TRUE(script.rules[1].close) << "\"close\" after \"on\" is the rule's again";

  // A close needs save or cancel, a wait needs a number, and the section takes neither a rule's
  // reply nor extra words after its name or after navigate.
  for (const char* bad :
       {"save-manager\n  close\n", "save-manager\n  close later\n", "save-manager\n  wait x\n",
        "save-manager\n  reply FREE\n", "save-manager now\n", "save-manager\n  navigate 2\n"}) {
    companion::Script s;
    EXPECT_FALSE(companion::parseScript(bad, s, error)) << bad;
  }
}

}  // namespace
