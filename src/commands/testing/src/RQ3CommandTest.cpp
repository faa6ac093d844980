/*
 * Builds and dismantles the world around one command test: the companion client, a test host, an
 * optional command library and a model session made on first use. A test fills the session, opens
 * windows, then starts a header or begins a run, and reads back the companion's requests, the
 * dialogs and the journal. Much of the state sits in process-wide singletons, so it is cleared
 * both before the host is built and at the end. The teardown order matters: headers, pending
 * events, the check for leftovers, the model layer, the host, and the session last.
 */
#include "RQ3CommandTest.h"

#include <filesystem>

#include "CATCommandHeader.h"
#include "CATDialogStandIn.h"
#include "CATDictionary.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATHostStandIn.h"
#include "CATIProduct.h"
#include "CATIProductInSession.h"
#include "CATListOfCATFrmWindow.h"
#include "CATModelStandIn.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3CAAToolsDesc.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "RQ3TestSupport.h"
#include "VekSession.h"

namespace rq3test {

CommandTest::CommandTest() = default;
CommandTest::~CommandTest() = default;

void CommandTest::SetUp() {
  CompanionClientTest::SetUp();
  // A fatal assertion in the base only returns from that function, so the failure has to be asked
  // for before going on.
  if (HasFatalFailure()) return;
  // Singletons outlive a test in the same process; they are emptied before the new host exists.
  tearDownModelLayer();
  std::filesystem::create_directories(cad());
  cathost::HostBuilder host;
  prepareHost(host);
  host.build();
  // A null table means a test without a library, whose headers come from header().
  if (const RQ3CAACmdTable* table = library()) useLibrary(*table);
}

void CommandTest::TearDown() {
  tearDownCommandLayer();
  CompanionClientTest::TearDown();
}

void CommandTest::tearDownCommandLayer() {
  // A test may tear this layer down itself; the flag then turns the call in TearDown into a no-op.
  if (_command_layer_down) return;
  _command_layer_down = true;
  for (CATCommandHeader* header : _headers) header->Release();
  _headers.clear();
  // Pending events run out before the check, so what they still release is not reported as left
  // behind.
  catloop::runUntilIdle();
  // Must come before tearDownModelLayer, which removes the very objects the check looks for.
  checkModelLayerReleased();
  tearDownModelLayer();
  cathost::removeHost();
  catloop::runUntilIdle();
  _session.reset();
}

// The bits of _may_leave excuse one kind of leftover each. The failures are non-fatal, so one call
// can report all three.
void CommandTest::checkModelLayerReleased() const {
  if (!(_may_leave & kModelSession) && VekSession::_p_session_singleton)
    ADD_FAILURE() << "a model session is left at the end of the test";
  if (!(_may_leave & kDescriptionReader) && RQ3CAAToolsDesc::_p_instance)
    ADD_FAILURE() << "the description reader's tools are left at the end of the test";
  if (!(_may_leave & kCommandRun) && RQ3CAACmdBaseCommand::isRunAlive())
    ADD_FAILURE() << "a command run is still alive at the end of the test";
}

void CommandTest::tearDownModelLayer() {
  endModel();
  RQ3CAAToolsDesc::removeInstance();
  // The host's cache allows switching again, as at load.
  RQ3CAAToolsWorkModeServices::setCatiaCacheActivated(1);
  // The dictionary is shared by the process, so entries kept here would be found by the next test.
  // Emptying the list lets a later call pass over them.
  for (const std::string& c : _extension_classes) CATDictionaryRemoveClass(c.c_str());
  _extension_classes.clear();
  // A run left alive ends here, held by a command object or not, so that the
  // next test may begin its own.
  RQ3CAACmdBaseCommand::releaseHeld(RQ3CAACmdBaseCommand::runHolder(), 1);
  RQ3CAACmdBaseCommand::release(1);
}

// ---- The CATIA session

catmodel::SessionBuilder& CommandTest::session() {
  // Made on the first call, so a test without documents never has a session object.
  if (!_session) _session = std::make_unique<catmodel::SessionBuilder>(cad());
  return *_session;
}

void CommandTest::buildSession() { session().build(); }

CATFrmWindow* CommandTest::open(const std::string& name) {
  return catframe::openDocumentWindow(cad() + "/" + name);
}

void CommandTest::closeWindows() {
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!layout) return;
  CATListPtrCATFrmWindow all = layout->GetWindowList();
  // CATIA lists count from 1. The loop then runs until idle so that what the deletions posted is
  // done on return.
  for (int i = all.Size(); i >= 1; --i) all[i]->DeleteWindow();
  catloop::runUntilIdle();
}

// ---- Libraries and their commands

void CommandTest::useLibrary(const RQ3CAACmdTable& table) {
  table.install();
  for (CATCommandHeader* header : table.makeHeaders()) _headers.push_back(header);
}

void CommandTest::header(const std::string& id, const std::string& library, const std::string& className) {
  // The list takes over the reference made by new; tearDownCommandLayer releases it.
  _headers.push_back(new CATCommandHeader(id.c_str(), library.c_str(), className.c_str()));
}

bool CommandTest::start(const std::string& headerId) {
  const bool started = catframe::userStarts(headerId);
  // Deferred work is finished on return, except what still waits for a time-out of the host's
  // clock.
  catloop::runUntilIdle();
  return started;
}

void CommandTest::removeAtEnd(const std::string& extensionClass) {
  // Only the name is noted here; the class leaves the dictionary in tearDownModelLayer.
  _extension_classes.push_back(extensionClass);
}

// ---- A command run

void CommandTest::answerBusyAndLock() {
  // Both busy checks answer FREE so that a command gets as far as the lock, whose reply brings the
  // result file and preferences without any option set.
  companion().on("IsCorEngFreeCommand").reply("FREE");
  companion().on("TClassCheckCorEngBusy").reply("FREE");
  companion()
      .on("LockSocketServerCommand")
      .file("results", ":ok\r\n")
      .file(
          "klix_preferences.xml",
          "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<KLIX_PREFERENCES>\r\n</KLIX_PREFERENCES>\r\n")
      .reply("locked");
}

void CommandTest::writePreferences(bool openProducts) {
  std::string prefs =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<KLIX_PREFERENCES>\r\n"
      "<CATIA_journal_catia>YES</CATIA_journal_catia>\r\n";
  // Without the option the element is left out, not written as FALSE.
  if (openProducts)
    prefs += "<CATIA_load_with_prod_opened_in_catia>TRUE</CATIA_load_with_prod_opened_in_catia>\r\n";
  writeFile(tempFile("klix_preferences.xml"), prefs + "</KLIX_PREFERENCES>\r\n");
}

HRESULT CommandTest::load(int command, bool openProducts) {
  // The file has to be in place before ENVManager loads.
  writePreferences(openProducts);
  PROCManager::getInstance()->setCommand(command);
  return ENVManager::getInstance()->load(command, -1, 1);
}

// The assertions return only from this method, so a test that relies on the run checks
// isRunAlive() itself.
void CommandTest::beginRun(int command, bool openProducts) {
  ASSERT_EQ(RQ3CAACmdBaseCommand::init(), S_OK);
  ASSERT_EQ(load(command, openProducts), S_OK);
}

// Writes no preferences: they come with the companion's answer to the lock, which the test must
// have prepared, for example with answerBusyAndLock().
void CommandTest::beginLockedRun(int command, long lockId) {
  ASSERT_EQ(RQ3CAACmdBaseCommand::init(), S_OK);
  PROCManager::getInstance()->setCommand(command);
  ASSERT_EQ(ENVManager::getInstance()->load(command, lockId, 0), S_OK);
}

// The model objects go while the run still exists, and the journal is closed after both.
void CommandTest::endRun() {
  endModel();
  RQ3CAACmdBaseCommand::release(1);
  JNLManager::getInstance()->close();
}

void CommandTest::endModel() {
  VekSession::removeInstance();
  RQ3CAAToolsDummyPart::kill();
}

// ---- The companion's requests

std::vector<companion::Request> CommandTest::companionRequests() const {
  // Keeps the request channel without the busy checks: after IsCorEngFreeCommand and
  // LockSocketServerCommand only the second is returned. companionWords, companionAsked and
  // waitForCompanionRequests all build on this list.
  std::vector<companion::Request> out;
  for (const companion::Request& r : companion().requests())
    if (r.channel == companion::Channel::Request && r.word != "IsCorEngFreeCommand" &&
        r.word != "TClassCheckCorEngBusy")
      out.push_back(r);
  return out;
}

std::vector<std::string> CommandTest::companionWords() const {
  std::vector<std::string> out;
  for (const companion::Request& r : companionRequests()) out.push_back(r.word);
  return out;
}

// Always false for the two busy-check words, which companionRequests has filtered out.
bool CommandTest::companionAsked(const std::string& word) const {
  for (const companion::Request& r : companionRequests())
    if (r.word == word) return true;
  return false;
}

// A null document, an unknown path or a product without the interface all give empty text.
std::string CommandTest::activeShapeOf(CATDocument* document, const std::string& instancePath) {
  CATIProduct* product = document ? catmodel::findProduct(document, instancePath) : nullptr;
  CATIProductInSession* inSession = nullptr;
  CATUnicodeString active;
  if (product &&
      SUCCEEDED(product->QueryInterface(IID_CATIProductInSession, reinterpret_cast<void**>(&inSession)))) {
    inSession->GetActiveShapeName(active);
    inSession->Release();
  }
  return active.CastToCharPtr();
}

bool CommandTest::waitForCompanionRequests(size_t n) const {
  // At most 200 rounds of 10 ms, so 2 seconds of loop time; it stops early once n requests are
  // there, and n = 0 does not wait.
  for (int i = 0; i < 200 && companionRequests().size() < n; ++i) catloop::runFor(10);
  return companionRequests().size() >= n;
}

// ---- What the user saw

std::vector<std::string> CommandTest::shown() {
  std::vector<std::string> out;
  for (const auto& n : catdialog::notifies()) out.push_back(n.message);
  return out;
}

bool CommandTest::wasShown(const std::string& text) {
  // A part of the message is enough, so variable text around it does not matter.
  for (const std::string& m : shown())
    if (m.find(text) != std::string::npos) return true;
  return false;
}

std::string CommandTest::journalFiles(const std::string& extension) const {
  std::string all;
  // The directory is read in no fixed order, so with several journals the order of their texts is
  // open. The extension is compared with its dot, as in ".log".
  for (const auto& entry : std::filesystem::directory_iterator(tempFile(""))) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("klix_catia", 0) == 0 && entry.path().extension() == extension)
      all += rq3test::readFile(entry.path().string());
  }
  return all;
}

}  // namespace rq3test
