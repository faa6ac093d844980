/*
 * Runs the one client that tells a progress window on localhost about a running process and asks
 * it for a task count or a cancel decision. Creating the instance finds the port, starts Winsock,
 * makes the socket and connects; texts then leave through sendText, and answers come back through
 * getAnswerFromServer on the same connection. _enabled decides whether the window is spoken to,
 * and silentImport can switch it off in the middle of a call. Cancelling takes two steps: a marker
 * file in the temporary folder announces that an answer waits, and only then does the client do
 * the blocking receive.
 */
#include "SOCKManagerForProgressBar.h"

#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>

#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAEnvConfig.h"
#include "SOCKDebugLogFile.h"
#include "UTILConversion.h"
#include "UTILFile.h"
#include "UTILFolderWatch.h"
#include "UTILSocket.h"
#include "UTILString.h"

SOCKManagerForProgressBar* SOCKManagerForProgressBar::_p_instance = nullptr;

namespace {

const char kPrefix[] = "[progress bar] . . . ";
// The most bytes one receive takes; the rest of a longer answer stays on the connection for the
// next receive.
const int kAnswerSize = 1024;

// The progress window's marker in the temporary folder named by the setting.
CATUnicodeString cancelMarkerIn(const CATUnicodeString& folder) {
  return folder + UTILFile::getPathSeparator() + _CteCANCEL_PROCESS;
}

}  // namespace

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------

SOCKManagerForProgressBar* SOCKManagerForProgressBar::createInstance() {
  // A client left from an earlier process would keep its connection and its
  // start of the socket library for the rest of the session.
  if (_p_instance) removeInstance();
  _p_instance = new (std::nothrow) SOCKManagerForProgressBar;
  // The result is ignored: a client that could not connect is still returned, and its state shows
  // only in the later calls. The pointer is null only when the allocation failed.
  if (_p_instance) _p_instance->connectClientToServer();
  return _p_instance;
}

SOCKManagerForProgressBar* SOCKManagerForProgressBar::getInstance() {
  if (!_p_instance) return createInstance();
  return _p_instance;
}

bool SOCKManagerForProgressBar::isInstantiated() { return _p_instance != nullptr; }

HRESULT SOCKManagerForProgressBar::removeInstance() {
  SOCKManagerForProgressBar* instance = _p_instance;
  // Cleared before the delete, so the destructor finds no instance of its own to clear. Without an
  // instance the delete does nothing and the call still succeeds.
  _p_instance = nullptr;
  delete instance;
  return 0;
}

// Needs no client: the folder comes from the environment configuration, and without a configured
// folder nothing is deleted.
void SOCKManagerForProgressBar::deleteCancelProcessFile() {
  RQ3CAAEnvConfig* config = RQ3CAAEnvConfig::getInstance();
  CATUnicodeString tmpDir;
  if (!config || config->getVarEnvValue(_CteKLIX_TMP_DIR, tmpDir) < 0 || tmpDir.IsNull()) return;
  const CATUnicodeString marker = cancelMarkerIn(tmpDir);
  if (UTILFile::existingFile(marker)) UTILFile::deleteFile(marker);
}

SOCKManagerForProgressBar::SOCKManagerForProgressBar()
    : _p_debug_log(nullptr),
      _wsa_data(),
      _socket(INVALID_SOCKET),
      _server_address(),
      _connected(false),
      _enabled(false),
      _port(-1),
      _library_started(false),
      _marker_watch(new UTILFolderWatch) {
  _p_debug_log = SOCKDebugLogFile::getInstance();
  _port = getSocketPortForProgressBar();
  // Without a port the client stays disabled, and neither the socket library nor a socket is
  // started.
  if (_port == -1) {
    std::printf("Unable to read \"%s\"\n", _CteXML_KLIX_SOCKET_PORT_BEGIN.CastToCharPtr());
    return;
  }
  configureServerConnection();
  initClient();
  _enabled = true;
}

SOCKManagerForProgressBar::~SOCKManagerForProgressBar() {
  closeClient();
  // Covers a client deleted directly instead of through removeInstance, which would otherwise
  // leave a dangling instance pointer.
  if (_p_instance == this) _p_instance = nullptr;
  if (_p_debug_log) {
    _p_debug_log->Release();
    _p_debug_log = nullptr;
  }
}

int SOCKManagerForProgressBar::getSocketPortForProgressBar() {
  int port = ENVManager::getInstance()->getSocketPort();
  // The configuration manager's port wins; the environment setting is read only when there is
  // none. A setting of 0 or -5 becomes -1, which means no port.
  if (port != -1) return port;
  RQ3CAAEnvConfig* config = RQ3CAAEnvConfig::getInstance();
  CATUnicodeString value;
  if (config && config->isValidVarEnv() && config->getVarEnvValue(_CteKLIX_SOCKET_PORT, value) >= 0 &&
      !value.IsNull()) {
    port = UTILConversion::stringToInt(value);
    if (port <= 0) port = -1;
  }
  return port;
}

HRESULT SOCKManagerForProgressBar::configureServerConnection() {
  if (WSAStartup(MAKEWORD(2, 0), &_wsa_data) != 0) return E_FAIL;
  // Set only after a successful start, so that closeClient calls WSACleanup exactly once for it.
  _library_started = true;
  return UTILSocket::getAddrInfo("localhost", _port, &_server_address);
}

HRESULT SOCKManagerForProgressBar::initClient() {
  _socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  return _socket == INVALID_SOCKET ? E_FAIL : S_OK;
}

// Can be called again, as the destructor does after closeProgressBar: the socket and both flags
// are reset, so a second call finds nothing to close.
HRESULT SOCKManagerForProgressBar::closeClient() {
  if (_connected) shutdown(_socket, SD_BOTH);
  if (_socket != INVALID_SOCKET) closesocket(_socket);
  _socket = INVALID_SOCKET;
  if (_library_started) WSACleanup();
  _library_started = false;
  _connected = false;
  return 0;
}

// Does more than ask: in a silent import it also clears _enabled, so a setProgressBarEnable(true)
// lasts only until the next call that comes through here.
bool SOCKManagerForProgressBar::silentImport() {
  if (!PROCManager::getInstance()->isSilentImportProcess()) return false;
  _enabled = false;
  return true;
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

HRESULT SOCKManagerForProgressBar::connectClientToServer() {
  if (silentImport()) return 0;
  if (!_enabled || _connected) return 0;
  if (_socket == INVALID_SOCKET ||
      connect(_socket, reinterpret_cast<const sockaddr*>(&_server_address), sizeof _server_address) != 0) {
    // The error code is read before closeClient, whose own socket calls could replace it.
    writeDebugLogMsg("can't connect to the progress window (%d)", WSAGetLastError());
    // Leaves _socket invalid, and no method but the constructor makes a new one, so a later
    // connect on this client fails too.
    closeClient();
    return E_FAIL;
  }
  writeDebugLogMsg("connected to the progress window");
  sendText(_CtePB_SET_INIT_CATIA_SERVICE);
  _connected = true;
  return 0;
}

HRESULT SOCKManagerForProgressBar::sendText(const CATUnicodeString& text) {
  // Copied into a string because the joined text is a temporary that ends with this statement.
  // "SET,free text" goes out as "msg@PB:from=CATIA::SET,free text;".
  const std::string bytes = (_CtePROGRESS_BAR_HEADER + text + ";").CastToCharPtr();
  writeDebugLogMsg("send [%s]", bytes.c_str());
  if (send(_socket, bytes.data(), bytes.size(), 0) == SOCKET_ERROR) {
    writeDebugLogMsg("can't send (%d)", WSAGetLastError());
    return E_FAIL;
  }
  return 0;
}

HRESULT SOCKManagerForProgressBar::sendMessageToProgressBar(CATUnicodeString text) {
  if (silentImport()) return 0;
  if (!_enabled) return 0;
  return sendText(text);
}

HRESULT SOCKManagerForProgressBar::sendMessageToProgressBar(int a, int b, int c, CATUnicodeString text) {
  if (silentImport()) return 0;
  if (!_enabled) return 0;
  // Three ints of at most 11 characters, three commas and the closing zero need 37 bytes, so 48
  // cannot truncate.
  char numbers[48];
  std::snprintf(numbers, sizeof numbers, "%d,%d,%d,", a, b, c);
  return sendText(CATUnicodeString(numbers) + text);
}

HRESULT SOCKManagerForProgressBar::getAnswerFromServer(CATUnicodeString* answer) {
  // Emptied first, so a failed receive does not leave the caller with an older answer.
  if (answer) *answer = CATUnicodeString();
  char buffer[kAnswerSize + 1];
  const int received = recv(_socket, buffer, kAnswerSize, 0);
  if (received == SOCKET_ERROR || received < 0) return E_FAIL;
  // The buffer has one byte more than a receive may fill, which leaves room for this zero. When
  // the window has closed the connection, 0 bytes arrive and the result is an empty answer with
  // success.
  buffer[received] = '\0';
  const CATUnicodeString text = UTILString::decode(buffer);
  writeDebugLogMsg("answer [%s]", text.CastToCharPtr());
  if (answer) *answer = text;
  return 0;
}

int SOCKManagerForProgressBar::getNbTasks() {
  // Must come before the test of _enabled, since the silent import check inside the send may clear
  // it.
  sendMessageToProgressBar(_CtePB_GET_NB_TASKS);
  // A window that was not asked sends nothing: waiting would freeze the host.
  if (!_enabled) return 0;
  CATUnicodeString answer;
  if (getAnswerFromServer(&answer) < 0) return 0;
  int count = 0;
  // An answer that is not a number, such as "several", counts as no tasks.
  if (answer.ConvertToNum(&count, "%d") != 1) return 0;
  return count;
}

bool SOCKManagerForProgressBar::isProcessCanceledByUser() {
  if (silentImport()) return false;
  if (!_enabled) return false;
  // Must be called before cancelMarkerMayHaveCome, which watches the folder noted here.
  const CATUnicodeString& marker = cancelMarker();
  if (!cancelMarkerMayHaveCome()) return false;
  if (!UTILFile::existingFile(marker)) {
    // An empty look is remembered only while the watch runs; otherwise nothing would tell of a
    // marker that comes later.
    _no_marker_found = _marker_watch->watching();
    return false;
  }
  // Deleted before the answer is read, so that one marker stands for one answer and the next test
  // does not wait for a second.
  UTILFile::deleteFile(marker);
  CATUnicodeString answer;
  getAnswerFromServer(&answer);
  // The marker alone does not cancel: the window's answer must contain the cancel word too.
  if (answer.SearchSubString(_CteCANCEL_PROCESS) < 0) return false;
  PROCManager::getInstance()->set_stop_process(true);
  return true;
}

// Asked at every instance of a build: the path is made again only when the
// temporary folder's setting changed. A folder that does not exist holds no
// marker, so it is not made here.
const CATUnicodeString& SOCKManagerForProgressBar::cancelMarker() {
  const CATUnicodeString& folder = ENVManager::getInstance()->getTempDirectorySetting();
  if (!_cancel_marker.IsNull() && folder == _cancel_marker_folder) return _cancel_marker;
  _cancel_marker_folder = folder;
  _cancel_marker = folder.IsNull() ? CATUnicodeString(_CteCANCEL_PROCESS) : cancelMarkerIn(folder);
  // The watch still belongs to the former folder, and so does the note that no marker was found
  // there.
  _marker_watch->stop();
  _no_marker_found = false;
  return _cancel_marker;
}

// The marker comes by a name made in the folder. The watch is armed again
// before each look, so that a marker put there after a look is told at the
// next test; a folder that cannot be watched (not there, or no setting) is
// looked into at every test.
bool SOCKManagerForProgressBar::cancelMarkerMayHaveCome() {
  if (!_marker_watch->watching()) {
    _no_marker_found = false;
    if (!_cancel_marker_folder.IsNull()) _marker_watch->watch(_cancel_marker_folder);
    return true;
  }
  // changedSinceAsked stands first so that it is called before each look; behind _no_marker_found
  // the short circuit would skip it.
  if (!_marker_watch->changedSinceAsked() && _no_marker_found) return false;
  _no_marker_found = false;
  return true;
}

HRESULT SOCKManagerForProgressBar::closeProgressBar(CATUnicodeString reason) {
  sendMessageToProgressBar(reason);
  // Only the connection ends here. _enabled stays as it was, so later messages are still tried and
  // not silently dropped.
  if (_connected) closeClient();
  return 0;
}

bool SOCKManagerForProgressBar::isProgressBarEnable() {
  if (silentImport()) return false;
  return _enabled;
}

HRESULT SOCKManagerForProgressBar::setProgressBarEnable(bool enable) {
  _enabled = enable;
  return 0;
}

void SOCKManagerForProgressBar::writeDebugLogMsg(const char* format, ...) {
  if (!_p_debug_log || !format) return;
  va_list args;
  va_start(args, format);
  _p_debug_log->writeMaskedMsg(kPrefix, format, args);
  va_end(args);
}
