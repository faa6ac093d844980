#include "RQ3InstallationScripts.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "CATIADocument.h"
#include "CATModelStandIn.h"
#include "CATScriptUtilities.h"
#include "CATUnicodeString.h"
#include "RQ3IACAACATScriptFactory.h"
#include "ScriptRun.h"
#include "WinPath.h"
#include "oleauto.h"

namespace rq3scripts {

namespace {

const short kCommandLoad = 1;
const short kCommandHighlightSelected = 52;
const short kCommandPurge = 56;
const short kCommandFinalLoad = 79;
const CATLONG kNoCompanion = -2;  // the purge and the highlight need no lock

std::vector<std::string> linesOf(const std::string& hostFile, bool& read) {
  std::vector<std::string> lines;
  std::ifstream in(hostFile, std::ios::binary);
  read = static_cast<bool>(in);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The value of each element's "File_Name", in the description's order: the
// documents the PDM side has delivered.
std::vector<std::string> deliveredFiles(const std::vector<std::string>& description) {
  std::vector<std::string> files;
  bool inElement = false;
  for (size_t i = 0; i < description.size(); ++i) {
    const std::string& line = description[i];
    if (line == "<Item_Info>") {
      inElement = true;
    } else if (line == "</Item_Info>") {
      inElement = false;
    } else if (inElement && line == "<File_Name>" && i + 1 < description.size()) {
      const std::string& value = description[++i];
      if (!value.empty() && value != "ERROR") files.push_back(value);
    }
  }
  return files;
}

bool hasFolder(const std::string& path) { return path.find_first_of("/\\") != std::string::npos; }

// The load and the final load: the documents of the description, opened and
// counted among the loaded ones.
HRESULT loadDelivered(const catmodel::ScriptCall& call, short command) {
  ScriptRun run(call.library);
  RQ3IACAACATScriptFactory* factory = run.factory();
  if (!factory) return E_FAIL;
  factory->initCommand();
  // The command first: the final load's configuration takes the companion's lock identifier from
  // "runFromCor".
  factory->procManagerSetCommand(command);
  HRESULT rc = factory->initCAARessources(command);
  const std::string temporary = run.varEnv("Klix_tmp_dir");
  const std::string files = run.varEnv("Klix_files_dir");
  bool read = false;
  const std::vector<std::string> description = linesOf(win::hostPath(temporary + "/desc.xml"), read);
  if (SUCCEEDED(rc) && !read) {
    run.journal("No description of the documents to load in " + temporary);
    rc = E_FAIL;
  }
  for (const std::string& file : SUCCEEDED(rc) ? deliveredFiles(description) : std::vector<std::string>()) {
    const std::string path = hasFolder(file) ? file : files + "/" + file;
    CATIADocument* document = run.open(path);
    if (!document) {
      run.journal("Cannot open the document " + path);
      rc = E_FAIL;
      continue;
    }
    factory->addLoadedDocument(document);
    document->Release();
    run.journal("Document " + path + " loaded");
  }
  // A failed load leaves its frame to the command's clean-up, which tells the
  // PDM side through its progress window.
  if (FAILED(rc)) return rc;
  CATBSTR end = bstr("CLOSE");
  factory->closeProgressBar(end);
  SysFreeString(end);
  factory->releaseCAARessources();
  factory->releaseCommand();
  return S_OK;
}

bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::string p = path.generic_string();
  const std::string f = folder.generic_string() + "/";
  return p.compare(0, f.size(), f) == 0;
}

// The staging directory emptied of what no open document holds.
HRESULT purgeStagingDirectory(const catmodel::ScriptCall& call) {
  ScriptRun run(call.library);
  RQ3IACAACATScriptFactory* factory = run.factory();
  if (!factory) return E_FAIL;
  factory->initCommand();
  factory->procManagerSetCommand(kCommandPurge);
  factory->JNLOpen(kCommandPurge, kNoCompanion);
  const std::string staging = run.varEnv("Klix_files_dir");
  HRESULT rc = staging.empty() ? E_FAIL : S_OK;
  std::vector<std::filesystem::path> kept;
  for (const std::string& name : run.documentNames()) {
    kept.push_back(std::filesystem::path(win::hostPath(name)).lexically_normal());
    kept.push_back(std::filesystem::path(win::hostPath(name + ".dat")).lexically_normal());
  }
  std::vector<CATUnicodeString> folders;
  std::error_code error;
  const std::filesystem::path root = std::filesystem::path(win::hostPath(staging)).lexically_normal();
  for (std::filesystem::directory_iterator it(root, error), end; SUCCEEDED(rc) && !error && it != end;
       it.increment(error)) {
    const std::filesystem::path entry = it->path().lexically_normal();
    const std::string shown = staging + "/" + entry.filename().string();
    bool holds = false;
    for (const std::filesystem::path& k : kept) holds = holds || k == entry || isInside(k, entry);
    if (holds) continue;
    // A link is taken away itself, never what it points to.
    if (!it->is_symlink(error) && it->is_directory(error)) {
      CATUnicodeString folder;
      folder.BuildFromUTF8(shown);
      folders.push_back(folder);
    } else if (std::filesystem::remove(entry, error)) {
      run.journal("Delete file [" + shown + "]");
    } else {
      run.journal("Cannot delete the file " + shown);
      rc = E_FAIL;
    }
  }
  if (SUCCEEDED(rc) && !folders.empty()) {
    CATSafeArrayVariant* list =
        CATScriptUtilities::BuildSafeArrayVariant(folders.data(), static_cast<CATLONG>(folders.size()));
    CATSafeArrayVariant* none = CATScriptUtilities::BuildSafeArrayVariant(folders.data(), 0);
    const HRESULT deleted =
        list && none ? factory->deleteFolders(*list, static_cast<double>(folders.size()), *none, 0) : E_FAIL;
    if (FAILED(deleted)) rc = deleted;
    if (list) SafeArrayDestroy(list);
    if (none) SafeArrayDestroy(none);
  }
  // A failed run leaves its frame to the command's clean-up.
  if (FAILED(rc)) return rc;
  factory->JNLClose();
  factory->releaseCommand();
  return S_OK;
}

// What the PDM side's status window lists, selected in CATIA.
HRESULT highlightSelected(const catmodel::ScriptCall& call) {
  ScriptRun run(call.library);
  RQ3IACAACATScriptFactory* factory = run.factory();
  if (!factory) return E_FAIL;
  factory->initCommand();
  factory->procManagerSetCommand(kCommandHighlightSelected);
  factory->JNLOpen(kCommandHighlightSelected, kNoCompanion);
  CATBSTR name = nullptr;
  factory->getProcessLogFileName(kCommandHighlightSelected, name);
  CATBSTR log = bstr(run.varEnv("Klix_tmp_dir") + "/" + text(name));
  const HRESULT rc = factory->activateHighlightSelected(log);
  SysFreeString(log);
  SysFreeString(name);
  // A failed run leaves its frame to the command's clean-up.
  if (FAILED(rc)) return rc;
  factory->JNLClose();
  factory->releaseCommand();
  return rc;
}

}  // namespace

void registerInstallationScripts() {
  catmodel::registerScript("Load.CATScript", [](const catmodel::ScriptCall& call, CATVariant&) {
    return loadDelivered(call, kCommandLoad);
  });
  catmodel::registerScript("Mav2FinalLoad.CATScript", [](const catmodel::ScriptCall& call, CATVariant&) {
    return loadDelivered(call, kCommandFinalLoad);
  });
  catmodel::registerScript(
      "Mav2HighlightSelected.CATScript",
      [](const catmodel::ScriptCall& call, CATVariant&) { return highlightSelected(call); });
  catmodel::registerScript("PurgeStagingDir.CATScript", [](const catmodel::ScriptCall& call, CATVariant&) {
    return purgeStagingDirectory(call);
  });
}

}  // namespace rq3scripts
