// The relay of a web page's messages to the companion: one TCP connection to
// the companion's local port per message, the text followed by "<EOF>", then
// the connection is closed. Nothing is read back. One per browser view.
#pragma once

#include "WinTypes.h"
#include "winsock2.h"

class SOCKDebugLogFile;

class EdgeViewSocket {
 public:
  explicit EdgeViewSocket(int port);
  ~EdgeViewSocket();
  EdgeViewSocket(const EdgeViewSocket&) = delete;
  EdgeViewSocket& operator=(const EdgeViewSocket&) = delete;

  // Sends the relay line and its end marker on a new connection, then closes
  // it: true when every byte went out.
  bool sendMessage(const char* text);

 private:
  bool initClient();
  bool configureServerConnection();
  bool connectClientToServer();
  void closeClient();
  void writeDebugLogMsg(const char* format, ...) __attribute__((format(printf, 2, 3)));

  WSADATA _wsa_data;
  SOCKET _socket;
  sockaddr_in _server_address;
  bool _connected;
  int _port;
  SOCKDebugLogFile* _p_debug_log;
  // Starts of the socket library not yet released (0 or 1).
  int _library_starts;
};
