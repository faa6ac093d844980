// The sample installation's scripts that run a whole process of the system
// through the scripting object: the highlights, the check-out of the
// contextual menu, the multi-process chains of the PDM side's status window,
// the title block of a drawing, the import and the import spreadsheets.
#include <fstream>
#include <string>
#include <vector>

#include "CATIADocument.h"
#include "CATIAProduct.h"
#include "CATScriptUtilities.h"
#include "CATUnicodeString.h"
#include "RQ3IACAACATScriptFactory.h"
#include "ScriptRun.h"
#include "Scripts.h"
#include "WinPath.h"
#include "oleauto.h"

namespace rq3scripts {

namespace {

// The process log of the command handed to a process method, freed after it.
template <class Call>
HRESULT withLog(ScriptRun& run, short command, Call call) {
  CATBSTR log = bstr(processLog(run, command));
  const HRESULT rc = call(log);
  SysFreeString(log);
  return rc;
}

// The drawing's title block takes the values the PDM side lists in "desc.xml"
// (the lines "name=value" of its block "Title_Block").
HRESULT updateTitleBlock(ScriptRun& run) {
  bool read = false;
  const std::vector<std::string> description = linesOf(run.varEnv("Klix_tmp_dir") + "/desc.xml", read);
  std::vector<CATUnicodeString> names, values, types;
  bool inBlock = false;
  for (const std::string& line : description) {
    if (line == "<Title_Block>" || line == "</Title_Block>") {
      inBlock = line == "<Title_Block>";
      continue;
    }
    const size_t cut = line.find('=');
    if (!inBlock || cut == std::string::npos) continue;
    CATUnicodeString name, value;
    name.BuildFromUTF8(line.substr(0, cut));
    value.BuildFromUTF8(line.substr(cut + 1));
    names.push_back(name);
    values.push_back(value);
    types.push_back("s");
  }
  CATIADocument* drawing = run.activeDocument();
  if (!drawing || names.empty()) {
    run.journal(drawing ? "No title block in the description" : "No drawing to update");
    if (drawing) drawing->Release();
    return E_FAIL;
  }
  const CATLONG count = static_cast<CATLONG>(names.size());
  CATSafeArrayVariant* n = CATScriptUtilities::BuildSafeArrayVariant(names.data(), count);
  CATSafeArrayVariant* v = CATScriptUtilities::BuildSafeArrayVariant(values.data(), count);
  CATSafeArrayVariant* t = CATScriptUtilities::BuildSafeArrayVariant(types.data(), count);
  CATBSTR kind = bstr("CATDrawing");
  const HRESULT rc = n && v && t ? run.factory()->setParameters(drawing, *n, *v, *t, kind) : E_FAIL;
  SysFreeString(kind);
  for (CATSafeArrayVariant* array : {n, v, t})
    if (array) SafeArrayDestroy(array);
  drawing->Release();
  return rc;
}

// A status of a process method: 0 success, anything else a failure.
HRESULT ofStatus(HRESULT rc, double status) { return FAILED(rc) ? rc : status == 0 ? S_OK : E_FAIL; }

void registerJournalled(const char* file, short command, HRESULT (*work)(ScriptRun&)) {
  catmodel::registerScript(file, [command, work](const catmodel::ScriptCall& call, CATVariant&) {
    return journalRun(call, command, work);
  });
}

void registerWithResources(const char* file, short command, HRESULT (*work)(ScriptRun&),
                           SeedPart seedPart = SeedPart::inWindow) {
  catmodel::registerScript(file, [command, work, seedPart](const catmodel::ScriptCall& call, CATVariant&) {
    return resourcesRun(call, command, work, seedPart);
  });
}

}  // namespace

void registerProcessScripts() {
  // What the PDM side's status window lists (documentsOfStatusWindow.xml), selected in CATIA.
  registerJournalled("Mav2HighlightSelected.CATScript", 52, [](ScriptRun& run) {
    return withLog(run, 52,
                   [&](const CATBSTR& log) { return run.factory()->activateHighlightSelected(log); });
  });
  // The item revision the PDM side names in "highlight_v01.txt", selected in CATIA.
  registerJournalled("Mav2HighlightItemRevision.CATScript", 108, [](ScriptRun& run) {
    return withLog(run, 108,
                   [&](const CATBSTR& log) { return run.factory()->activateHighlightItemRevision(log); });
  });
  // What the web client names in "highlight_v01.txt", selected in CATIA.
  registerJournalled("Mav2HighlightInCatia.CATScript", 90, [](ScriptRun& run) {
    return withLog(run, 90, [&](const CATBSTR& log) {
      run.factory()->initLogFile(log);
      return run.factory()->startHighlightFactory();
    });
  });
  // The documents selected in CATIA shown in the PDM side's status window.
  registerWithResources("Mav2HighlightInCor.CATScript", 36,
                        [](ScriptRun& run) { return run.factory()->startStateDetailsFactory(0); });
  // The contextual menu's check-out of the selection.
  registerWithResources("Mav2CheckOutContextualMenu.CATScript", 64,
                        [](ScriptRun& run) { return run.factory()->checkOutCtxFactory(); });
  // The status window's documents checked out, or their parents shown, then their states refreshed.
  registerJournalled("Mav2MultiProcCheckOutSD.CATScript", 51, [](ScriptRun& run) {
    return withLog(run, 51, [&](const CATBSTR& log) {
      return run.factory()->activateMultiProcCheckOutSD(log, statusWindowProcess(run));
    });
  });
  registerJournalled("Mav2MultiProcHighlightParentSD.CATScript", 53, [](ScriptRun& run) {
    return withLog(run, 53, [&](const CATBSTR& log) {
      return run.factory()->activateMultiProcHighlightParentSD(log, statusWindowProcess(run));
    });
  });
  // The drawing's title block from the PDM side's values.
  registerWithResources("Update_TitleBlock.CATScript", 16,
                        [](ScriptRun& run) { return updateTitleBlock(run); });
  // Every document of CATIA's windows described for the PDM side's import
  // spreadsheets; the seed part, read without a window, is not among them.
  registerWithResources(
      "CreateAllSpreadSheets.CATScript", 12,
      [](ScriptRun& run) {
        double status = 1;
        return ofStatus(run.factory()->createAllSpreadSheets(status), status);
      },
      SeedPart::read);
  // The documents of the import folder saved into the PDM.
  registerWithResources("ImportAllAssemblies.CATScript", 9, [](ScriptRun& run) {
    double status = 1;
    const HRESULT rc =
        withLog(run, 9, [&](const CATBSTR& log) { return run.factory()->importAll(log, 1, status); });
    return ofStatus(rc, status);
  });
}

}  // namespace rq3scripts
