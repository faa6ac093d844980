// The world of the commands whose activation only posts their installation
// script (RQ3CAACmdBaseCommandCATScript::postScript: the load and final load,
// the purge, the CATIA options): a CommandTest whose installation has the
// message of an undefined variable (11158), with the host's clock run by hand.
#pragma once

#include <string>

#include "RQ3CommandTest.h"
#include "WinTypes.h"

namespace catmodel {
struct ScriptCall;
}

namespace rq3test {

class PostedScriptTest : public CommandTest {
 protected:
  void prepareInstallation(Installation& installation) override;
  void SetUp() override;

  // Starts the header and lets its script run: nothing runs inside the
  // activation, one time-out of 1 ms is pending, and after it the script file
  // of the installation's folder runs once ("CATMain", no arguments) with the
  // screen locked, unlocked after it whatever the script answers. The host's
  // record of the run in `run`.
  void runPostedScript(const std::string& header, const std::string& folder, const std::string& file,
                       HRESULT answer, catmodel::ScriptCall& run);
  // Without the installation directory the header runs nothing, locks nothing
  // and tells the user which variable is missing.
  void expectNothingRunsWithoutInstallationDirectory(const std::string& header);
};

}  // namespace rq3test
