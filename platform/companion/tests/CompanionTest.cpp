#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "CompanionStandIn.h"
#include "CompanionTestClient.h"
#include "RQ3TestSupport.h"
#include "WinBase.h"
#include "WinCodePage.h"
#include "winsock2.h"

namespace {

using companiontest::Client;
using companiontest::connectTo;

class CompanionTest : public rq3test::TempDirTest {};

TEST_F(CompanionTest, AnsweredRequestGetsItsFilesBeforeItsReply) {
  companion::Companion c(dir());
  ASSERT_TRUE(c.listening());
  ASSERT_GT(c.port(), 0);
  c.on("LockSocketServerCommand")
      .file("results", ":ok\r\nQV\r\n")
      .file("klix_preferences.xml", "<x/>")
      .reply(":ok");

  Client client(c.port());
  ASSERT_TRUE(client.connected());
  ASSERT_TRUE(
      client.send("LockSocketServerCommand__param__process_id=42__param__lock_command=5__param__monitor="
                  "00000000000A0B0C__param__empty="));
  // One receive is one recv call, so this relies on the short reply arriving in one piece.
  EXPECT_EQ(client.receive(), ":ok");
  // The files were there by the time the reply came.
  EXPECT_EQ(rq3test::readFile(path("results")), ":ok\r\nQV\r\n");
  // Both files of the rule must exist: a second file() adds to the first and does not replace it.
  EXPECT_TRUE(rq3test::fileExists(path("klix_preferences.xml")));
  client.close();

  // The client closes by hand while still in scope, because the wait for a closed connection
  // further down needs that close to have happened.
  ASSERT_TRUE(c.waitForRequests(1));
  companion::Request r = c.requests()[0];
  EXPECT_EQ(r.word, "LockSocketServerCommand");
  EXPECT_EQ(r.channel, companion::Channel::Request);
  EXPECT_EQ(r.param("process_id"), "42");
  EXPECT_EQ(r.param("monitor"), "00000000000A0B0C");
  // A parameter with nothing after its "=" still counts as present; hasParam tells it from one
  // that was not sent.
  EXPECT_TRUE(r.hasParam("empty"));
  EXPECT_FALSE(r.hasParam("PIT"));
  ASSERT_EQ(r.params.size(), 4u);
  // Parameters keep the order in which they were sent, so index 1 is the second of the four.
  EXPECT_EQ(r.params[1].first, "lock_command");
  EXPECT_TRUE(c.waitForConnectionClosed(1));
  // The flag tells who ended the connection; here it was the client.
  EXPECT_FALSE(c.connections()[0].closedByCompanion);
}

TEST_F(CompanionTest, OneWayAndKeptRequests) {
  companion::Companion c(dir());
  // The client of this request is gone before it reads anything, so the reply must not disturb the
  // companion or the record.
  c.on("SaveManagerCommand").reply("ignored");
  c.on("SaveAssemblyCommand").file("desc.xml", "<answer/>").reply(":ok");
  c.on("UnlockSocketServerCommand").reply("unlocked");

  // One-way: the client closes at once; the companion still records it.
  {
    // The inner scope matters: the client's destructor closes the socket right after the send.
    Client oneWay(c.port());
    ASSERT_TRUE(oneWay.send("SaveManagerCommand"));
  }
  ASSERT_TRUE(c.waitForConnectionClosed(1));

  // Kept: the reply waits in the connection while the client works; an
  // answered request sent meanwhile goes out on the same connection.
  Client kept(c.port());
  ASSERT_TRUE(kept.send("SaveAssemblyCommand"));
  ASSERT_TRUE(c.waitForRequests(2));
  // Gives the reply time to arrive and lie unread, so that the checks below see a connection with
  // a waiting answer.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_TRUE(c.connections()[1].open);
  EXPECT_EQ(kept.receive(), ":ok");
  EXPECT_TRUE(c.connections()[1].open);  // a reply does not close
  ASSERT_TRUE(kept.send("UnlockSocketServerCommand__param__process_id=7"));
  EXPECT_EQ(kept.receive(), "unlocked");
  kept.close();
  ASSERT_TRUE(c.waitForConnectionClosed(2));

  std::vector<companion::Request> r = c.requests();
  ASSERT_EQ(r.size(), 3u);
  // Connection numbers start at 1 while connections() is indexed from 0, so number 2 here is
  // connections()[1] above. Two requests share it because the kept client sent both.
  EXPECT_EQ(r[0].connection, 1);
  EXPECT_EQ(r[1].connection, 2);
  EXPECT_EQ(r[2].connection, 2);
  EXPECT_EQ(c.words(), (std::vector<std::string>{"SaveManagerCommand", "SaveAssemblyCommand",
                                                 "UnlockSocketServerCommand"}));
  EXPECT_EQ(rq3test::readFile(path("desc.xml")), "<answer/>");
}

TEST_F(CompanionTest, RulesAreUsedInOrderAndTheFallbackClosesAtOnce) {
  companion::Companion c(dir());
  // The first rule serves one request and is then used up. Of the three requests below, the first
  // gets "busy" and the next two fall through to the second rule's "FREE".
  c.on("IsCorEngFreeCommand").reply("busy").times(1);
  c.on("IsCorEngFreeCommand").reply("FREE");
  const char* expected[] = {"busy", "FREE", "FREE"};
  for (const char* answer : expected) {
    Client client(c.port());
    client.send("IsCorEngFreeCommand");
    EXPECT_EQ(client.receive(), answer);
  }
  // A word without a rule: the connection is closed, an empty answer at once.
  Client unscripted(c.port());
  unscripted.send("TClassCheckCorEngBusy");
  EXPECT_EQ(unscripted.receive(), "<closed>");
  EXPECT_TRUE(c.connections().back().closedByCompanion);

  // A reply set after noReply() counts again, and the client is to get "default" once, not twice.
  c.otherwise().reply("default").noReply().reply("default");
  Client other(c.port());
  other.send("AnythingElse");
  EXPECT_EQ(other.receive(), "default");
  // Clearing takes the fallback away together with the named rules; otherwise the next client
  // would still read "default".
  c.clearRules();
  Client cleared(c.port());
  cleared.send("IsCorEngFreeCommand");
  EXPECT_EQ(cleared.receive(), "<closed>");
}

TEST_F(CompanionTest, NoReplyKeepsTheClientWaitingOnlyUntilTheIdleLimit) {
  companion::Companion c(dir());
  // The rule sends nothing, so the receive below returns only when the companion gives up at its
  // idle limit. A low limit keeps the test short.
  c.setIdleLimit(100);
  c.on("LoadAllDocumentsInCatalog").noReply();
  Client client(c.port());
  client.send("LoadAllDocumentsInCatalog__param__process_id=3");
  EXPECT_EQ(client.receive(), "<closed>");
  EXPECT_TRUE(c.connections()[0].closedByCompanion);
}

TEST_F(CompanionTest, DelayedAnswersKeepTheOrderOfTheirConnection) {
  companion::Companion c(dir());
  // The delay holds back the file as well as the reply. It must be long enough for the check for
  // the missing file to run before it ends.
  c.on("Slow").delay(250).file("results", ":ok").reply("slow");
  c.on("Fast").reply("fast");
  Client client(c.port());
  client.send("Slow");
  // Waiting for the record first makes sure that the request has arrived, so a missing file means
  // a running delay and not an unread message.
  ASSERT_TRUE(c.waitForRequests(1));
  EXPECT_FALSE(rq3test::fileExists(path("results")));  // not yet: the delay runs
  client.send("Fast");
  ASSERT_TRUE(c.waitForRequests(2));
  // TCP keeps no borders between messages: the two replies may come in one receive or in two. A
  // second receive is made only if the first brought just "slow", or it would wait for data that
  // has already been read.
  std::string got = client.receive();
  if (got == "slow") got += client.receive();
  // "Fast" has no delay of its own, yet its reply must come after the slow one on the same
  // connection.
  EXPECT_EQ(got, "slowfast");
  EXPECT_TRUE(rq3test::fileExists(path("results")));
}

TEST_F(CompanionTest, RepliesCanTrickleBeLargeOrEndInAReset) {
  companion::Companion c(dir());
  // Pieces of 2 bytes with 150 ms between them: "abcdef" goes out as "ab", "cd" and "ef". The
  // first has no wait before it, so two gaps make the 300 ms checked below.
  c.on("Trickle").reply("abcdef").trickle(2, 150).closeConnection();
  c.on("Large").reply("head").filledReply(1 << 20, 'z');
  c.on("Reset").reply("x").reset();
  c.on("ResetAtOnce").reset();

  Client trickled(c.port());
  trickled.send("Trickle");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(trickled.receive(), "ab");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(140))
      << "the first piece at once";
  EXPECT_EQ(trickled.receive(), "cd");
  EXPECT_EQ(trickled.receive(), "ef");
  EXPECT_EQ(trickled.receive(), "<closed>");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

  Client large(c.port());
  large.send("Large");
  std::string got;
  // The whole reply is 4 + 1,048,576 bytes and a receive brings at most 1024, so at least 1025
  // rounds are needed. The break on a close or an error lets a short reply fail at the size check
  // instead of looping for ever.
  while (got.size() < 4 + (1u << 20)) {
    const std::string piece = large.receive();
    if (piece == "<closed>" || piece == "<error>") break;
    got += piece;
  }
  EXPECT_EQ(got.size(), 4u + (1u << 20));
  // The fill follows the plain reply: four bytes of "head", then the first "z". The next check
  // wants nothing but "z" from index 4 on.
  EXPECT_EQ(got.substr(0, 5), "headz");
  EXPECT_EQ(got.find_first_not_of('z', 4), std::string::npos);

  Client reset(c.port());
  reset.send("Reset");
  EXPECT_EQ(reset.receive(), "x");
  // A reset shows as a failed recv, whereas an orderly close shows as 0 bytes and reads
  // "<closed>".
  EXPECT_EQ(reset.receive(), "<error>");
  Client atOnce(c.port());
  atOnce.send("ResetAtOnce");
  EXPECT_EQ(atOnce.receive(), "<error>");
  // The error code belongs to the last socket call, so it is read before another one can change
  // it.
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
}

TEST_F(CompanionTest, ACompanionMayStopAcceptingOrReading) {
  companion::Companion c(dir());
  c.on("Hello").reply("hi");

  // A client whose sends the companion does not read blocks once the buffers are full.
  c.pauseReading(true);
  Client writer(c.port());
  // 32 << 20 is 33,554,432 bytes of filling, meant to be far more than the socket buffers of both
  // ends take in.
  const std::string message = "Msg@QV2:from=QVHosted::1:" + std::string(32 << 20, 'm') + "<EOF>";
  // The send blocks until the companion reads again, so it needs its own thread; on the test's
  // thread pauseReading(false) would never be reached.
  std::thread sending([&] { EXPECT_TRUE(writer.send(message)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Nothing has been read, so nothing may be recorded, although the client has been sending for
  // 300 ms.
  EXPECT_EQ(c.requestCount(), 0u);
  c.pauseReading(false);
  sending.join();
  // 32 MiB through loopback: slow on a loaded machine, hence the long wait.
  ASSERT_TRUE(c.waitForRequests(1, 45000));
  EXPECT_EQ(c.requests()[0].text.size(), message.size());

  // With the listen queue full, a new client's connect waits until the companion accepts again.
  EXPECT_GT(c.fillBacklog(), 0);
  std::unique_ptr<Client> late;
  // The Client constructor does the connecting, so make_unique does not return, and late stays
  // null, until the connection is made.
  std::thread connecting([&] { late = std::make_unique<Client>(c.port()); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(late, nullptr);
  c.pauseAccepting(false);
  // The join comes before late is used, so that the pointer has been set by then.
  connecting.join();
  ASSERT_TRUE(late->connected());
  late->send("Hello");
  EXPECT_EQ(late->receive(), "hi");
  // The two are the writer and the late client.
  EXPECT_EQ(c.connections().size(), 2u) << "the fillers are not the companion's connections";
}

TEST_F(CompanionTest, RelayMessagesEndWithTheirMarkerWhateverTheSends) {
  companion::Companion c(dir());
  Client client(c.port());
  client.send("Msg@QV2:from=QVHosted::1234:{\"op\":");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // This send ends the first message, carries a whole second one and begins a third without its
  // marker. Three requests must come of two sends, so the marker and not the send is the border.
  client.send("\"x\"}<EOF>Msg@QV2:from=QVPanels::1234:{}<EOF>Msg@QV2:from=QVHosted::1:cut");
  client.close();
  ASSERT_TRUE(c.waitForRequests(3));
  std::vector<companion::Request> r = c.requests();
  EXPECT_EQ(r[0].channel, companion::Channel::Relay);
  // The text keeps the "<EOF>" marker, the payload leaves it out.
  EXPECT_EQ(r[0].text, "Msg@QV2:from=QVHosted::1234:{\"op\":\"x\"}<EOF>");
  EXPECT_EQ(r[0].payload, "Msg@QV2:from=QVHosted::1234:{\"op\":\"x\"}");
  EXPECT_EQ(r[1].payload, "Msg@QV2:from=QVPanels::1234:{}");
  // What came without its marker before the close is recorded as it came.
  EXPECT_EQ(r[2].text, "Msg@QV2:from=QVHosted::1:cut");
}

TEST_F(CompanionTest, ProgressBarChannelSplitsMessagesAndAnswersOnTheSameConnection) {
  companion::Companion c(dir());
  c.on("GET_NB_TASKS").reply("3");
  Client bar(c.port());
  bar.send("msg@PB:from=CATIA::SET,initCATIAService;");
  // Two messages in one send. The second holds a ";" of its own and is expected whole as the word
  // "a;b", so the first ";" met does not by itself end a message.
  bar.send("msg@PB:from=CATIA::5,505,10,1;msg@PB:from=CATIA::a;b;");
  ASSERT_TRUE(c.waitForRequests(3));
  bar.send("msg@PB:from=CATIA::GET_NB_TASKS;");
  EXPECT_EQ(bar.receive(), "3");

  // The window's cancel: the marker file and an answer pushed on the connection.
  ASSERT_TRUE(c.waitForRequests(4));
  // A request carries the number of its connection; send() needs it to push text that answers no
  // request.
  int connection = c.requests()[0].connection;
  c.writeFile("cancel_process", "");
  ASSERT_TRUE(c.send(connection, "cancel_process"));
  EXPECT_EQ(bar.receive(), "cancel_process");
  EXPECT_TRUE(rq3test::fileExists(path("cancel_process")));
  // A number that belongs to no connection is refused with false.
  EXPECT_FALSE(c.send(99, "x"));

  std::vector<std::string> words = c.words();
  EXPECT_EQ(words, (std::vector<std::string>{"SET,initCATIAService", "5,505,10,1", "a;b", "GET_NB_TASKS"}));
  // The text is the message as it came, with its prefix and closing ";", while the word is only
  // the part between them.
  EXPECT_EQ(c.requests()[1].text, "msg@PB:from=CATIA::5,505,10,1;");
  EXPECT_EQ(c.requests()[0].channel, companion::Channel::ProgressBar);
  EXPECT_TRUE(c.connections()[0].open);
}

TEST_F(CompanionTest, HooksRunBeforeTheReplyAndAStoppedCompanionRefusesConnections) {
  companion::Companion c(dir());
  std::string seen;
  c.on("CloseKPRLessServer")
      .hook([&](const companion::Request& r) { seen = r.param("CATIA_UUID"); })
      .stopServer();
  {
    Client client(c.port());
    client.send("CloseKPRLessServer__param__CATIA_UUID=CATIA");
    EXPECT_EQ(client.receive(), "<closed>");
  }
  // The hook runs before the connection is closed, so once the client has read "<closed>" the
  // value is there.
  EXPECT_EQ(seen, "CATIA");
  // The client may see its close before the companion has stopped listening, so this polls for up
  // to 200 times 5 ms, about a second.
  for (int i = 0; i < 200 && c.listening(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(c.listening());
  Client refused(c.port());
  EXPECT_FALSE(refused.connected());
  EXPECT_EQ(c.requestCount(), 1u);  // the record stays
}

// The stand-in host asks whether the scenario is over: not while a message
// waits to be read, a rule's act is on its way or the program holds it; a
// question is neither a connection nor a message of the record.
TEST_F(CompanionTest, TheScenarioIsOverOnceEveryActItOwesIsPlayed) {
  using companion::ScenarioState;
  companion::Companion c(dir());
  EXPECT_EQ(companion::askScenario(c.port()), ScenarioState::Unknown) << "no questions taken yet";
  ASSERT_TRUE(c.answerScenarioQuestions());
  EXPECT_EQ(companion::askScenario(c.port()), ScenarioState::Over);
  c.on("IsCorEngFreeCommand").reply("FREE");
  // The long delay leaves a wide window in which the question below is asked while the reply is
  // still owed.
  c.on("SaveAssemblyCommand").delay(2000).reply("done");

  Client client(c.port());
  ASSERT_TRUE(client.send("SaveAssemblyCommand"));
  EXPECT_EQ(companion::askScenario(c.port()), ScenarioState::Going) << "the delayed reply is on its way";
  EXPECT_EQ(client.receive(), "done");
  EXPECT_EQ(companion::askScenario(c.port()), ScenarioState::Over) << "an idle connection owes nothing";

  c.pauseAccepting(true);
  // Connecting and sending succeed although the companion accepts nothing: the system completes
  // the connection in the listen queue and buffers the message.
  Client waiting(c.port());
  ASSERT_TRUE(waiting.send("IsCorEngFreeCommand"));
  EXPECT_EQ(companion::askScenario(c.port()), ScenarioState::Going) << "a connection waits to be taken";
  c.pauseAccepting(false);
  EXPECT_EQ(waiting.receive(), "FREE");
  EXPECT_EQ(companion::askScenario(c.port()), ScenarioState::Over);

  // Atomic because the companion may call the condition on a thread other than the test's.
  std::atomic<bool> acting{true};
  c.holdScenarioWhile([&acting] { return acting.load(); });
  EXPECT_EQ(companion::askScenario(c.port()), ScenarioState::Going) << "the program still acts";
  acting = false;
  EXPECT_EQ(companion::askScenario(c.port()), ScenarioState::Over);

  // Eight questions have been asked by now, yet only the two clients and their two requests are on
  // the record.
  EXPECT_EQ(c.connections().size(), 2u);
  EXPECT_EQ(c.words(), (std::vector<std::string>{"SaveAssemblyCommand", "IsCorEngFreeCommand"}));
  c.stop();
  EXPECT_EQ(companion::askScenario(c.port()), ScenarioState::Unknown)
      << "a stopped companion answers nothing";
}

TEST_F(CompanionTest, ACompanionMayTakeItsPortBeforeListening) {
  // Port 0 lets the companion find a port itself, and false keeps it from listening. The number is
  // known at once, so it can be handed on before clients are let in.
  companion::Companion c(dir(), 0, false);
  ASSERT_GT(c.port(), 0);
  EXPECT_FALSE(c.listening());
  EXPECT_FALSE(Client(c.port()).connected());
  // Rules may be set between taking the port and listening, so the first client already finds
  // them.
  c.on("X").reply("y");
  ASSERT_TRUE(c.listen());
  Client client(c.port());
  client.send("X");
  EXPECT_EQ(client.receive(), "y");

  // A port already taken cannot be had.
  companion::Companion second(dir(), c.port());
  EXPECT_FALSE(second.listening());
  EXPECT_FALSE(second.listen());
}

// Two programs picking ports at once are never given the same one: each is
// claimed by the process it was given to until that process ends.
TEST(CompanionPortTest, ProcessesPickingAtOnceGetPortsOfTheirOwn) {
  // If the picks were random, 200 times 200 pairs over 12,000 ports would give about 3.3 shared
  // ports on average, and a run without one would come about 4 times in 100.
  const int kPicks = 200;  // two times 200 of some 12,000 ports would nearly always meet by chance
  // The pipe brings the child's ports to the parent, as the two share no memory after the fork.
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(channel[0]);
    for (int i = 0; i < kPicks; ++i) {
      const int port = companion::freePort();
      // 200 ints of 4 bytes are 800 bytes in all, little enough for the pipe to hold, so the child
      // does not wait for its reader.
      if (::write(channel[1], &port, sizeof port) != sizeof port) break;
    }
    ::close(channel[1]);
    ::_exit(0);  // keeps its claims until its parent has compared them
  }
  ::close(channel[1]);
  // A set drops repeats, so a port given twice to one process would show as a size below 200.
  std::set<int> mine;
  for (int i = 0; i < kPicks; ++i) mine.insert(companion::freePort());
  std::set<int> theirs;
  // The read returns 0 only when no write end is open any more. The parent therefore had to close
  // its own copy above, or this loop would wait for ever.
  for (int port = 0; ::read(channel[0], &port, sizeof port) == sizeof port;) theirs.insert(port);
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(mine.size(), static_cast<size_t>(kPicks));
  EXPECT_EQ(theirs.size(), static_cast<size_t>(kPicks));
  // A single 0 would pass the size check as one more distinct value, hence a check of its own.
  EXPECT_EQ(mine.count(0), 0u);
  for (int port : theirs) EXPECT_EQ(mine.count(port), 0u) << port;
}

TEST_F(CompanionTest, RecordFileAndScripts) {
  const std::string record = path("record.txt");
  {
    // The scope ends the companion before its record file is read back below.
    companion::Companion c(dir());
    c.recordTo(record);
    companion::Script script;
    std::string error;
    ASSERT_TRUE(
        companion::parseScript("# the lock\n"
                               "on LockSocketServerCommand\n"
                               "  file results :ok\\r\\n\n"
                               "  file sub\\sdir/x two words\n"
                               "  reply :ok\n"
                               "  times 1\n"
                               "on Broken\n"
                               "  reset\n"
                               "otherwise\n"
                               "  reply other\\tone\n",
                               script, error))
        << error;
    // Each "on" and the "otherwise" open a rule, and the lines after them belong to it until the
    // next one opens.
    ASSERT_EQ(script.rules.size(), 3u);
    EXPECT_TRUE(script.rules[1].reset);
    EXPECT_EQ(script.rules[0].files[0], (std::pair<std::string, std::string>("results", ":ok\r\n")));
    // The file's name ends at the first blank; the rest of the line, with its own blank, is the
    // content.
    EXPECT_EQ(script.rules[0].files[1].second, "two words");
    EXPECT_TRUE(script.rules[2].fallback);
    companion::applyRules(c, script);
    for (const char* request : {"LockSocketServerCommand__param__process_id=1", "LockSocketServerCommand"}) {
      Client client(c.port());
      client.send(request);
      // The length tells the two requests apart: 44 characters with the parameter, 23 without. The
      // first uses up the rule limited by "times 1", so the second gets the fallback's answer.
      EXPECT_EQ(client.receive(), std::string(request).size() > 30 ? ":ok" : "other\tone");
    }
    {
      Client broken(c.port());
      broken.send("Broken");
      EXPECT_EQ(broken.receive(), "<error>") << "the script's reset";
    }
    ASSERT_TRUE(c.waitForRequests(3));
    EXPECT_EQ(rq3test::readFile(path("results")), ":ok\r\n");
  }
  std::vector<companion::Request> r = companion::readRecordFile(record);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].param("process_id"), "1");
  EXPECT_EQ(r[1].connection, 2);

  companion::Script bad;
  std::string error;
  // Each refused script breaks one rule: an action before a rule is opened, an unknown word, and a
  // port above 65535.
  EXPECT_FALSE(companion::parseScript("reply x\n", bad, error));
  EXPECT_EQ(error, "line 1: \"reply\" outside a rule");
  EXPECT_FALSE(companion::parseScript("on X\nfrobnicate\n", bad, error));
  EXPECT_FALSE(companion::parseScript("port 70000\n", bad, error));
  // The length 8 is passed because the text holds a zero byte; without it the string would end
  // after six characters and the zero would go untested.
  EXPECT_EQ(companion::unescapeText(companion::escapeText(std::string("a\\b\n\t\r\0z", 8))),
            std::string("a\\b\n\t\r\0z", 8));
}

TEST_F(CompanionTest, ConfigurationGivesPortAndDirectory) {
  // The port stands between line breaks and blanks in its element, and must still be read as 5123.
  rq3test::writeFile(
      path("klix_var_env.xml"),
      "<?xml version=\"1.0\"?>\r\n<KLIX_VAR_ENV>\r\n<Klix_tmp_dir>" + path("tmp") +
          "</Klix_tmp_dir>\r\n<Klix_socket_port>\r\n 5123\r\n</Klix_socket_port>\r\n</KLIX_VAR_ENV>\r\n");
  companion::Script script;
  std::string error;
  ASSERT_TRUE(companion::parseScript("config " + path("klix_var_env.xml"), script, error)) << error;
  EXPECT_EQ(script.settings.port, 5123);
  EXPECT_EQ(script.settings.directory, path("tmp"));
  // A file that is not there gives an empty value, not a failure.
  EXPECT_EQ(companion::varFileValue(path("missing.xml"), "Klix_socket_port"), "");
}

// The PDM side delivers documents of its store into the files folder (its
// folder written into them), writes the Save Manager's preferences with values
// of a rule of its own and holds the lock a request names; what it could not
// deliver it says.
TEST_F(CompanionTest, ScriptsDeliverFromTheStoreWriteThePreferencesAndHoldTheLock) {
  rq3test::writeFile(path("store/Pump.CATProduct"), "instance\t@FILES@/Housing.CATPart\n");
  rq3test::writeFile(path("store/load/desc.xml"), "<DESCFILE>\r\n");
  rq3test::writeFile(path("klix_var_env.xml"), "<KLIX_VAR_ENV>\r\n<Klix_files_dir>" + path("files") +
                                                   "</Klix_files_dir>\r\n</KLIX_VAR_ENV>\r\n");
  // The companion's own folder differs from the configured files folder, so the checks below can
  // tell which of the two a delivery went to.
  companion::Companion c(path("temp"));
  companion::Script script;
  std::string error;
  ASSERT_TRUE(companion::parseScript(
      "store " + path("store") + "\nconfig " + path("klix_var_env.xml") +
          "\non RefreshDocumentInCatalog\n  deliver Pump.CATProduct\n"
          "  deliver load/desc.xml desc.xml\n  deliver Missing.CATPart\n"
          "  preference CATIA_journal_catia NO\n  preference CATIA_silenced_import TRUE\n"
          "  run-from-cor\n  reply :ok\n"
          "save-manager\n  preferences <KLIX_PREFERENCES>\\r\\n<CATIA_journal_catia>YES"
          "</CATIA_journal_catia>\\r\\n</KLIX_PREFERENCES>\\r\\n\n",
      script, error))
      << error;
  std::vector<std::string> said;
  // The lines may be said on the companion's thread while the test owns the vector, so both sides
  // take this lock.
  std::mutex saying;
  companion::applyRules(c, script, [&](const std::string& line) {
    std::lock_guard<std::mutex> guard(saying);
    said.push_back(line);
  });
  Client client(c.port());
  ASSERT_TRUE(client.send("RefreshDocumentInCatalog__param__process_id=1700000042"));
  EXPECT_EQ(client.receive(), ":ok");
  EXPECT_EQ(rq3test::readFile(path("files/Pump.CATProduct")),
            "instance\t" + path("files") + "/Housing.CATPart\n");
  // Given a second name, the document lands under it in the companion's folder; Pump.CATProduct,
  // given without one, went to the files folder.
  EXPECT_EQ(rq3test::readFile(path("temp/desc.xml")), "<DESCFILE>\r\n");
  // A preference already in the text has its value replaced, YES by NO; one that is missing is
  // added before the closing tag.
  EXPECT_EQ(rq3test::readFile(path("temp/klix_preferences.xml")),
            "<KLIX_PREFERENCES>\r\n<CATIA_journal_catia>NO</CATIA_journal_catia>\r\n"
            "<CATIA_silenced_import>TRUE</CATIA_silenced_import>\r\n</KLIX_PREFERENCES>\r\n");
  EXPECT_EQ(rq3test::readFile(path("temp/runFromCor")), "1700000042\r\n");
  std::lock_guard<std::mutex> guard(saying);
  // Two deliveries and one failure. The failed one did not stop the rule, as the reply still came.
  ASSERT_EQ(said.size(), 3u);
  EXPECT_EQ(said[0], "delivered Pump.CATProduct as " + path("files") + "/Pump.CATProduct");
  // rfind with position 0 asks whether the line starts with this text; the cause after the colon
  // is left open.
  EXPECT_EQ(said[2].rfind("could not deliver Missing.CATPart of the store: ", 0), 0u) << said[2];
  companion::Script bad;
  // A delivery takes one or two names, and a preference needs both a name and a value.
  EXPECT_FALSE(companion::parseScript("on X\n  deliver\n", bad, error));
  EXPECT_FALSE(companion::parseScript("on X\n  deliver a b c\n", bad, error));
  EXPECT_FALSE(companion::parseScript("on X\n  preference CATIA_journal_catia\n", bad, error));
}

// ---- The program -----------------------------------------------------------------------

class CompanionProgramTest : public rq3test::TempDirTest {
 protected:
  // Starts the program with the given arguments. The caller owns the two handles in the result and
  // gives them to finish(), which closes them. CreateProcessW may write into its command line, so
  // it gets the string's own buffer and not a constant.
  PROCESS_INFORMATION start(const std::string& arguments) {
    std::u16string line = win::utf8ToUtf16(std::string("\"") + RQ3_COMPANION_PROGRAM + "\" " + arguments);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    EXPECT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                               nullptr, &si, &pi));
    return pi;
  }
  // Waits for the program's end and returns its exit code, or 12345 if it is still running after
  // waitMs. It does not end the program itself, and pi must not be used afterwards.
  static DWORD finish(PROCESS_INFORMATION& pi, DWORD waitMs) {
    DWORD code = 12345;
    if (WaitForSingleObject(pi.hProcess, waitMs) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
  }
};

TEST_F(CompanionProgramTest, AnswersItsScriptAndEndsOnCloseKPRLessServer) {
  // The test picks the port itself, so that it knows where to connect without asking the program.
  const int port = companion::freePort();
  rq3test::writeFile(path("script"), "on AskCATDebugOptions\nreply DEBUG_MODE=1\nfile results :ok\n");
  // The two -e texts together make one rule: the first opens it and the second adds its reply.
  // They join the rules of the script file.
  PROCESS_INFORMATION pi = start(
      "--script \"" + path("script") + "\" -e \"on IsCorEngFreeCommand\" -e \"reply FREE\" " + "--port " +
      std::to_string(port) + " --directory \"" + dir() + "\" --record \"" + path("record") + "\" --limit 30");
  {
    // The program needs a moment before it listens, so connectTo tries up to 500 times with 10 ms
    // between.
    auto client = connectTo(port);
    ASSERT_TRUE(client);
    client->send("AskCATDebugOptions");
    EXPECT_EQ(client->receive(), "DEBUG_MODE=1");
  }
  // The script names the file after the reply, yet the file must be there once the reply has been
  // read.
  EXPECT_EQ(rq3test::readFile(path("results")), ":ok");
  {
    auto client = connectTo(port);
    ASSERT_TRUE(client);
    client->send("IsCorEngFreeCommand");
    EXPECT_EQ(client->receive(), "FREE");
  }
  {
    auto client = connectTo(port);
    ASSERT_TRUE(client);
    // No rule was given for this request, and the program must still end on it with code 0.
    client->send("CloseKPRLessServer__param__CATIA_UUID=CATIA");
    EXPECT_EQ(client->receive(), "<closed>");
  }
  EXPECT_EQ(finish(pi, 10000), 0u);
  std::vector<companion::Request> r = companion::readRecordFile(path("record"));
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[2].word, "CloseKPRLessServer");
}

TEST_F(CompanionProgramTest, EndsByItselfAtItsTimeLimitAndRefusesBadArguments) {
  const int port = companion::freePort();
  PROCESS_INFORMATION pi = start("--port " + std::to_string(port) + " --limit 1");
  // No client connects, so only the time limit can end this run, and that counts as a normal end.
  EXPECT_EQ(finish(pi, 10000), 0u);

  PROCESS_INFORMATION bad = start("--frobnicate");
  EXPECT_EQ(finish(bad, 10000), 2u);
  // Set before the start because the new process inherits the environment. With the variable
  // pointing to a folder that does not exist and no --port given, the program has no port and must
  // end with code 2.
  rq3test::ScopedEnv noInstall("KLIXV5_DIR", path("nowhere"));
  PROCESS_INFORMATION noPort = start("--limit 1");
  EXPECT_EQ(finish(noPort, 10000), 2u);
}

}  // namespace
