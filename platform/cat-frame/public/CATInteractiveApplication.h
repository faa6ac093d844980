// The host's interactive application: the running application as the user
// sees it (CATApplication.h, MainApplication is one). It tells when it comes to
// the front (the user clicks one of its windows) and when another program does:
// APPLICATION_ACTIVATED and APPLICATION_DEACTIVATED, dispatched on the
// application's default callback manager with the application as publisher and
// no notification (cathost::userActivatesApplication, userActivatesOtherWindow).
#pragma once

#include "CATApplication.h"
#include "CATCallbackManager.h"

class CATInteractiveApplication : public CATApplication {
  CATDeclareClass;

 public:
  static CATCallbackEvent APPLICATION_ACTIVATED();
  static CATCallbackEvent APPLICATION_DEACTIVATED();

  ~CATInteractiveApplication() override;

 private:
  friend struct CATHostAccess;
  explicit CATInteractiveApplication(std::vector<std::string> arguments);
};
