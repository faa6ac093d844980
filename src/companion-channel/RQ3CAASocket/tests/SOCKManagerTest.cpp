/*
 * Checks SOCKManager from the far end of the wire: a scripted companion answers by rules and
 * records what arrived and on which connection. A large table runs the plain requests, and later
 * cases take the lock, the busy test, replies, an absent companion, the client's life and the
 * relay line. Beside the text sent, the cases look at what becomes of the connection afterwards,
 * through isCorvaneRunning and the companion's record, and at the debug log. The companion works
 * at its own pace, so a case waits for the requests it expects before reading the record, unless
 * an answer has already proved their arrival.
 */
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "SOCKTestWorld.h"
#include "WinFormat.h"
#include "WinPath.h"

namespace {

// What a request does with its connection: Answered waits for the reply and closes, OneWay closes
// without waiting, and Kept returns with the connection open so that the caller can fetch the
// answer later.
enum class Kind { Answered, OneWay, Kept };

class SOCKManagerTest : public SOCKTestWorld {
 protected:
  // A default answer keeps waiting requests from blocking. Cases that need silence or another
  // reply add a rule for their word, which takes the place of this one.
  void SetUp() override {
    SOCKTestWorld::SetUp();
    // Any request without a rule of its own is answered, the connection left to the client.
    companion().otherwise().reply("ok");
  }
};

// Makes a pointer with known bits, so that its text on the wire can be written down in the test.
// It is a value to print, not an address to read.
void* handle(uintptr_t value) { return reinterpret_cast<void*>(value); }

// ---------------------------------------------------------------------------
// The request table
// ---------------------------------------------------------------------------

struct RequestRow {
  // Shown in the trace when a row fails, since the rows share the same assertions.
  const char* name;
  std::function<HRESULT(SOCKManager&)> call;
  // The whole text expected on the wire. Parameters follow the word as "__param__name=value", so
  // the argument 42 appears as "__param__process_id=42".
  std::string text;
  Kind kind;
  // Stays 0 for the rows below; a row whose request reports something else can name it here.
  HRESULT result = 0;
};

// Lets requests that return nothing stand in the same table: they count as 0, so only their text
// and connection are judged.
HRESULT none(std::function<void()> f) {
  f();
  return 0;
}

TEST_F(SOCKManagerTest, EveryRequestSendsItsWordAndParametersInItsPattern) {
  // To add a request, add a row. Its place does not matter, but it must send exactly one request,
  // because the loop finds the request by the row's index.
  const std::vector<RequestRow> rows = {
      {"DCHInCATIADone", [](SOCKManager& s) { return s.DCHInCATIADone(); }, "DCHInCATIADoneAction",
       Kind::OneWay},
      {"DCHInSaveManager", [](SOCKManager& s) { return s.DCHInSaveManager(); }, "DCHInSaveManagerAction",
       Kind::OneWay},
      {"LoadAllDocumentsInCatalog",
       [](SOCKManager& s) { return none([&] { s.LoadAllDocumentsInCatalog(42); }); },
       "LoadAllDocumentsInCatalog__param__process_id=42", Kind::Answered},
      {"RefreshDocumentInCatalog",
       [](SOCKManager& s) { return none([&] { s.RefreshDocumentInCatalog(42); }); },
       "RefreshDocumentInCatalog__param__process_id=42", Kind::OneWay},
      {"ShowInCorvaneFromQVCommand",
       [](SOCKManager& s) { return none([&] { s.ShowInCorvaneFromQVCommand(42); }); },
       "ShowInCorvaneFromQV__param__process_id=42", Kind::OneWay},
      {"aboutIntegrationCommand", [](SOCKManager& s) { return s.aboutIntegrationCommand(42); },
       "AboutIntegrationCommand__param__process_id=42", Kind::Answered},
      {"activateTerminalNodesCommand", [](SOCKManager& s) { return s.activateTerminalNodesCommand(); },
       "ActivateTerminalNodesCommand", Kind::Answered},
      {"addCATShapeCommand", [](SOCKManager& s) { return s.addCATShapeCommand(); }, "AddCATShapeCommand",
       Kind::Answered},
      {"qvGoBackOnePageCommand", [](SOCKManager& s) { return none([&] { s.qvGoBackOnePageCommand(); }); },
       "QVGoBackOrForwardOnePageCommand__param__action=back", Kind::OneWay},
      {"qvGoForwardOnePageCommand",
       [](SOCKManager& s) { return none([&] { s.qvGoForwardOnePageCommand(); }); },
       "QVGoBackOrForwardOnePageCommand__param__action=forward", Kind::OneWay},
      {"brrSaveAssembly", [](SOCKManager& s) { return s.brrSaveAssembly(); },
       "BackgroundRoundRobinSaveAssemblyCommand", Kind::Answered},
      {"brrSaveFiles", [](SOCKManager& s) { return s.brrSaveFiles(); },
       "BackgroundRoundRobinSaveFilesCommand", Kind::Answered},
      {"catiaIsEndedCommand",
       [](SOCKManager& s) { return none([&] { s.catiaIsEndedCommand("Mav2Options"); }); },
       "CATIAIsEndedCommand__param__cmd_name=Mav2Options", Kind::OneWay},
      {"catiaIsRunningCommand", [](SOCKManager& s) { return none([&] { s.catiaIsRunningCommand(); }); },
       "CATIAIsRunningCommand", Kind::OneWay},
      {"checkCommand", [](SOCKManager& s) { return s.checkCommand(); }, "CheckCommand", Kind::Answered},
      {"checkInQV", [](SOCKManager& s) { return s.checkInQV(); }, "DoCheckInAction__param__client=QV",
       Kind::OneWay},
      {"checkOutQV", [](SOCKManager& s) { return s.checkOutQV(); }, "DoCheckOutAction__param__client=QV",
       Kind::OneWay},
      {"copyInQVHosted", [](SOCKManager& s) { return s.copyInQVHosted(42); },
       "CopyInQVHostedCommand__param__client=QV__param__process_id=42", Kind::OneWay},
      {"createAllSpreadSheets", [](SOCKManager& s) { return s.createAllSpreadSheets(); },
       "CreateAllSprdSheetCommand", Kind::Answered},
      {"createCATPartDataset", [](SOCKManager& s) { return s.createCATPartDataset(42); },
       "DoCreateCATPartDatasetAction__param__client=QV__param__process_id=42", Kind::OneWay},
      {"createCATProductDataset", [](SOCKManager& s) { return s.createCATProductDataset(42); },
       "DoCreateCATProductDatasetAction__param__client=QV__param__process_id=42", Kind::OneWay},
      {"disconnectGateway", [](SOCKManager& s) { return s.disconnectGateway(); },
       "CloseKPRLessServer__param__CATIA_UUID=CATIA", Kind::Kept},
      {"disconnectGatewayOnItsOwnConnection",
       [](SOCKManager& s) { return s.disconnectGatewayOnItsOwnConnection(); },
       "CloseKPRLessServer__param__CATIA_UUID=CATIA", Kind::OneWay},
      {"displayLoadManager", [](SOCKManager& s) { return s.displayLoadManager(); },
       "DisplayLoadManagerCommand", Kind::Answered},
      {"displayPropertiesCommand",
       [](SOCKManager& s) { return none([&] { s.displayPropertiesCommand(42); }); },
       "DisplayPropertiesInLoaderFromCATIACommand__param__process_id=42", Kind::OneWay},
      {"forceUnlockServer", [](SOCKManager& s) { return s.forceUnlockServer(); }, "UnlockSocketServerCommand",
       Kind::Answered},
      {"getQVPropertiesCommand",
       [](SOCKManager& s) {
         // The reply goes into the row's result: anything but "ok" turns into E_UNEXPECTED and
         // fails the comparison in the loop.
         CATUnicodeString reply;
         HRESULT rc = s.getQVPropertiesCommand(reply);
         return reply == "ok" ? rc : E_UNEXPECTED;
       },
       "GetQVPropertiesCommand", Kind::Answered},
      {"getDebugOptions",
       [](SOCKManager& s) {
         // This request is judged by its reply alone, so the row makes up a result from it.
         CATUnicodeString reply;
         s.getDebugOptions(reply);
         return reply == "ok" ? S_OK : E_UNEXPECTED;
       },
       "AskCATDebugOptions", Kind::Answered},
      {"impactAnalysisCommand", [](SOCKManager& s) { return none([&] { s.impactAnalysisCommand(42); }); },
       "ImpactAnalysisFromCATIACommand__param__process_id=42", Kind::OneWay},
      {"importAllAssembly", [](SOCKManager& s) { return s.importAllAssembly(); }, "ImportAllAssemblyCommand",
       Kind::Kept},
      {"importAllFiles", [](SOCKManager& s) { return s.importAllFiles(); }, "SaveFilesCommand",
       Kind::Answered},
      {"openKLIXLoaderCommand", [](SOCKManager& s) { return s.openKLIXLoaderCommand(42); },
       "DoDisplayLoaderAction__param__process_id=42", Kind::OneWay},
      {"runLoadCommand", [](SOCKManager& s) { return s.runLoadCommand(); }, "LoadCommand", Kind::OneWay},
      {"runSaveManager", [](SOCKManager& s) { return s.runSaveManager(); }, "SaveManagerCommand",
       Kind::OneWay},
      {"runSprdshtEditor", [](SOCKManager& s) { return s.runSprdshtEditor(); }, "SprdshtEditorCommand",
       Kind::Answered},
      {"saveAssembly", [](SOCKManager& s) { return s.saveAssembly(); }, "SaveAssemblyCommand", Kind::Kept},
      {"saveFiles", [](SOCKManager& s) { return s.saveFiles(); }, "SaveManagerSaveFilesCommand", Kind::Kept},
      {"sendAbendTracePath",
       [](SOCKManager& s) { return none([&] { s.sendAbendTracePath("C:\\temp\\abend_trace.txt"); }); },
       "AbendTrace_filename=C:\\temp\\abend_trace.txt", Kind::Answered},
      {"shapeSearchCommand", [](SOCKManager& s) { return none([&] { s.shapeSearchCommand(42); }); },
       "ShapeSearchCommand__param__process_id=42", Kind::OneWay},
      {"showClientEnvPanelCommand",
       [](SOCKManager& s) { return s.showClientEnvPanelCommand(handle(0x10001), -8, 0, 1616, 876); },
       "ShowClientEnvPanelCommand__param__monitor=0000000000010001__param__position_x=-8__param__position_y=0"
       "__param__width=1616__param__height=876",
       Kind::Answered},
      {"showInCorvaneCommand", [](SOCKManager& s) { return s.showInCorvaneCommand(42); },
       "ShowInCorvaneCommand__param__process_id=42", Kind::OneWay},
      {"showInformationCommand",
       [](SOCKManager& s) { return none([&] { s.showInformationCommand("wXyZ1234"); }); },
       "ShowSummary__param__item_rev_uid=wXyZ1234", Kind::OneWay},
      {"stateDetailsCommand(n)", [](SOCKManager& s) { return s.stateDetailsCommand(42); },
       "StateDetailsCommand__param__process_id=42", Kind::Answered},
      {"stateDetailsCommand()", [](SOCKManager& s) { return s.stateDetailsCommand(); }, "StateDetailsCommand",
       Kind::Answered},
      {"synchronizeActiveShapesCommand", [](SOCKManager& s) { return s.synchronizeActiveShapesCommand(); },
       "SynchronizeActiveShapesCommand", Kind::Answered},
      {"unlockServer", [](SOCKManager& s) { return s.unlockServer(42); },
       "UnlockSocketServerCommand__param__process_id=42", Kind::Answered},
      {"updateQVCommand", [](SOCKManager& s) { return none([&] { s.updateQVCommand(); }); },
       "RefreshQVHostedPageCommandQV", Kind::OneWay},
      {"updateStatusCommand", [](SOCKManager& s) { return s.updateStatusCommand(); }, "UpdateStatusCommand",
       Kind::Answered},
      {"userSettingsCommand", [](SOCKManager& s) { return s.userSettingsCommand(42); },
       "UserSettingsCommand__param__process_id=42", Kind::OneWay},
  };

  // One client serves the whole table, so a row that left its connection in the wrong state would
  // spoil the row after it.
  SOCKManager* s = client();
  ASSERT_NE(s, nullptr);
  for (size_t i = 0; i < rows.size(); ++i) {
    const RequestRow& row = rows[i];
    SCOPED_TRACE(row.name);
    // The log only grows, so its size before the call marks where this row's lines begin; without
    // it an earlier row's lines could satisfy the search.
    const size_t mark = log().size();
    EXPECT_EQ(row.call(*s), row.result);
    // A one-way call can return before the companion has read the text, so the record is read only
    // after this wait. Row 0 waits for one request, row 1 for two.
    ASSERT_TRUE(companion().waitForRequests(i + 1));
    const companion::Request request = companion().requests()[i];
    EXPECT_EQ(request.text, row.text);
    // One connection per request.
    EXPECT_EQ(request.connection, static_cast<int>(i + 1));
    const std::string seen = logSince(mark);
    switch (row.kind) {
      // By the time the call returns, the reply has been read and the connection closed, with
      // nothing left for the caller to do.
      case Kind::Answered:
        EXPECT_FALSE(s->isCorvaneRunning());
        EXPECT_NE(seen.find("\t ... receive answer [ok]"), std::string::npos);
        break;
      case Kind::OneWay:
        EXPECT_FALSE(s->isCorvaneRunning());
        // The log would name the wait, so its absence shows that the client did not stop for the
        // "ok" the companion offers.
        EXPECT_EQ(seen.find("waiting answer"), std::string::npos);
        // The client's own state says nothing about the companion's side, so the close is waited
        // for there too.
        EXPECT_TRUE(companion().waitForConnectionClosed(request.connection));
        break;
      case Kind::Kept:
        // The connection must still be open, because the answer can be fetched only from it.
        EXPECT_TRUE(s->isCorvaneRunning());
        EXPECT_EQ(seen.find("waiting answer"), std::string::npos);
        // Fetching the answer also closes the connection. Without that the next row would go out
        // on the same connection, and its expected number, the row's index plus one, would be
        // wrong.
        if (i % 2) {
          EXPECT_EQ(s->getAnswerFromServer(), "ok");
        } else {  // the out-parameter form, every other row
          CATUnicodeString answer;
          EXPECT_EQ(s->getAnswerFromServer(answer), S_OK);
          EXPECT_EQ(answer, "ok");
        }
        EXPECT_FALSE(s->isCorvaneRunning());
        break;
    }
  }
}

// ---------------------------------------------------------------------------
// Lock and unlock
// ---------------------------------------------------------------------------

TEST_F(SOCKManagerTest, TheLockCarriesElevenParametersAndWaitsForTheResultFile) {
  // The file is written before the reply goes out, so a client that waits for the reply finds the
  // file in place.
  companion().on("LockSocketServerCommand").file("results", ":ok\r\nQV\r\n").reply(":ok");
  // An ordinary identifier; the special values -1 and -2 have a case of their own below.
  const long lockId = static_cast<long>(std::time(nullptr));
  // The handles have different widths on purpose: a small value shows the padding with zeros, and
  // the one beginning with FFFFFFFF shows that the upper half is kept.
  EXPECT_EQ(client()->lockServer(lockId, 5, "0123456789ABCDEF0123456789ABCDEF", handle(0x10001), -8, -8, 1616,
                                 876, handle(0x2A0F3C), handle(0xFFFFFFFF12345678ULL)),
            0);
  // Answered: the companion's files are there when the call returns.
  EXPECT_TRUE(rq3test::fileExists(tempFile("results")));
  EXPECT_FALSE(client()->isCorvaneRunning());
  ASSERT_EQ(companion().requestCount(), 1u);
  const companion::Request lock = companion().requests()[0];
  // Handles are written as 16 upper-case hex digits, so 0x2A0F3C becomes 00000000002A0F3C, while
  // positions and sizes are plain decimals and may be negative. CATIA_LOCAL is not among the
  // arguments of the call.
  EXPECT_EQ(lock.text, "LockSocketServerCommand__param__process_id=" + std::to_string(lockId) +
                           "__param__lock_command=5__param__CATIA_UUID=0123456789ABCDEF0123456789ABCDEF"
                           "__param__CATIA_LOCAL=fr__param__monitor=0000000000010001__param__position_x=-8"
                           "__param__position_y=-8__param__width=1616__param__height=876"
                           "__param__power_input=00000000002A0F3C__param__PIT=FFFFFFFF12345678");
  // Four parameters before the monitor, the monitor, four for position and size, then power_input
  // and PIT.
  ASSERT_EQ(lock.params.size(), 11u);
  // Index 4 is the monitor, counted from 0 after process_id, lock_command, CATIA_UUID and
  // CATIA_LOCAL.
  EXPECT_EQ(lock.params[4].second, win::pointerText(handle(0x10001)));
  EXPECT_EQ(lock.param("PIT").size(), 16u);
}

TEST_F(SOCKManagerTest, LockIdentifiersMinusOneAndMinusTwo) {
  // Takes away the default answer, so a client that wrongly waited after this report would have
  // nothing to read.
  companion().on("CATIAIsRunningCommand").noReply();
  SOCKManager* s = client();
  // -2: the companion did not answer; nothing is sent.
  EXPECT_EQ(s->lockServer(-2, 5, "U", nullptr, 0, 0, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(s->unlockServer(-2), 0);
  // Unlike the lock below, an unlock with -1 sends nothing, not even the report.
  EXPECT_EQ(s->unlockServer(-1), 0);
  EXPECT_EQ(companion().requestCount(), 0u);
  // Not even a connection was opened: the identifier is judged before the client turns to the
  // companion.
  EXPECT_TRUE(companion().connections().empty());
  // -1: a plain report, one-way.
  EXPECT_EQ(s->lockServer(-1, 5, "U", handle(1), 1, 2, 3, 4, handle(5), handle(6)), 0);
  ASSERT_TRUE(companion().waitForRequests(1));
  EXPECT_EQ(companion().requests()[0].text, "CATIAIsRunningCommand");
  EXPECT_TRUE(companion().waitForConnectionClosed(1));
  // The client ended the connection itself, as a one-way request does.
  EXPECT_FALSE(companion().connections()[0].closedByCompanion);
  EXPECT_FALSE(s->isCorvaneRunning());
  // The report stands in place of the lock; no lock request follows it.
  EXPECT_EQ(companion().requestCount(), 1u);
}

// ---------------------------------------------------------------------------
// The busy test
// ---------------------------------------------------------------------------

struct BusyCase {
  // The companion's reply to IsCorEngFreeCommand.
  const char* first;
  const char* second;  // null: not asked
  bool busy;
};

TEST_F(SOCKManagerTest, BusyTestAsksTheSecondQuestionOnlyWhenTheFirstIsNotBusy) {
  // The two questions are read differently: "BUSY" and "Busy" both count for the first, but only
  // "BUSY" for the second. An empty reply counts as not busy, so a companion that closes without
  // answering does not hold the user up.
  const BusyCase cases[] = {
      {"BUSY", nullptr, true}, {"Busy", nullptr, true}, {"FREE", "BUSY", true},
      {"FREE", "Busy", false}, {"FREE", "FREE", false}, {"", "", false},  // the companion closes unanswered
  };
  SOCKManager* s = client();
  for (const BusyCase& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + (c.second ? c.second : "-"));
    companion().clearRules();
    // The record is cleared as well as the rules, so that words() holds only the questions of this
    // row.
    companion().clearRecord();
    companion().on("IsCorEngFreeCommand").reply(c.first).closeConnection();
    // Set even when the question should not come: a client that asked it anyway would get an empty
    // reply and go on, and the list of words would show it.
    companion().on("TClassCheckCorEngBusy").reply(c.second ? c.second : "").closeConnection();
    EXPECT_EQ(s->isCorvaneBusy(), c.busy);
    std::vector<std::string> expected = {"IsCorEngFreeCommand"};
    if (c.second) expected.push_back("TClassCheckCorEngBusy");
    // An exact comparison, so a second question after a busy first one fails just as a question
    // left out does.
    EXPECT_EQ(companion().words(), expected);
    EXPECT_FALSE(s->isCorvaneRunning());
  }
}

// ---------------------------------------------------------------------------
// Replies
// ---------------------------------------------------------------------------

struct ReplyCase {
  // The bytes the companion puts on the wire, before decoding.
  std::string sent;
  // What the caller must find in its reply.
  std::string read;
};

TEST_F(SOCKManagerTest, AReplyIsOneReceiveUpToItsFirstZeroByteUrlDecoded) {
  const std::string k1024(1024, 'k');
  // Decoding turns "%3D" into "=" and "+" into a space. The row with a zero byte gives its length,
  // 7, because a plain literal would end at that byte before it was ever sent. In the last row the
  // four bytes beyond 1024 are lost to the caller.
  const ReplyCase cases[] = {
      {"DEBUG_MODE%3Dtrue+CATIA_MEMORY_OUTPUT%3Dfalse", "DEBUG_MODE=true CATIA_MEMORY_OUTPUT=false"},
      {"a%3Db+", "a=b "},
      {"http%3A%2F%2Fq%2Fp%3Fa%3D1%26b%3D2", "http://q/p?a=1&b=2"},
      {std::string("abc\0def", 7), "abc"},
      {k1024, k1024},
      {k1024 + "tail", k1024},
  };
  SOCKManager* s = client();
  for (const ReplyCase& c : cases) {
    // Cut to 40 characters, since two of the replies are 1024 long.
    SCOPED_TRACE(c.read.substr(0, 40));
    companion().clearRules();
    companion().on("AskCATDebugOptions").reply(c.sent);
    // Filled beforehand, so that a reply that was only appended or never set would be noticed.
    CATUnicodeString reply("left over");
    s->getDebugOptions(reply);
    EXPECT_EQ(std::string(reply.CastToCharPtr()), c.read);
    EXPECT_FALSE(s->isCorvaneRunning());
  }
}

TEST_F(SOCKManagerTest, GetAnswerFromServerWithoutAConnectionReturnsEmptyAtOnce) {
  SOCKManager* s = client();
  // No request was sent, so a receive that waited here would never end; the call must notice that
  // there is no connection.
  EXPECT_EQ(s->getAnswerFromServer(), "");
  EXPECT_FALSE(s->isCorvaneRunning());
  EXPECT_NE(log().find("\t ... not answer received"), std::string::npos);
  CATUnicodeString answer("stale");
  // Only this form can tell a failure from an empty answer, and it empties the caller's text as
  // well.
  EXPECT_EQ(s->getAnswerFromServer(answer), E_FAIL);
  EXPECT_EQ(answer, "");
}

TEST_F(SOCKManagerTest, AnAnsweredRequestAfterAKeptOneGoesOutOnItsConnection) {
  // Silent on purpose: the default "ok" could otherwise be read as the answer to the second
  // request, since both share one connection.
  companion().on("SaveAssemblyCommand").noReply();
  companion().on("StateDetailsCommand").reply("details");
  SOCKManager* s = client();
  // Leaves the connection open, which is what the next request builds on.
  s->saveAssembly();
  EXPECT_TRUE(s->isCorvaneRunning());
  // The protocol has no framing: the companion must have read the first text before the second comes.
  ASSERT_TRUE(companion().waitForRequests(1));
  s->stateDetailsCommand();
  // The answered request closes the connection it borrowed, so the kept request's answer can no
  // longer be fetched afterwards.
  EXPECT_FALSE(s->isCorvaneRunning());
  ASSERT_TRUE(companion().waitForRequests(2));
  // The numbers are compared with each other: the second request must not have opened a connection
  // of its own.
  EXPECT_EQ(companion().requests()[0].connection, companion().requests()[1].connection);
}

// ---------------------------------------------------------------------------
// An absent companion
// ---------------------------------------------------------------------------

TEST_F(SOCKManagerTest, WithTheCompanionDownRequestsReturnAtOnceAndALaterOneConnects) {
  // Has its port from the start but does not listen yet, so connects are refused until listen() is
  // called below.
  companion::Companion later(install().tempDir(), companion::freePort(), false);
  later.otherwise().reply("ok");
  // Made with this companion's port and not through client(); the first getInstance settles the
  // port for the client's life.
  SOCKManager* s = SOCKManager::getInstance(later.port());
  CATUnicodeString reply("x");
  s->getDebugOptions(reply);
  EXPECT_TRUE(reply.IsNull());
  EXPECT_FALSE(s->isCorvaneRunning());
  EXPECT_FALSE(s->connectClientToServer());
  // Absence is not reported alike: this call and getQVPropertiesCommand return E_FAIL, while the
  // lock, the unlock and the save below return 0.
  EXPECT_EQ(s->openKLIXLoaderCommand(7), E_FAIL);
  EXPECT_EQ(s->getQVPropertiesCommand(reply), E_FAIL);
  // The reply is emptied on failure too, so an old text cannot pass for an answer.
  EXPECT_TRUE(reply.IsNull());
  // An absent companion counts as not busy.
  EXPECT_FALSE(s->isCorvaneBusy());
  EXPECT_EQ(s->lockServer(7, 5, "U", nullptr, 0, 0, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(s->unlockServer(7), 0);
  EXPECT_EQ(s->saveAssembly(), 0);
  // Even a kept request leaves no connection behind when it could not connect.
  EXPECT_FALSE(s->isCorvaneRunning());
  const std::string text = log();
  EXPECT_NE(text.find("[CAA]. . . . . . . . client can't be connected"), std::string::npos);
  EXPECT_NE(text.find("[CAA]. . . . . . . . \t client is not connected"), std::string::npos);

  // The same client is used on: a refused connection must not leave it unable to connect later.
  ASSERT_TRUE(later.listen());
  s->getDebugOptions(reply);
  EXPECT_EQ(reply, "ok");
  // Only the request made after the listen arrives; those that failed before are dropped, not
  // queued.
  EXPECT_EQ(later.words(), std::vector<std::string>{"AskCATDebugOptions"});
}

TEST_F(SOCKManagerTest, AFailedSendClosesTheConnectionAndGivesAnEmptyReply) {
  SOCKManager* s = client();
  // Makes one send fail although the companion is there and accepts, so the connect succeeds and
  // only the sending goes wrong.
  win::winsock::failNextSends(1);
  CATUnicodeString reply("x");
  s->getDebugOptions(reply);
  EXPECT_TRUE(reply.IsNull());
  // Closed at once, because no answer can follow a request that was not sent.
  EXPECT_FALSE(s->isCorvaneRunning());
  EXPECT_NE(log().find("\t can't send message"), std::string::npos);
  // Armed again for a one-way request, which reports the same failure through its result since it
  // has no reply to empty.
  win::winsock::failNextSends(1);
  EXPECT_EQ(s->openKLIXLoaderCommand(3), E_FAIL);
  EXPECT_FALSE(s->isCorvaneRunning());
}

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------

TEST_F(SOCKManagerTest, TheFirstGetInstanceFixesThePort) {
  EXPECT_FALSE(SOCKManager::instanceExists());
  SOCKManager* s = client();
  EXPECT_TRUE(SOCKManager::instanceExists());
  // A different port is ignored as long as the client lives: the call returns the existing one.
  EXPECT_EQ(SOCKManager::getInstance(port() + 1), s);
  s->updateQVCommand();
  ASSERT_TRUE(companion().waitForRequests(1));
  // The client is deleted directly, and its destructor must clear the shared instance for
  // instanceExists to tell the truth.
  delete s;
  EXPECT_FALSE(SOCKManager::instanceExists());
  // Read after the delete, because the last of the expected lines is written by the destructor.
  const std::string text = log();
  EXPECT_NE(text.find("[CAA]. . . . . . . . --- Create socket manager ---"), std::string::npos);
  EXPECT_NE(text.find("[CAA]. . . . . . . . socket port : " + std::to_string(port())), std::string::npos);
  EXPECT_NE(text.find("[CAA]. . . . . . . . --- Destroy socket manager ---"), std::string::npos);
}

TEST_F(SOCKManagerTest, DisconnectGatewayLeavesTheConnectionOpenUntilTheClientDies) {
  // The default answer is switched off, so the connection stays open with nothing arriving on it.
  companion().on("CloseKPRLessServer").noReply();
  SOCKManager* s = client();
  EXPECT_EQ(s->disconnectGateway(), 0);
  ASSERT_TRUE(companion().waitForRequests(1));
  EXPECT_TRUE(s->isCorvaneRunning());
  // Checked on the companion's side as well, since the client's own view could differ from the
  // real connection.
  EXPECT_TRUE(companion().connections()[0].open);
  // The destructor is what closes the connection here; no answer was fetched before.
  delete s;
  EXPECT_TRUE(companion().waitForConnectionClosed(1));
  EXPECT_FALSE(companion().connections()[0].closedByCompanion);
}

// A kept request's connection waits aside while the gateway-close request has
// its own: the kept request's answer is its own, and the client stays connected.
TEST_F(SOCKManagerTest, TheGatewayCloseOnItsOwnConnectionLeavesAKeptRequestsConnection) {
  // Two different replies, so an answer read from the wrong connection would show as "closing"
  // instead of "saved".
  companion().on("SaveAssemblyCommand").reply("saved");
  companion().on("CloseKPRLessServer").reply("closing");
  SOCKManager* s = client();
  EXPECT_EQ(s->saveAssembly(), 0);
  ASSERT_TRUE(companion().waitForRequests(1));
  EXPECT_EQ(s->disconnectGatewayOnItsOwnConnection(), 0);
  ASSERT_TRUE(companion().waitForRequests(2));
  // The gateway request's connection ends by itself, while the first one stays open.
  EXPECT_TRUE(companion().waitForConnectionClosed(2));
  EXPECT_TRUE(s->isCorvaneRunning());
  // The answer had to survive the other request: the client came back to the first connection and
  // reads from there.
  EXPECT_EQ(s->getAnswerFromServer(), "saved");
  // The companion saw the gateway request on a second connection and not behind the kept one.
  EXPECT_EQ(companion().requests()[1].connection, 2);
  EXPECT_FALSE(s->isCorvaneRunning());
  delete s;
}

// ---------------------------------------------------------------------------
// The closing relay line and tokens
// ---------------------------------------------------------------------------

TEST_F(SOCKManagerTest, TheClosingLineIsARelayMessageSentOneWay) {
  SOCKManager* s = client();
  // The first argument becomes the number after "from=Catia::", the second the token inside the
  // JSON.
  s->sendQvhClosing("305419896", "tok-1");
  ASSERT_TRUE(companion().waitForRequests(1));
  const companion::Request closing = companion().requests()[0];
  EXPECT_EQ(closing.text,
            "Msg@QV2:from=Catia::305419896:{\"op\":\"qvhClosing\",\"token\":\"tok-1\",\"data\":null}<EOF>");
  // The line does not follow the pattern of a word with parameters, and the companion must
  // recognise it as a relay message.
  EXPECT_EQ(closing.channel, companion::Channel::Relay);
  EXPECT_TRUE(companion().waitForConnectionClosed(1));
  // The client closed by itself, so the line is one-way although the companion was ready to
  // answer.
  EXPECT_FALSE(companion().connections()[0].closedByCompanion);
  EXPECT_FALSE(s->isCorvaneRunning());

  // A token cannot break the JSON or end the message early.
  s->sendQvhClosing("1", "a\"b\\c<EOF>");
  ASSERT_TRUE(companion().waitForRequests(2));
  EXPECT_EQ(
      companion().requests()[1].payload,
      "Msg@QV2:from=Catia::1:{\"op\":\"qvhClosing\",\"token\":\"a\\\"b\\\\c\\u003cEOF>\",\"data\":null}");
}

TEST_F(SOCKManagerTest, TokensReachNeitherTheDebugLogNorTheJournalInClear) {
  // The journal must be open before the first message, or there would be no second place to search
  // for the tokens.
  ASSERT_EQ(JNLManager::getInstance()->open(0, "PERF", "win_b64", "test", "V5R28SP2", true), 0);
  // The reply carries one active token and a list of two, encoded as on the wire: "%3D" for "="
  // and "+" for the space between the two.
  companion()
      .on("GetQVPropertiesCommand")
      .reply(
          "qv_url%3Dhttp%3A%2F%2Fqv%2F__param__active_token%3DACTIVE-SECRET__param__tokens%3DTAB1-SECRET+"
          "TAB2-SECRET");
  SOCKManager* s = client();
  s->sendQvhClosing("42", "CLOSING-SECRET");
  CATUnicodeString reply;
  EXPECT_EQ(s->getQVPropertiesCommand(reply), 0);
  // The caller gets the tokens whole.
  EXPECT_EQ(reply,
            "qv_url=http://qv/__param__active_token=ACTIVE-SECRET__param__tokens=TAB1-SECRET TAB2-SECRET");
  // The path is taken while the journal is open, and the journal is closed before its file is read
  // back.
  const std::string pjlPath = JNLManager::getInstance()->get_pjl_file_path().CastToCharPtr();
  JNLManager::getInstance()->close();

  const std::string text = log();
  // Masking keeps the first four characters and the length: CLOSING-SECRET has 14, so ten stars
  // follow CLOS.
  EXPECT_NE(text.find("\"token\":\"CLOS**********\""), std::string::npos);
  // The tokens of a list are masked one by one: TAB1-SECRET has 11 characters and keeps TAB1 with
  // seven stars, and the space between the two tokens remains.
  EXPECT_NE(text.find("active_token=ACTI*********__param__tokens=TAB1******* TAB2*******"),
            std::string::npos);
  // Only the tokens are masked; the address beside them stays readable in the log.
  EXPECT_NE(text.find("qv_url=http://qv/"), std::string::npos);
  // The journal reports its path in Windows form, which has to be turned into one the host can
  // open.
  const std::string journal = rq3test::readFile(win::hostPath(pjlPath));
  EXPECT_NE(journal.find("\"token\":\"CLOS**********\""), std::string::npos);
  // The word ends each of the four tokens, so a single search finds one that was masked too little
  // or not at all.
  for (const std::string& secret : {std::string("SECRET")}) {
    EXPECT_EQ(text.find(secret), std::string::npos);
    EXPECT_EQ(journal.find(secret), std::string::npos);
  }
}

}  // namespace
