// The host application: one per process, made by the host at start
// (CATHostStandIn.h builds it for a test) as an interactive application
// (CATInteractiveApplication.h). It holds the host's command line,
// its application time-outs and its default callback manager. Both run on the
// host's event loop (CATEventLoop.h), on the thread that built the host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

class CATCommand;
class CATCallbackManager;

// A time-out's callback: the client, the delay in milliseconds and the data.
typedef void (*CATApplicationTimeOutCallback)(CATCommand* client, int milliseconds, void* data);

class CATApplication : public CATBaseUnknown {
  CATDeclareClass;

 public:
  // The running application; null when there is none.
  static CATApplication* MainApplication();

  // The command line the host was started with: argument 0 is the program.
  int GetArgumentCount() const { return static_cast<int>(_arguments.size()); }
  // Empty outside 0 .. GetArgumentCount() - 1.
  CATUnicodeString GetArgument(int index) const;

  // Calls back once, from the event loop, when the delay has passed. A negative
  // delay, a null callback or a call from another thread than the loop's adds nothing.
  void AddTimeOut(int milliseconds, CATCommand* client, void* data, CATApplicationTimeOutCallback callback);
  // Drops every pending time-out of that client with that delay.
  void RemoveTimeOut(int milliseconds, CATCommand* client);

  // The application's own callback manager; it lives as long as the application.
  CATCallbackManager* GetDefaultCallbackManager();

  // Redraws the host's windows at once; the host counts the redraws
  // (cathost::displayUpdates).
  void UpdateDisplay();

  ~CATApplication() override;

 protected:
  explicit CATApplication(std::vector<std::string> arguments);

 private:
  friend struct CATHostAccess;

  struct TimeOut {
    uint64_t task;
    int milliseconds;
    CATCommand* client;
    int64_t due;  // loop time
  };

  std::vector<std::string> _arguments;  // UTF-8
  std::vector<TimeOut> _timeOuts;
  CATCallbackManager* _callbacks = nullptr;  // owned
};
