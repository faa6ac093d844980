/*
 * Empties the staging directory through the scripting object, registers the script bodies with the
 * host's engine, and offers helpers that read a text file's lines, build the path of a process's
 * log and find the status window's process number. The purge first notes the open documents and
 * their side files, then walks the top level of the directory. It removes loose files itself as it
 * goes, but collects folders and hands them to deleteFolders in one call at the end. Command and
 * journal are opened before the walk and closed in reverse order, on success only.
 */
#include "RQ3InstallationScripts.h"

#include <cstdlib>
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
#include "Scripts.h"
#include "WinPath.h"
#include "oleauto.h"

namespace rq3scripts {

namespace {

// The process manager and the journal are both given this number, so that they agree on the
// command being run.
const short kCommandPurge = 56;
const CATLONG kNoCompanion = -2;  // the purge needs no lock

// Compares text, with a slash added to the folder: "/files/part1/a.CATPart" is inside
// "/files/part1", while "/files/part10/a.CATPart" is not. A folder is not inside itself, which is
// why the caller also tests for equality. Both paths must be normalised the same way, and the
// folder must not end in a slash.
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::string p = path.generic_string();
  const std::string f = folder.generic_string() + "/";
  return p.compare(0, f.size(), f) == 0;
}

// The staging directory emptied of what no open document holds.
HRESULT purgeStagingDirectory(const catmodel::ScriptCall& call) {
  ScriptRun run(call.library);
  RQ3IACAACATScriptFactory* factory = run.factory();
  // No command or journal has been opened yet, so there is nothing to leave for the clean-up.
  if (!factory) return E_FAIL;
  factory->initCommand();
  factory->procManagerSetCommand(kCommandPurge);
  factory->JNLOpen(kCommandPurge, kNoCompanion);
  const std::string staging = run.varEnv("Klix_files_dir");
  // Without a staging directory the run is failed from the start: the walk's condition then stops
  // it before its first entry, and nothing is deleted.
  HRESULT rc = staging.empty() ? E_FAIL : S_OK;
  std::vector<std::filesystem::path> kept;
  for (const std::string& name : run.documentNames()) {
    kept.push_back(std::filesystem::path(win::hostPath(name)).lexically_normal());
    // The side file's name is the full document name with ".dat" added, as in "a.CATPart.dat". It
    // is noted whether or not it exists, since an entry that never turns up does no harm.
    kept.push_back(std::filesystem::path(win::hostPath(name + ".dat")).lexically_normal());
  }
  std::vector<CATUnicodeString> folders;
  // The overloads that take an error code report a file system failure here instead of throwing
  // out of the script body.
  std::error_code error;
  // Normalised like the kept paths, because the two are compared as they are written.
  const std::filesystem::path root = std::filesystem::path(win::hostPath(staging)).lexically_normal();
  for (std::filesystem::directory_iterator it(root, error), end; SUCCEEDED(rc) && !error && it != end;
       it.increment(error)) {
    const std::filesystem::path entry = it->path().lexically_normal();
    // The path as the system writes it, not the host's form; the journal and deleteFolders are
    // given this one.
    const std::string shown = staging + "/" + entry.filename().string();
    bool holds = false;
    // An entry stays if it is a kept file or a folder with one at any depth below it. With
    // "asm/sub/p.CATPart" open, the whole of "asm" stays, including files in it that no document
    // holds.
    for (const std::filesystem::path& k : kept) holds = holds || k == entry || isInside(k, entry);
    if (holds) continue;
    // A link is taken away itself, never what it points to.
    if (!it->is_symlink(error) && it->is_directory(error)) {
      CATUnicodeString folder;
      folder.BuildFromUTF8(shown);
      // Only noted here; the folder is deleted after the walk, and only if the walk succeeded.
      folders.push_back(folder);
    } else if (std::filesystem::remove(entry, error)) {
      run.journal("Delete file [" + shown + "]");
    } else {
      run.journal("Cannot delete the file " + shown);
      // Ends the walk at its next test and also skips the folders. Files already removed stay
      // removed.
      rc = E_FAIL;
    }
  }
  if (SUCCEEDED(rc) && !folders.empty()) {
    CATSafeArrayVariant* list =
        CATScriptUtilities::BuildSafeArrayVariant(folders.data(), static_cast<CATLONG>(folders.size()));
    // deleteFolders takes the folders to keep by reference, so an empty array is needed even
    // though there are none to name: folders in use were already left out during the walk.
    CATSafeArrayVariant* none = CATScriptUtilities::BuildSafeArrayVariant(folders.data(), 0);
    // Either array may have failed to build, which counts as a failed deletion. The counts go as
    // double, as the interface declares them.
    const HRESULT deleted =
        list && none ? factory->deleteFolders(*list, static_cast<double>(folders.size()), *none, 0) : E_FAIL;
    if (FAILED(deleted)) rc = deleted;
    // Both arrays belong to this function and are released before the failure return below,
    // whatever deleteFolders answered.
    if (list) SafeArrayDestroy(list);
    if (none) SafeArrayDestroy(none);
  }
  // A failed run leaves its frame to the command's clean-up.
  if (FAILED(rc)) return rc;
  // The journal was opened inside the command, so it is closed first.
  factory->JNLClose();
  factory->releaseCommand();
  return S_OK;
}

}  // namespace

// Sets read to whether the file could be opened, which tells an empty file from an unreadable one:
// both give no lines. A last line without a line end still counts, and a final line end adds no
// empty line.
std::vector<std::string> linesOf(const std::string& path, bool& read) {
  std::vector<std::string> lines;
  std::ifstream in(win::hostPath(path), std::ios::binary);
  // Taken before the loop, because reading to the end leaves the stream in a failed state.
  read = static_cast<bool>(in);
  for (std::string line; std::getline(in, line);) {
    // Binary mode keeps the carriage return of Windows line ends, so "12\r\n" would otherwise give
    // "12\r".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Asks the scripting object for the bare file name and places it in the temporary directory. The
// run must already have its factory, which is not checked here.
std::string processLog(ScriptRun& run, short command) {
  CATBSTR name = nullptr;
  run.factory()->getProcessLogFileName(command, name);
  const std::string log = run.varEnv("Klix_tmp_dir") + "/" + text(name);
  // The string is the caller's to free, and only after its text has gone into the path.
  SysFreeString(name);
  return log;
}

// Reads the process number from the first line of "runFromCor": a first line of "4242" gives 4242.
// The answer is 0 if the file cannot be opened, is empty or does not begin with a number, so
// callers cannot tell these cases apart.
CATLONG statusWindowProcess(ScriptRun& run) {
  bool read = false;
  const std::vector<std::string> lines = linesOf(run.varEnv("Klix_tmp_dir") + "/runFromCor", read);
  return read && !lines.empty() ? static_cast<CATLONG>(std::atol(lines.front().c_str())) : 0;
}

void registerInstallationScripts() {
  registerLoadScripts();
  registerProcessScripts();
  // The body returns its outcome as the HRESULT and leaves the script's result variant untouched.
  // The lambda captures nothing, so it can be kept by the engine without depending on any object
  // here.
  catmodel::registerScript("PurgeStagingDir.CATScript", [](const catmodel::ScriptCall& call, CATVariant&) {
    return purgeStagingDirectory(call);
  });
}

}  // namespace rq3scripts
