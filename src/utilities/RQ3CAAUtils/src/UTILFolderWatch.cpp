/*
 * Polls one folder, subfolders left out, for file names created, renamed or deleted. A null handle
 * means no watch.
 */
#include "UTILFolderWatch.h"

#include "WinBase.h"
#include "WinError.h"

UTILFolderWatch::~UTILFolderWatch() { stop(); }

bool UTILFolderWatch::watch(const CATUnicodeString& folder) {
  stop();
  if (folder.IsNull()) return false;
  HANDLE handle =
      FindFirstChangeNotificationW(folder.GetText16().c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
  if (handle == INVALID_HANDLE_VALUE) return false;
  _handle = handle;
  _folder = folder;
  return true;
}

void UTILFolderWatch::stop() {
  if (_handle) FindCloseChangeNotification(_handle);
  _handle = nullptr;
  _folder = CATUnicodeString();
}

bool UTILFolderWatch::changedSinceAsked() {
  // Without a watch the answer is yes, so the caller looks for itself; the same holds after a
  // failed wait or re-arming, until watch() succeeds again.
  if (!_handle) return true;
  const DWORD state = WaitForSingleObject(_handle, 0);
  if (state == static_cast<DWORD>(WAIT_TIMEOUT)) return false;
  // Armed again before the caller looks, so that what comes after its look is told next time.
  if (state != WAIT_OBJECT_0 || !FindNextChangeNotification(_handle)) stop();
  return true;
}
