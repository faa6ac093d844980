// A client of the stand-in companion for its own tests, through the layer's Winsock.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "winsock2.h"

namespace companiontest {

class Client {
 public:
  explicit Client(int port) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 0), &data);
    _s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    _connected = connect(_s, reinterpret_cast<SOCKADDR*>(&a), sizeof a) == 0;
  }
  ~Client() {
    close();
    WSACleanup();
  }
  bool connected() const { return _connected; }
  bool send(const std::string& text) {
    return ::send(_s, text.data(), static_cast<int>(text.size()), 0) == static_cast<int>(text.size());
  }
  // One receive, as the system's clients do; "<closed>" when the companion closed.
  std::string receive() {
    char buffer[1024];
    int n = recv(_s, buffer, sizeof buffer, 0);
    if (n == 0) return "<closed>";
    if (n < 0) return "<error>";
    return std::string(buffer, static_cast<size_t>(n));
  }
  void close() {
    if (_s != INVALID_SOCKET) closesocket(_s);
    _s = INVALID_SOCKET;
  }

 private:
  SOCKET _s = INVALID_SOCKET;
  bool _connected = false;
};

// Tries to connect for a while: a companion program listens soon after it starts.
inline std::unique_ptr<Client> connectTo(int port) {
  for (int i = 0; i < 500; ++i) {
    auto client = std::make_unique<Client>(port);
    if (client->connected()) return client;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return nullptr;
}

}  // namespace companiontest
