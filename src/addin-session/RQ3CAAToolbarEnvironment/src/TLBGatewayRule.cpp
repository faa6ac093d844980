#include "TLBGatewayRule.h"

#include "CATApplication.h"

namespace {

const char kMacroArgument[] = "-macro";

// The scripts whose runs keep the gateway going at exit, in order.
const char* const kBatchScripts[] = {
    "Export.CATScript",
    "updateSpreadsheetStatus.CATScript",
    "UpdateSeedDocuments.CATScript",
    "Catia_Options.CATScript",
    "BackgroundRoundRobin.CATScript",
    "CreateAllSpreadSheets.CATScript",
    "ImportAllAssemblies.CATScript",
    "Mav2ExportAsReference.CATScript",
};

// The part behind the last "\", else behind the last "/", else all of it.
CATUnicodeString scriptName(const CATUnicodeString& script) {
  int cut = script.SearchSubString("\\", -1, CATUnicodeString::CATSearchModeBackward);
  if (cut < 0) cut = script.SearchSubString("/", -1, CATUnicodeString::CATSearchModeBackward);
  return cut < 0 ? script : script.SubString(cut + 1, script.GetLengthInChar() - cut - 1);
}

}  // namespace

void TLBGatewayRule::getBatchScripts(CATListValCATUnicodeString& scripts) {
  scripts.RemoveAll();
  for (const char* name : kBatchScripts) scripts.Append(name);
}

bool TLBGatewayRule::isDisconnectGateway(const CATListValCATUnicodeString& scripts) {
  CATApplication* application = CATApplication::MainApplication();
  if (!application) return true;
  const int count = application->GetArgumentCount();
  for (int i = 1; i < count; ++i) {
    // The host's comparison: 0 is different, letter case apart.
    if (application->GetArgument(i).Compare(kMacroArgument) == 0) continue;
    if (i + 1 >= count) return false;
    const CATUnicodeString name = scriptName(application->GetArgument(i + 1));
    if (name.Compare("") != 0) return false;
    for (int k = 1; k <= scripts.Size(); ++k)
      if (name == scripts[k]) return false;
    return true;
  }
  return true;
}
