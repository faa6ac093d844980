/*
 * Keeps one counted manager for the process, which remembers the window handle of the inbound
 * field and appends it to a handler file under the user's profile. Holders pair createInstance
 * with destroyInstance, while getInstance takes no reference. writeHandle writes whatever
 * setWindowHandle stored last, so the handle has to be set first.
 */
#include "PITManager.h"

#include <cstdint>
#include <cstdio>

#include "APIApplicationFrame.h"
#include "CATApplicationFrame.h"
#include "CATDlgWindow.h"
#include "CATLib.h"
#include "UTILFile.h"
#include "WinCRT.h"
#include "WinError.h"

PITManager* PITManager::_p_instance = nullptr;
int PITManager::_count = 0;

PITManager::PITManager() : _window_handle(nullptr) {}

PITManager::~PITManager() {}

PITManager* PITManager::createInstance() {
  if (!_p_instance) _p_instance = new PITManager();
  ++_count;
  return _p_instance;
}

void PITManager::destroyInstance() {
  // Without an instance the count stays untouched; a stray call would otherwise push it below zero
  // and upset the next holder's reference.
  if (!_p_instance) return;
  if (--_count > 0) return;
  delete _p_instance;
  _p_instance = nullptr;
  _count = 0;
}

PITManager* PITManager::getInstance() { return _p_instance; }

HRESULT PITManager::setWindowHandle(HWND handle) {
  _window_handle = handle;
  return S_OK;
}

HWND PITManager::getWindowHandle() { return _window_handle; }

namespace {

const char kHandlerFile[] = "catia_handlers.txt";
const char kUserFolder[] = ".Klix";

// A handle as the companion reads it: its low 32 bits as a signed number.
long handleText(HWND handle) {
  // The upper half of a 64-bit handle is cut off before the sign is applied: 0x80000001 is written
  // as -2147483647.
  return static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle))));
}

// The folder exists afterwards: made now, or there already.
bool folderThere(const CATUnicodeString& folder) {
  // Creation also fails for a folder that exists, so a failure is settled by looking at what
  // stands there; a plain file of that name gives false.
  if (CATLibSucceeded(CATCreateDirectory(folder.CastToCharPtr()))) return true;
  CATFileInfo info;
  return CATLibSucceeded(CATGetFileInfo(folder.CastToCharPtr(), &info)) &&
         (info.mode & CATFileModeDirectory) != 0;
}

}  // namespace

void PITManager::writeHandle() {
  // Stays null without a frame or main window; the line is still written, with application=0.
  HWND application = nullptr;
  if (CATApplicationFrame* frame = CATApplicationFrame::GetFrame())
    if (CATDlgWindow* main = frame->GetMainWindow()) application = main->GetWindowHandle();

  CATUnicodeString profile, installation;
  if (!CATLibSucceeded(CATGetEnvValue("USERPROFILE", profile)) || profile.IsNull()) return;
  if (!CATLibSucceeded(CATGetEnvValue("KLIXV5_DIR", installation)) || installation.IsNull()) return;

  // Has to run while the text is still a path, before the replacements below: "D:/Apps/Klix" ends
  // as "D-_Apps_Klix".
  UTILFile::getLongPath(installation);
  // A folder name: no drive colon and no separators ("/" is one too).
  installation.ReplaceAll(":", "-");
  installation.ReplaceAll("\\", "_");
  installation.ReplaceAll("/", "_");

  const CATUnicodeString user = profile + "\\" + kUserFolder;
  const CATUnicodeString folder = user + "\\" + installation;
  // An existing folder is no failure: the file is appended to at every session.
  if (!folderThere(user) || !folderThere(folder)) return;

  const CATUnicodeString path = folder + "\\" + kHandlerFile;
  FILE* file = win_fopen(path.CastToCharPtr(), "a");
  if (!file) return;
  CATUnicodeString release;
  APIApplicationFrame::getCATIARelease(release);
  std::fprintf(file, "application=%ld pit=%ld release=%s\n", handleText(application),
               handleText(_window_handle), release.CastToCharPtr());
  std::fclose(file);
}
