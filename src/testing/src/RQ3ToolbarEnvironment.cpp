/*
 * Resets the toolbar environment's static state and prepares an installation that answers as the
 * given switches say. Two switches are set directly as run-time flags; the others are written as
 * variables or as client entries, which take effect once the caller builds the installation.
 */
#include "RQ3ToolbarEnvironment.h"

#include "TLBENVManager.h"

// Works on static members, so no instance is needed; -1 marks an answer as not yet known, distinct
// from no.
struct TLBENVManagerTestPeer {
  static void forget() {
    TLBENVManager::_initialised = false;
    TLBENVManager::_qvhosted_menu = -1;
    TLBENVManager::_assyconfig_menu = -1;
    TLBENVManager::_loader_defined = -1;
    TLBENVManager::_qvhosted_defined = -1;
    TLBENVManager::_edge_enabled = false;
    TLBENVManager::_show_information_visible = false;
    TLBENVManager::_default_env_dir = CATUnicodeString();
    TLBENVManager::_second_env_dir = CATUnicodeString();
    TLBENVManager::_client_env_file = CATUnicodeString();
  }
};

namespace rq3test {

void forgetToolbarEnvironment() { TLBENVManagerTestPeer::forget(); }

std::unique_ptr<Installation> toolbarInstallation(const std::string& root, const ToolbarSwitches& switches) {
  // Must come first, since it also turns off the two flags set next.
  forgetToolbarEnvironment();
  TLBENVManager::setEdgeEnabled(switches.edge);
  TLBENVManager::setShowInformationVisibility(switches.showInformation);
  std::unique_ptr<Installation> install(new Installation(root));
  install->lineVar("Klix_qvhosted_menu", switches.qvMenu ? "TRUE" : "FALSE")
      .lineVar("Klix_assyconfig_menu", switches.assyConfig ? "TRUE" : "FALSE");
  std::string clients;
  if (switches.loader) clients += "<client>\r\nC:\\Klix\\KlixLoader.bat -start\r\nClient_1\r\n";
  if (switches.hosted) clients += "<client>\r\nhttps://qv\r\nClient_0\r\n";
  install->envFile("client_env", clients);
  return install;
}

}  // namespace rq3test
