// The toolbar environment (TLBENVManager) reads the installation once per
// process, as the host does once per session. A test that wants another
// installation read, or the run-time flags back off, makes it forget.
#pragma once

#include <memory>
#include <string>

#include "RQ3Installation.h"

namespace rq3test {

// As at the process start: nothing read, every answer unknown, both flags off.
void forgetToolbarEnvironment();

// What the toolbar and contextual-menu add-ins ask of the environment.
struct ToolbarSwitches {
  bool loader = false;           // "client_env" starts the PDM loader
  bool edge = false;             // the embedded browser can be used (a run-time flag)
  bool qvMenu = false;           // `Klix_qvhosted_menu`
  bool hosted = false;           // "client_env" declares the hosted web client
  bool assyConfig = false;       // `Klix_assyconfig_menu`
  bool showInformation = false;  // the Show Information entry is shown (a run-time flag)
};

// Forgets what was read, sets the two run-time flags and gives an
// installation at root whose files say the rest; the caller adds what else it
// needs and builds it (its variables hold while it lives).
std::unique_ptr<Installation> toolbarInstallation(const std::string& root, const ToolbarSwitches& switches);

}  // namespace rq3test
