// What the sample installation's scripts share: the two frames a script opens
// around its work, and their registration by family.
#pragma once

#include <string>
#include <vector>

#include "CATModelStandIn.h"
#include "RQ3IACAACATScriptFactory.h"
#include "ScriptRun.h"
#include "oleauto.h"

namespace rq3scripts {

// The lines of a file (a path as the system writes it), without their CR; `read` false when it cannot be
// read.
std::vector<std::string> linesOf(const std::string& path, bool& read);

// The scripting object of a run, its command begun: the user's own window back
// in front, the command's identifier set. The command comes first: the final
// loads' configuration takes the companion's lock identifier from "runFromCor".
// Null without the object.
inline RQ3IACAACATScriptFactory* begun(ScriptRun& run, short command) {
  RQ3IACAACATScriptFactory* factory = run.factory();
  if (!factory) return nullptr;
  run.backToUser();
  factory->initCommand();
  factory->procManagerSetCommand(command);
  return factory;
}

// A script that works with the companion: the command's frame opened under its
// identifier (the configuration loaded, the journal and the progress window
// opened), the work done, and the frame closed when the work succeeded. A
// failed run leaves its frame to the command's clean-up, which tells the PDM
// side through its progress window.
template <class Work>
HRESULT resourcesRun(const catmodel::ScriptCall& call, short command, Work work,
                     SeedPart seedPart = SeedPart::inWindow) {
  ScriptRun run(call.library, seedPart);
  RQ3IACAACATScriptFactory* factory = begun(run, command);
  if (!factory) return E_FAIL;
  HRESULT rc = factory->initCAARessources(command);
  if (SUCCEEDED(rc)) rc = work(run);
  if (FAILED(rc)) return rc;
  CATBSTR end = bstr("CLOSE");
  factory->closeProgressBar(end);
  SysFreeString(end);
  factory->releaseCAARessources();
  factory->releaseCommand();
  return S_OK;
}

// A script that needs no lock of its own: the command's identifier set and its
// journal opened without the companion, the work done, the journal closed.
// A failed run leaves its frame to the command's clean-up.
template <class Work>
HRESULT journalRun(const catmodel::ScriptCall& call, short command, Work work) {
  const CATLONG kNoCompanion = -2;
  ScriptRun run(call.library);
  RQ3IACAACATScriptFactory* factory = begun(run, command);
  if (!factory) return E_FAIL;
  factory->JNLOpen(command, kNoCompanion);
  const HRESULT rc = work(run);
  if (FAILED(rc)) return rc;
  factory->JNLClose();
  factory->releaseCommand();
  return rc;
}

// The identifier of the PDM side's process that waits for the answer (its
// status window): the first line of "runFromCor", which it wrote before it
// started the header; 0 without one.
CATLONG statusWindowProcess(ScriptRun& run);

// The process log of the command in the temporary folder, as the scripting object names it.
std::string processLog(ScriptRun& run, short command);

void registerLoadScripts();
void registerProcessScripts();

}  // namespace rq3scripts
