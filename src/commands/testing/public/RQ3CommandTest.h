// The world of a command library's tests: a CompanionClientTest (a built
// installation on a stand-in companion, the core services torn down around
// each test) with a host and its frame, a CATIA session the test describes,
// the library under test installed from its command table with its headers,
// and the teardown of the model layer that commands leave behind.
//
//   class SaveTest : public rq3test::CommandTest {
//     const RQ3CAACmdTable* library() const override { return &RQ3CAACmdSaveTable(); }
//   };
//   TEST_F(SaveTest, ...) {
//     session().part("Bracket.CATPart");
//     buildSession();                         // writes cad(), opens the documents
//     open("Bracket.CATPart");                // in a window
//     ASSERT_TRUE(start("Mav2Save"));         // the user's click; the loop runs
//   }
//
// Before each test the fixture tears down what another test left; at its end
// it releases the headers, runs the host loop dry, then tears the model layer
// down: the model session, the dummy-part classifier, the description
// reader's tools, the host cache's switch back on, the dictionary classes the
// test registered (removeAtEnd) and a command run left alive; then it removes
// the host. A test fails when it leaves a model session, the description
// reader's tools or a command run alive, which a command's end releases,
// unless it says it may (mayLeave: a test that drives workers or utilities
// by hand).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "RQ3CAACmdTable.h"
#include "RQ3CompanionClientTest.h"

class CATCommandHeader;
class CATDocument;
class CATFrmWindow;

namespace cathost {
class HostBuilder;
}
namespace catmodel {
class SessionBuilder;
}

namespace rq3test {

class CommandTest : public CompanionClientTest {
 protected:
  CommandTest();
  ~CommandTest() override;

  void SetUp() override;
  // A derived world releases what it holds first, then calls this.
  void TearDown() override;

  // ---- What a library's world chooses (called by SetUp)
  // The host before it is built (a host with its frame as it comes).
  virtual void prepareHost(cathost::HostBuilder& host) {}
  // The library under test: installed, its headers made (RQ3CAACmdTable::makeHeaders).
  virtual const RQ3CAACmdTable* library() const { return nullptr; }

  // ---- The CATIA session
  // The folder of the session's documents (made by SetUp).
  std::string cad() const { return dir() + "/cad"; }
  // The builder of the session over cad(), made on first use; buildSession
  // writes the files, replaces the session and opens the documents.
  catmodel::SessionBuilder& session();
  void buildSession();
  // A document of cad() opened in a window (null when it cannot be).
  CATFrmWindow* open(const std::string& name);
  // Every window of the layout deleted; the loop runs what follows.
  static void closeWindows();

  // ---- Libraries and their commands
  // Installs the library (loaded on the first start of one of its headers) and
  // makes its headers; both stay to the end of the test.
  void useLibrary(const RQ3CAACmdTable& table);
  // A header of the test's own (a second header of a class, a header of another library).
  void header(const std::string& id, const std::string& library, const std::string& className);
  // The user clicks the header's entry: false when it is not available or made
  // no command; the host loop then runs until idle.
  bool start(const std::string& headerId);
  // An extension class the test registered in the host's dictionary (the mask
  // library's, ...): its entries are removed at the end of the test.
  void removeAtEnd(const std::string& extensionClass);

  // ---- A command run, as the command bases run it
  // The companion answers the busy checks "FREE" and the lock "locked", writing
  // its result file ":ok" and an empty preference file first.
  void answerBusyAndLock();
  // The preference file as the companion writes it at a lock: the journal at
  // level "YES", and with openProducts the open products asked for.
  void writePreferences(bool openProducts = false);
  // The configuration of the command loaded without lock (the preferences
  // written first, the command identifier set), as a command's start loads it.
  HRESULT load(int command, bool openProducts = false);
  // A run begun (RQ3CAACmdBaseCommand::init) and load(command). With a lock
  // identifier the companion is locked instead (it must answer: answerBusyAndLock).
  void beginRun(int command, bool openProducts = false);
  void beginLockedRun(int command, long lockId);
  // The companion's requests so far, without the busy checks the client makes
  // first ("IsCorEngFreeCommand", "TClassCheckCorEngBusy"), and their words.
  std::vector<companion::Request> companionRequests() const;
  std::vector<std::string> companionWords() const;
  // Whether a request of that word has come so far.
  bool companionAsked(const std::string& word) const;
  // Runs the loop until n of them have come (the one-way ones travel on their
  // own connections); false when they did not within two seconds.
  bool waitForCompanionRequests(size_t n) const;
  // The run ends without its exchange files deleted, the model layer before it,
  // and the journal is closed.
  static void endRun();
  // The model session that workers not released leave, and what it made.
  static void endModel();

  // The active shape representation of the product at the instance path of
  // the document ("" for the default one, or when there is no such product).
  static std::string activeShapeOf(CATDocument* document, const std::string& instancePath);

  // ---- What the user saw
  // The messages of the boxes shown so far.
  static std::vector<std::string> shown();
  static bool wasShown(const std::string& text);
  // The journal files of the runs in TEMP ("klix_catia..." with the
  // extension: ".xml", ".syslog"), closed at each run's end, one after the other.
  std::string journalFiles(const std::string& extension) const;

  // ---- The model layer's teardown
  enum Leftover { kModelSession = 1, kDescriptionReader = 2, kCommandRun = 4 };
  // What this test may leave at its end without failing (combined with "|").
  void mayLeave(int leftovers) { _may_leave |= leftovers; }
  // Fails the test for what it left and may not leave.
  void checkModelLayerReleased() const;
  // Destroys the model layer and a run left alive, whatever is left.
  void tearDownModelLayer();
  // TearDown's own part, before the companion's world goes: headers, loop,
  // checks, the model layer, the host. A derived world that must release
  // something between the host and the companion calls it first; it runs once.
  void tearDownCommandLayer();

 private:
  std::unique_ptr<catmodel::SessionBuilder> _session;
  std::vector<CATCommandHeader*> _headers;
  std::vector<std::string> _extension_classes;
  int _may_leave = 0;
  bool _command_layer_down = false;
};

}  // namespace rq3test
