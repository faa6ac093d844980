/*
 * Builds short text requests and sends them to a companion process over local TCP. Each request
 * method composes its text with the small helpers at the top and hands it to one of three senders:
 * send and read a reply, send and close, or send and leave the connection open. All three go
 * through sendMessage on a connection that connectClientToServer makes on demand. Requests share
 * _socket and _connected, so a connection left open is the one the next request uses. The socket
 * library is started once for the object and once more per connection; the destructor and
 * closeClient give those starts back. Presence checks use a separate socket, _probe.
 */
#include "SOCKManager.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "JNLManager.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "SOCKDebugLogFile.h"
#include "SOCKWire.h"
#include "UTILSocket.h"
#include "UTILString.h"
#include "WinFormat.h"

// Set by getInstance and cleared by the destructor, so after a delete the next getInstance builds
// a new client, which may then take another port.
SOCKManager* SOCKManager::_p_instance = nullptr;

namespace {

const char kPrefix[] = "[CAA]. . . . . . . . ";
// Upper bound of the single recv in getAnswerFromServer, whose buffer has one byte more for the
// closing zero.
const int kReplySize = 1024;
const long kLockIdNoLock = -1;   // report "CATIAIsRunningCommand" instead of locking
const long kLockIdNothing = -2;  // the companion did not answer: send nothing

// The value is narrowed to 32 bits before formatting. Where long has 64 bits, 4294967301 (2^32 +
// 5) is written as "5", while -1 stays "-1".
CATUnicodeString number(long n) {
  CATUnicodeString text;
  text.BuildFromNum(static_cast<int>(static_cast<int32_t>(n)), "%d");
  return text;
}

// One key=value piece with the separator in front, so pieces can be appended to the request word
// in any number without treating the first one specially.
CATUnicodeString param(const char* key, const CATUnicodeString& value) {
  return _CtePARAM_SEPARATOR + key + "=" + value;
}

// For the word "ShapeSearchCommand" and n = 7 this gives the word, the separator, then
// "process_id=7".
CATUnicodeString processId(const char* word, long n) {
  return CATUnicodeString(word) + param("process_id", number(n));
}

CATUnicodeString pointer(const void* p) { return CATUnicodeString(win::pointerText(p).c_str()); }

}  // namespace

// ---------------------------------------------------------------------------
// Life cycle and connection
// ---------------------------------------------------------------------------

SOCKManager* SOCKManager::getInstance(int port) {
  // Only the call that creates the object reads the port. The caller that ends the client deletes
  // the pointer; nothing here counts users.
  if (!_p_instance) _p_instance = new (std::nothrow) SOCKManager(port);
  return _p_instance;
}

// Lets a caller test for a client without creating one, which getInstance would do.
bool SOCKManager::instanceExists() { return _p_instance != nullptr; }

SOCKManager::SOCKManager(int port)
    : _wsa_data(),
      _socket(INVALID_SOCKET),
      _server_address(),
      _connected(false),
      _port(port),
      _probe(INVALID_SOCKET),
      _p_debug_log(nullptr) {
  // The log comes first because writeDebugLogMsg drops its messages while this pointer is null.
  _p_debug_log = SOCKDebugLogFile::getInstance();
  writeDebugLogMsg("--- Create socket manager ---\n");
  writeDebugLogMsg("socket port : %d", _port);
  // This start is the client's own, released at destruction.
  configureServerConnection();
}

SOCKManager::~SOCKManager() {
  // Both sockets are closed before the last WSACleanup, since they need the library started.
  // closeClient releases the start taken by the open connection; the WSACleanup after it releases
  // the constructor's.
  closeProbe();
  if (_connected) closeClient();
  WSACleanup();
  writeDebugLogMsg("client is disconnected");
  _connected = false;
  if (_p_instance == this) _p_instance = nullptr;
  writeDebugLogMsg("--- Destroy socket manager ---\n");
  // Released last: closeClient and the lines above still write to the log.
  if (_p_debug_log) {
    _p_debug_log->Release();
    _p_debug_log = nullptr;
  }
}

// Takes one library start and makes sure the address is known. The three results matter to the
// caller: E_FAIL means no start was taken, S_FALSE means started but without an address, S_OK
// means ready to connect. After the last two the caller owes a WSACleanup.
HRESULT SOCKManager::configureServerConnection() {
  if (WSAStartup(MAKEWORD(2, 0), &_wsa_data) != 0) {
    writeDebugLogMsg("\t socket library can't be started");
    return E_FAIL;
  }
  // The address is resolved once for the manager (the port never changes);
  // a resolution that failed is tried again at the next connection.
  if (_server_address.sin_family == AF_INET) return S_OK;
  if (UTILSocket::getAddrInfo("localhost", _port, &_server_address) < 0) {
    // Cleared so that sin_family is not AF_INET. That field is the mark of a resolved address,
    // both for the retry here and for beginProbe.
    _server_address = sockaddr_in();
    writeDebugLogMsg("\t localhost can't be resolved");
    return S_FALSE;  // the library is started all the same
  }
  return S_OK;
}

// The result does not tell whether a socket was made; connectClientToServer compares _socket with
// INVALID_SOCKET itself. The old handle is overwritten, so this is for a client without an open
// connection.
bool SOCKManager::initClient() {
  _socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  return true;
}

bool SOCKManager::connectClientToServer() {
  if (_connected) return true;
  initClient();
  const HRESULT configured = configureServerConnection();
  // S_FALSE fails this test too, so no connect is tried with an unresolved address. On success the
  // library start just taken stays with the connection until closeClient.
  if (configured == S_OK && _socket != INVALID_SOCKET &&
      connect(_socket, reinterpret_cast<const sockaddr*>(&_server_address), sizeof _server_address) == 0) {
    writeDebugLogMsg("client is connected");
    _connected = true;
    return true;
  }
  writeDebugLogMsg("client can't be connected");
  // The failure path puts back the state from before the call: no socket, no extra library start,
  // flag down. The next request can then simply try again.
  if (_socket != INVALID_SOCKET) closesocket(_socket);
  _socket = INVALID_SOCKET;
  // A start that failed has nothing to release.
  if (configured != E_FAIL) WSACleanup();
  writeDebugLogMsg("client is disconnected");
  _connected = false;
  return false;
}

// Reports the flag without asking the companion. It is false after an answered or one-way request,
// because those close the connection, and it stays true on a kept connection whose peer has died
// until a send or receive fails.
bool SOCKManager::isCorvaneRunning() { return _connected; }

namespace {

// What a presence check's connection attempt came to.
enum ProbeOutcome { kProbePending, kProbeMade, kProbeRefused, kProbeUnknown };

}  // namespace

// Example: the first call begins an attempt that stays pending and returns false; if the refusal
// arrives meanwhile, the second call reads it and returns true. An attempt refused at once gives
// true in the same call.
bool SOCKManager::isServerGone() {
  // The last attempt first: where a refusal takes time to come, it is there now.
  // One still under way was neither accepted nor refused (a full listen
  // queue): it is given up, and a fresh one tells whether anything listens.
  if (_probe != INVALID_SOCKET) {
    // Read before closeProbe, because the outcome is asked of the socket itself.
    const int outcome = probeOutcome();
    closeProbe();
    if (outcome == kProbeRefused) {
      writeDebugLogMsg("\t the companion refuses connections: it is gone");
      return true;
    }
  }
  // Pending, made and unknown all count as not gone; only a refusal proves that nobody listens.
  if (beginProbe() != kProbeRefused) return false;
  writeDebugLogMsg("\t the companion refuses connections: it is gone");
  return true;
}

// A connection attempt that does not wait: made or refused at once, or left
// under way for the next look. The manager's own start of the socket library
// holds while it lives.
int SOCKManager::beginProbe() {
  // No resolution is tried here, as it belongs to configureServerConnection. Until an address is
  // known the check answers unknown, hence not gone.
  if (_server_address.sin_family != AF_INET) return kProbeUnknown;
  _probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (_probe == INVALID_SOCKET) return kProbeUnknown;
  ULONG nonBlocking = 1;
  int outcome = kProbeUnknown;
  // Non-blocking mode has to be set before connect, otherwise connect itself could wait. If it
  // cannot be set, no attempt is made.
  if (ioctlsocket(_probe, FIONBIO, &nonBlocking) == 0) {
    // WSAEWOULDBLOCK is the normal result of a non-blocking connect. The immediate look through
    // probeOutcome catches an attempt that is settled by then.
    if (connect(_probe, reinterpret_cast<const sockaddr*>(&_server_address), sizeof _server_address) == 0)
      outcome = kProbeMade;
    else if (WSAGetLastError() == WSAEWOULDBLOCK)
      outcome = probeOutcome();
    else if (WSAGetLastError() == WSAECONNREFUSED)
      outcome = kProbeRefused;
  }
  // Only a pending attempt keeps its socket for the next call. One that was made is closed at
  // once, so no request travels on it.
  if (outcome != kProbePending) closeProbe();
  return outcome;
}

// Needs an open _probe. It only looks and leaves closing to the callers.
int SOCKManager::probeOutcome() {
  WSAPOLLFD watch{_probe, POLLWRNORM, 0};
  // The timeout of 0 makes the poll return at once.
  const int ready = WSAPoll(&watch, 1, 0);
  if (ready == 0) return kProbePending;
  if (ready < 0) return kProbeUnknown;
  int error = 0;
  int length = sizeof error;
  // The poll also reports the socket when the attempt failed, so readiness alone does not mean
  // connected; SO_ERROR tells the two apart.
  if (getsockopt(_probe, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0)
    return kProbeUnknown;
  if (error == 0) return kProbeMade;
  // Errors other than a refusal say nothing certain about the listener and must not be reported as
  // gone.
  return error == WSAECONNREFUSED ? kProbeRefused : kProbeUnknown;
}

// Harmless when no attempt is under way. There is no WSACleanup here because beginProbe takes no
// library start of its own.
void SOCKManager::closeProbe() {
  if (_probe != INVALID_SOCKET) closesocket(_probe);
  _probe = INVALID_SOCKET;
}

// The counterpart of a successful connectClientToServer, to be called once for each: its
// WSACleanup releases that connection's start, and a second call would release the one the
// constructor took for the whole object.
void SOCKManager::closeClient() {
  if (_socket != INVALID_SOCKET) closesocket(_socket);
  _socket = INVALID_SOCKET;
  WSACleanup();
  writeDebugLogMsg("client is disconnected");
  _connected = false;
}

// ---------------------------------------------------------------------------
// Sending and receiving
// ---------------------------------------------------------------------------

bool SOCKManager::sendMessage(const CATUnicodeString& text) {
  // The bytes go out without a terminating zero or a length in front, as bytes.size() leaves the
  // zero out.
  const std::string bytes = text.CastToCharPtr();
  writeDebugLogMsg("\t sending message [%s]", bytes.c_str());
  // The journal's wait statistics name the request; tokens stay out of the journal too.
  JNLManager* journal = JNLManager::getInstance();
  journal->writeCorvaneTimeBegin(CATUnicodeString(SOCKDebugLogFile::maskTokens(bytes).c_str()));
  const int sent = send(_socket, bytes.data(), bytes.size(), 0);
  // Ended before the result is looked at, so the begin above has its end on failure as well.
  journal->writeCorvaneTimeEnd();
  if (sent == SOCKET_ERROR) {
    writeDebugLogMsg("\t can't send message");
    // The connection is broken: the next request must not go out on it.
    if (_connected) closeClient();
    return false;
  }
  return true;
}

// An empty result has several causes the caller cannot tell apart: no connection, a failed send, a
// failed receive or an empty reply. Whichever it was, the connection is closed on return.
CATUnicodeString SOCKManager::sendSynchronousMessage(const CATUnicodeString& text) {
  writeDebugLogMsg("enter sendSynchronousMessage");
  if (!_connected) connectClientToServer();
  if (!_connected) {
    writeDebugLogMsg("\t client is not connected");
    writeDebugLogMsg("exit sendSynchronousMessage\n");
    return CATUnicodeString();
  }
  if (!sendMessage(text)) {
    writeDebugLogMsg("exit sendSynchronousMessage\n");
    return CATUnicodeString();
  }
  CATUnicodeString reply = getAnswerFromServer();
  writeDebugLogMsg("exit sendSynchronousMessage\n");
  return reply;
}

// On success the connection stays open for getAnswerFromServer. Until that is called, another
// request goes out on this same connection: an answered one would read whatever reply comes first,
// a one-way one would close it and lose the pending answer.
bool SOCKManager::sendAsynchronousMessage(const CATUnicodeString& text) {
  writeDebugLogMsg("enter sendAsynchronousMessage");
  if (!_connected) connectClientToServer();
  if (!_connected) {
    writeDebugLogMsg("\t client is not connected");
    writeDebugLogMsg("exit sendAsynchronousMessage\n");
    return false;
  }
  const bool sent = sendMessage(text);
  writeDebugLogMsg("exit sendAsynchronousMessage\n");
  return sent;
}

// Closes the connection even if an earlier kept request had opened it. After a failed send
// sendMessage has already closed it, hence the test of the flag.
bool SOCKManager::sendOneWayMessage(const CATUnicodeString& text) {
  const bool sent = sendAsynchronousMessage(text);
  if (_connected) closeClient();
  return sent;
}

CATUnicodeString SOCKManager::getAnswerFromServer() {
  writeDebugLogMsg("enter getAnswerFromServer");
  writeDebugLogMsg("\t waiting answer ...");
  char buffer[kReplySize + 1];
  JNLManager* journal = JNLManager::getInstance();
  // Measures the wait for the reply separately from the send, which sendMessage brackets in the
  // same way.
  journal->writeCorvaneTimeBegin("getAnswerFromServer");
  // Without a connection the handle is invalid and the call fails at once.
  const int received = recv(_socket, buffer, kReplySize, 0);
  journal->writeCorvaneTimeEnd();
  if (received == SOCKET_ERROR || received < 0) {
    writeDebugLogMsg("\t ... not answer received");
    // A reset or broken connection: the next request connects anew.
    if (_connected) closeClient();
    return CATUnicodeString();
  }
  // received lies between 0 and 1024 here, and the buffer holds 1025 bytes, so a full read puts
  // the zero in the last one.
  buffer[received] = '\0';
  // The reply ends at its first zero byte; no bytes (the companion closed) give an empty one.
  const CATUnicodeString reply = UTILString::decode(buffer);
  writeDebugLogMsg("\t ... receive answer [%s]", reply.CastToCharPtr());
  closeClient();
  writeDebugLogMsg("exit getAnswerFromServer\n");
  return reply;
}

// A receive that succeeds but brings no text is E_FAIL too, for instance when the companion closes
// without answering.
HRESULT SOCKManager::getAnswerFromServer(CATUnicodeString& answer) {
  answer = getAnswerFromServer();
  return answer.IsNull() ? E_FAIL : S_OK;
}

// Does nothing without a log. Callers pass request and reply text as it is and leave the masking
// to writeMaskedMsg.
void SOCKManager::writeDebugLogMsg(const char* format, ...) {
  if (!_p_debug_log || !format) return;
  va_list args;
  va_start(args, format);
  _p_debug_log->writeMaskedMsg(kPrefix, format, args);
  va_end(args);
}

// ---------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------

HRESULT SOCKManager::DCHInCATIADone() { return sendOneWayMessage("DCHInCATIADoneAction") ? 0 : E_FAIL; }

// Returns once the text is sent and the connection closed, so 0 says nothing about the companion
// having acted on it.
HRESULT SOCKManager::DCHInSaveManager() { return sendOneWayMessage("DCHInSaveManagerAction") ? 0 : E_FAIL; }

void SOCKManager::LoadAllDocumentsInCatalog(long n) {
  // The reply is dropped, but waiting for it matters: the call returns only after the companion
  // has answered or the exchange has failed.
  sendSynchronousMessage(processId("LoadAllDocumentsInCatalog", n));
}

void SOCKManager::RefreshDocumentInCatalog(long n) {
  sendOneWayMessage(processId("RefreshDocumentInCatalog", n));
}

void SOCKManager::ShowInCorvaneFromQVCommand(long n) {
  sendOneWayMessage(processId("ShowInCorvaneFromQV", n));
}

HRESULT SOCKManager::aboutIntegrationCommand(long n) {
  sendSynchronousMessage(processId("AboutIntegrationCommand", n));
  // A fixed 0, returned even when the companion could not be reached. The other requests that end
  // in a plain return 0 behave the same, so their result cannot serve as a check.
  return 0;
}

HRESULT SOCKManager::activateTerminalNodesCommand() {
  sendSynchronousMessage("ActivateTerminalNodesCommand");
  return 0;
}

HRESULT SOCKManager::addCATShapeCommand() {
  sendSynchronousMessage("AddCATShapeCommand");
  return 0;
}

void SOCKManager::qvGoBackOnePageCommand() {
  // Back and forward share one request word; only the action parameter differs.
  sendOneWayMessage(CATUnicodeString("QVGoBackOrForwardOnePageCommand") + param("action", "back"));
}

void SOCKManager::qvGoForwardOnePageCommand() {
  sendOneWayMessage(CATUnicodeString("QVGoBackOrForwardOnePageCommand") + param("action", "forward"));
}

HRESULT SOCKManager::brrSaveAssembly() {
  sendSynchronousMessage("BackgroundRoundRobinSaveAssemblyCommand");
  return 0;
}

HRESULT SOCKManager::brrSaveFiles() {
  sendSynchronousMessage("BackgroundRoundRobinSaveFilesCommand");
  return 0;
}

void SOCKManager::catiaIsEndedCommand(CATUnicodeString name) {
  sendOneWayMessage(CATUnicodeString("CATIAIsEndedCommand") + param("cmd_name", name));
}

void SOCKManager::catiaIsRunningCommand() { sendOneWayMessage("CATIAIsRunningCommand"); }

HRESULT SOCKManager::checkCommand() {
  // As the result is fixed and the reply dropped, this serves as a round trip to wait on and does
  // not report whether the companion is there.
  sendSynchronousMessage("CheckCommand");
  return 0;
}

HRESULT SOCKManager::checkInQV() {
  sendOneWayMessage(CATUnicodeString("DoCheckInAction") + param("client", "QV"));
  return 0;
}

HRESULT SOCKManager::checkOutQV() {
  sendOneWayMessage(CATUnicodeString("DoCheckOutAction") + param("client", "QV"));
  return 0;
}

HRESULT SOCKManager::copyInQVHosted(long n) {
  // Composed by hand because processId would put process_id directly after the word, while client
  // comes first here.
  sendOneWayMessage(CATUnicodeString("CopyInQVHostedCommand") + param("client", "QV") +
                    param("process_id", number(n)));
  return 0;
}

HRESULT SOCKManager::createAllSpreadSheets() {
  sendSynchronousMessage("CreateAllSprdSheetCommand");
  return 0;
}

HRESULT SOCKManager::createCATPartDataset(long n) {
  sendOneWayMessage(CATUnicodeString("DoCreateCATPartDatasetAction") + param("client", "QV") +
                    param("process_id", number(n)));
  return 0;
}

HRESULT SOCKManager::createCATProductDataset(long n) {
  sendOneWayMessage(CATUnicodeString("DoCreateCATProductDatasetAction") + param("client", "QV") +
                    param("process_id", number(n)));
  return 0;
}

HRESULT SOCKManager::disconnectGateway() {
  // Sent as a kept request, so the connection stays open afterwards. CATIA_UUID is the literal
  // "CATIA" here, whereas lockServer sends the identifier it is given.
  sendAsynchronousMessage(_CteCLOSE_KPRLESS_SERVER + param("CATIA_UUID", "CATIA"));
  return 0;
}

HRESULT SOCKManager::disconnectGatewayOnItsOwnConnection() {
  // The client's own connection waits aside while the request has its own.
  const SOCKET kept = _socket;
  const bool keptConnected = _connected;
  // With the flag down, sendOneWayMessage must open a new socket and can close only that one.
  _socket = INVALID_SOCKET;
  _connected = false;
  sendOneWayMessage(_CteCLOSE_KPRLESS_SERVER + param("CATIA_UUID", "CATIA"));
  // _socket is invalid again at this point, whether the connection failed, the send failed or all
  // went well, so overwriting it loses no handle. The extra connection has also released its own
  // library start, leaving the kept one's in place.
  _socket = kept;
  _connected = keptConnected;
  return 0;
}

HRESULT SOCKManager::displayLoadManager() {
  sendSynchronousMessage("DisplayLoadManagerCommand");
  return 0;
}

void SOCKManager::displayPropertiesCommand(long n) {
  sendOneWayMessage(processId("DisplayPropertiesInLoaderFromCATIACommand", n));
}

HRESULT SOCKManager::forceUnlockServer() {
  // The same word as unlockServer sends, but without a process_id.
  sendSynchronousMessage("UnlockSocketServerCommand");
  return 0;
}

HRESULT SOCKManager::getQVPropertiesCommand(CATUnicodeString& reply) {
  reply = sendSynchronousMessage("GetQVPropertiesCommand");
  return reply.IsNull() ? E_FAIL : 0;
}

void SOCKManager::getDebugOptions(CATUnicodeString& reply) {
  reply = sendSynchronousMessage("AskCATDebugOptions");
}

void SOCKManager::impactAnalysisCommand(long n) {
  sendOneWayMessage(processId("ImpactAnalysisFromCATIACommand", n));
}

HRESULT SOCKManager::importAllAssembly() {
  // Kept: the answer is still to be collected with getAnswerFromServer, unlike importAllFiles,
  // which waits for its own.
  sendAsynchronousMessage("ImportAllAssemblyCommand");
  return 0;
}

HRESULT SOCKManager::importAllFiles() {
  // The word sent is "SaveFilesCommand"; saveFiles below sends the different
  // "SaveManagerSaveFilesCommand" and does not wait.
  sendSynchronousMessage("SaveFilesCommand");
  return 0;
}

bool SOCKManager::isCorvaneBusy() {
  const CATUnicodeString busy("BUSY");
  const CATUnicodeString first = sendSynchronousMessage("IsCorEngFreeCommand");
  // The first answer can settle the matter alone; the second question, with a connection of its
  // own, is asked only otherwise.
  if (first.Compare(busy) != 0) return true;
  // The second word is the engine's own answer: only the exact text counts.
  const CATUnicodeString second = sendSynchronousMessage("TClassCheckCorEngBusy");
  // An empty reply, as after a failed exchange, does not equal "BUSY" and therefore counts as not
  // busy.
  return second == busy;
}

HRESULT SOCKManager::lockServer(long n, int command, CATUnicodeString catia_uuid, void* monitor, int x, int y,
                                int width, int height, void* power_input, void* pit) {
  if (n == kLockIdNoLock) {
    catiaIsRunningCommand();
    return 0;
  }
  if (n == kLockIdNothing) return 0;
  CATUnicodeString language;
  // Asked at each lock, so the companion gets the language in force at that moment.
  RQ3CAAIHMMessageDialog::getCurrentLocalization(language);
  // With n = 42 and command = 3 the text is the word, then process_id=42, lock_command=3 and the
  // remaining pairs in the order below, each behind the separator.
  CATUnicodeString text("LockSocketServerCommand");
  text += param("process_id", number(n));
  text += param("lock_command", number(command));
  text += param("CATIA_UUID", catia_uuid);
  text += param("CATIA_LOCAL", language);
  text += param("monitor", pointer(monitor));
  text += param("position_x", number(x));
  text += param("position_y", number(y));
  text += param("width", number(width));
  text += param("height", number(height));
  text += param("power_input", pointer(power_input));
  text += param("PIT", pointer(pit));
  // The companion answers through the result file; the reply only says it is written.
  sendSynchronousMessage(text);
  return 0;
}

HRESULT SOCKManager::openKLIXLoaderCommand(long n) {
  return sendOneWayMessage(processId("DoDisplayLoaderAction", n)) ? 0 : E_FAIL;
}

HRESULT SOCKManager::runLoadCommand() {
  sendOneWayMessage("LoadCommand");
  return 0;
}

HRESULT SOCKManager::runSaveManager() { return sendOneWayMessage(_CteSAVE_MANAGER_COMMAND) ? 0 : E_FAIL; }

HRESULT SOCKManager::runSprdshtEditor() {
  sendSynchronousMessage("SprdshtEditorCommand");
  return 0;
}

HRESULT SOCKManager::saveAssembly() {
  // Kept, like saveFiles below: the caller fetches the reply with getAnswerFromServer before it
  // makes another request.
  sendAsynchronousMessage("SaveAssemblyCommand");
  return 0;
}

HRESULT SOCKManager::saveFiles() {
  sendAsynchronousMessage("SaveManagerSaveFilesCommand");
  return 0;
}

void SOCKManager::sendAbendTracePath(const CATUnicodeString& path) {
  // This text has no separator: the path follows the equals sign directly, so "/tmp/a.txt" gives
  // "AbendTrace_filename=/tmp/a.txt".
  sendSynchronousMessage(CATUnicodeString("AbendTrace_filename=") + path);
}

// Uses another message form than the word and parameter requests: a prefix, the origin, a colon, a
// JSON object and a literal end mark. Origin "1234" and token "ab" give an object whose op is
// "qvhClosing", whose token is "ab" and whose data is null.
void SOCKManager::sendQvhClosing(const CATUnicodeString& origin, const CATUnicodeString& token) {
  CATUnicodeString text("Msg@QV2:from=Catia::");
  text += origin;
  text += ":{\"op\":\"qvhClosing\",\"token\":\"";
  // A quote or backslash in a token would break the companion's JSON.
  text += sockwire::jsonEscape(token);
  text += "\",\"data\":null}<EOF>";
  sendOneWayMessage(text);
}

void SOCKManager::shapeSearchCommand(long n) { sendOneWayMessage(processId("ShapeSearchCommand", n)); }

HRESULT SOCKManager::showClientEnvPanelCommand(void* monitor, int x, int y, int width, int height) {
  // The same monitor, position and size keys as in lockServer, without the process and identifier
  // parameters.
  CATUnicodeString text("ShowClientEnvPanelCommand");
  text += param("monitor", pointer(monitor));
  text += param("position_x", number(x));
  text += param("position_y", number(y));
  text += param("width", number(width));
  text += param("height", number(height));
  sendSynchronousMessage(text);
  return 0;
}

HRESULT SOCKManager::showInCorvaneCommand(long n) {
  sendOneWayMessage(processId("ShowInCorvaneCommand", n));
  return 0;
}

void SOCKManager::showInformationCommand(const CATUnicodeString& item_rev_uid) {
  sendOneWayMessage(CATUnicodeString("ShowSummary") + param("item_rev_uid", item_rev_uid));
}

HRESULT SOCKManager::stateDetailsCommand(long n) {
  sendSynchronousMessage(processId("StateDetailsCommand", n));
  return 0;
}

HRESULT SOCKManager::stateDetailsCommand() {
  // Without a number the bare word is sent, with no process_id at all.
  sendSynchronousMessage("StateDetailsCommand");
  return 0;
}

HRESULT SOCKManager::synchronizeActiveShapesCommand() {
  sendSynchronousMessage("SynchronizeActiveShapesCommand");
  return 0;
}

HRESULT SOCKManager::unlockServer(long n) {
  // For these two values lockServer sent no lock request, so there is nothing to undo.
  if (n == kLockIdNoLock || n == kLockIdNothing) return 0;
  sendSynchronousMessage(processId("UnlockSocketServerCommand", n));
  return 0;
}

void SOCKManager::updateQVCommand() { sendOneWayMessage("RefreshQVHostedPageCommandQV"); }

HRESULT SOCKManager::updateStatusCommand() {
  sendSynchronousMessage("UpdateStatusCommand");
  return 0;
}

HRESULT SOCKManager::userSettingsCommand(long n) {
  sendOneWayMessage(processId("UserSettingsCommand", n));
  return 0;
}
