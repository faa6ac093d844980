#include "RQ3ToolbarEnvironment.h"

#include "TLBENVManager.h"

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

}  // namespace rq3test
