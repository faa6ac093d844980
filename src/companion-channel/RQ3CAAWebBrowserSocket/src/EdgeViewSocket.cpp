#include "EdgeViewSocket.h"

#include <cstdarg>
#include <cstring>
#include <new>
#include <string>

#include "SOCKDebugLogFile.h"
#include "UTILSocket.h"
#include "WinFormat.h"

namespace {

const char kEndMarker[] = "<EOF>";
// "<" of the marker written as a JSON escape: the same JSON to the companion's
// parser, but no longer the end of the message.
const char kEscapedMarker[] = "\\u003cEOF>";

// The relay line with every end marker inside it escaped, so that a page's
// text cannot end its message early and forge the next one. One pass.
std::string escapeEndMarkers(const char* text) {
  const size_t markerLength = std::strlen(kEndMarker);
  std::string line;
  for (const char* rest = text; *rest;) {
    const char* at = std::strstr(rest, kEndMarker);
    if (!at) {
      line.append(rest);
      break;
    }
    line.append(rest, at).append(kEscapedMarker);
    rest = at + markerLength;
  }
  return line;
}

}  // namespace

EdgeViewSocket::EdgeViewSocket(int port)
    : _wsa_data(),
      _socket(INVALID_SOCKET),
      _server_address(),
      _connected(false),
      _port(port),
      _p_debug_log(nullptr),
      _library_starts(0) {
  _p_debug_log = SOCKDebugLogFile::getInstance();
  writeDebugLogMsg("--- Create instance  ---");
}

EdgeViewSocket::~EdgeViewSocket() {
  closeClient();
  writeDebugLogMsg("--- Destroy instance ---");
  if (_p_debug_log) {
    _p_debug_log->Release();
    _p_debug_log = nullptr;
  }
}

bool EdgeViewSocket::initClient() {
  _socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  return _socket != INVALID_SOCKET;
}

bool EdgeViewSocket::configureServerConnection() {
  if (WSAStartup(MAKEWORD(2, 0), &_wsa_data) != 0) return false;
  ++_library_starts;
  return UTILSocket::getAddrInfo("localhost", _port, &_server_address) >= 0;
}

bool EdgeViewSocket::connectClientToServer() {
  if (!configureServerConnection()) return false;
  if (initClient() &&
      connect(_socket, reinterpret_cast<const sockaddr*>(&_server_address), sizeof _server_address) == 0) {
    writeDebugLogMsg("client is connected");
    _connected = true;
    return true;
  }
  writeDebugLogMsg("client can't be connected %d", WSAGetLastError());
  closeClient();
  return false;
}

void EdgeViewSocket::closeClient() {
  if (_socket != INVALID_SOCKET) closesocket(_socket);
  _socket = INVALID_SOCKET;
  // Exactly one release for each start.
  for (; _library_starts > 0; --_library_starts) WSACleanup();
  _connected = false;
  writeDebugLogMsg("client is disconnected");
}

bool EdgeViewSocket::sendMessage(const char* text) {
  bool sent = false;
  if (text) {
    if (!_connected) connectClientToServer();
    if (_connected) {
      const std::string line = escapeEndMarkers(text);
      const size_t textLength = line.size();
      const size_t total = textLength + std::strlen(kEndMarker);
      char* buffer = new (std::nothrow) char[total + 1];
      if (buffer) {
        std::memcpy(buffer, line.data(), textLength);
        std::memcpy(buffer + textLength, kEndMarker, std::strlen(kEndMarker) + 1);
        // The log shows the bytes left at each call: masked once, whole, so that a
        // token cut by a partial send is masked all the same; not at all when
        // no line is written.
        const bool logging = _p_debug_log && _p_debug_log->hasFile();
        const std::string logged = logging ? SOCKDebugLogFile::maskTokens(std::string(buffer, total)) : "";
        size_t start = 0;
        while (start < total) {
          const int left = static_cast<int>(total - start);
          const int result = send(_socket, buffer + start, left, 0);
          if (logging) {
            writeDebugLogMsg("\t send message [%s]", logged.c_str() + start);
            writeDebugLogMsg("\t with length %d returns %d", left, result);
          }
          if (result == SOCKET_ERROR || result <= 0) break;
          if (result >= left) {
            sent = true;
            break;
          }
          start += static_cast<size_t>(result);
        }
        delete[] buffer;
      }
    }
  }
  // One connection per message.
  closeClient();
  return sent;
}

void EdgeViewSocket::writeDebugLogMsg(const char* format, ...) {
  if (!_p_debug_log || !format) return;
  const std::string prefix = "[EdgeViewSocket " + win::pointerText(this) + "] . . . ";
  va_list args;
  va_start(args, format);
  _p_debug_log->writeMaskedMsg(prefix.c_str(), format, args);
  va_end(args);
}
