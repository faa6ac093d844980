// The host application: one per process, made by the host at start
// (CATHostStandIn.h builds it for a test). It holds the host's command line;
// the host's event loop (time-outs, posted messages, callbacks) belongs to it
// too.
#pragma once

#include <string>
#include <vector>

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

class CATApplication : public CATBaseUnknown {
  CATDeclareClass;

 public:
  // The running application; null when there is none.
  static CATApplication* MainApplication();

  // The command line the host was started with: argument 0 is the program.
  int GetArgumentCount() const { return static_cast<int>(_arguments.size()); }
  // Empty outside 0 .. GetArgumentCount() - 1.
  CATUnicodeString GetArgument(int index) const;

  ~CATApplication() override;

 private:
  friend struct CATHostAccess;
  explicit CATApplication(std::vector<std::string> arguments);

  std::vector<std::string> _arguments;  // UTF-8
};
