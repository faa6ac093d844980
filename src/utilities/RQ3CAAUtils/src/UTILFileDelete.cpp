// UTILFile::deleteDirectoryAndContents and UTILFile::getFileIdentity: what a
// name reaches, held by a handle. The deletion walks the tree by handle, as
// the trusted recursive deletions do: every entry is opened in the folder
// already opened, a link opened itself, and deleted through that handle, so
// that no name checked earlier is looked up again.
#include <string>
#include <vector>

#include "UTILFile.h"
#include "UTILTrace.h"
#include "WinBase.h"
#include "winternl.h"

using utiltrace::trace;

namespace {

const char* const kDeleteContext = "UTILFile::deleteDirectoryAndContents";
const DWORD kWalkAccess = DELETE | FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A handle closed with its scope.
class Held {
 public:
  explicit Held(HANDLE handle) : _handle(handle) {}
  ~Held() {
    if (valid()) CloseHandle(_handle);
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  bool valid() const { return _handle != INVALID_HANDLE_VALUE && _handle != nullptr; }
  HANDLE get() const { return _handle; }

 private:
  HANDLE _handle;
};

UTILFile::Identity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  UTILFile::Identity identity;
  identity.volume = info.dwVolumeSerialNumber;
  identity.index = (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return identity;
}

bool isKept(const BY_HANDLE_FILE_INFORMATION& info, const std::vector<UTILFile::Identity>& kept) {
  const UTILFile::Identity identity = identityOf(info);
  for (const UTILFile::Identity& one : kept)
    if (one == identity) return true;
  return false;
}

bool isLink(const BY_HANDLE_FILE_INFORMATION& info) {
  return (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool isFolder(const BY_HANDLE_FILE_INFORMATION& info) {
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool deleteOpened(HANDLE entry) {
  FILE_DISPOSITION_INFO disposition{TRUE};
  return SetFileInformationByHandle(entry, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

std::string text8(const std::u16string& name) {
  CATUnicodeString text;
  text.SetText16(name);
  return text.CastToCharPtr();
}

// The names of the entries of the folder the handle holds, "." and ".." left out.
bool namesIn(HANDLE folder, std::vector<std::u16string>& names) {
  alignas(8) BYTE buffer[16384];
  for (FILE_INFO_BY_HANDLE_CLASS what = FileFullDirectoryRestartInfo;; what = FileFullDirectoryInfo) {
    if (!GetFileInformationByHandleEx(folder, what, buffer, sizeof buffer))
      return GetLastError() == ERROR_NO_MORE_FILES;
    for (size_t at = 0;;) {
      const auto* entry = reinterpret_cast<const FILE_FULL_DIR_INFO*>(buffer + at);
      std::u16string name(entry->FileName, entry->FileNameLength / sizeof(WCHAR));
      if (name != u"." && name != u"..") names.push_back(std::move(name));
      if (!entry->NextEntryOffset) break;
      at += entry->NextEntryOffset;
    }
  }
}

// The entry of that name in the folder the handle holds, a link opened itself.
HANDLE openIn(HANDLE folder, const std::u16string& name) {
  UNICODE_STRING text;
  text.Length = text.MaximumLength = static_cast<USHORT>(name.size() * sizeof(WCHAR));
  text.Buffer = const_cast<WCHAR*>(name.data());
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &text, 0, folder, nullptr);
  IO_STATUS_BLOCK status;
  HANDLE entry = INVALID_HANDLE_VALUE;
  const NTSTATUS opened =
      NtOpenFile(&entry, kWalkAccess, &attributes, &status, kShareAll,
                 FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT | FILE_SYNCHRONOUS_IO_NONALERT);
  if (NT_SUCCESS(opened)) return entry;
  SetLastError(RtlNtStatusToDosError(opened));
  return INVALID_HANDLE_VALUE;
}

// Deletes what the folder the handle holds holds, then the folder; false
// when anything stays (the rest is still deleted).
bool deleteTree(HANDLE folder, const std::string& shown, const std::vector<UTILFile::Identity>& kept) {
  std::vector<std::u16string> names;
  if (!namesIn(folder, names)) {
    trace(kDeleteContext, "ERROR : Directory %s cannot be opened.\n", shown.c_str());
    return false;
  }
  bool failed = false;
  for (const std::u16string& name : names) {
    const std::string path = shown + "\\" + text8(name);
    Held entry(openIn(folder, name));
    BY_HANDLE_FILE_INFORMATION info;
    if (!entry.valid() || !GetFileInformationByHandle(entry.get(), &info)) {
      trace(kDeleteContext, "ERROR : %s cannot be opened.\n", path.c_str());
      failed = true;
    } else if (isKept(info, kept)) {
      trace(kDeleteContext, "ERROR : %s is kept.\n", path.c_str());
      failed = true;
    } else if (isFolder(info) && !isLink(info)) {
      if (!deleteTree(entry.get(), path, kept)) failed = true;
    } else if (!deleteOpened(entry.get())) {
      // A link goes itself, never what it points to.
      failed = true;
    }
  }
  return !failed && deleteOpened(folder);
}

}  // namespace

HRESULT UTILFile::getFileIdentity(const CATUnicodeString& path, Identity& identity, bool followLastLink) {
  identity = Identity();
  CATUnicodeString resolved;
  if (FAILED(getResolvedPath(path, resolved, followLastLink))) return E_FAIL;
  Held entry(CreateFileW(resolved.GetText16().c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | (followLastLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT),
                         nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!entry.valid() || !GetFileInformationByHandle(entry.get(), &info)) return E_FAIL;
  identity = identityOf(info);
  return S_OK;
}

HRESULT UTILFile::deleteDirectoryAndContents(const CATUnicodeString& dir, const std::vector<Identity>& kept) {
  // The folder the file system reaches by the name: a link on the way is
  // followed here once; from then on the walk holds what it opened.
  CATUnicodeString resolved;
  if (FAILED(getResolvedPath(dir, resolved))) {
    trace(kDeleteContext, "ERROR : Directory %s cannot be opened.\n", dir.CastToCharPtr());
    return E_FAIL;
  }
  Held top(CreateFileW(resolved.GetText16().c_str(), kWalkAccess, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!top.valid() || !GetFileInformationByHandle(top.get(), &info) || !isFolder(info)) {
    trace(kDeleteContext, "ERROR : Directory %s cannot be opened.\n", dir.CastToCharPtr());
    return E_FAIL;
  }
  // Checked on what was opened: a second name of a kept folder is that folder.
  if (isKept(info, kept)) {
    trace(kDeleteContext, "ERROR : Directory %s is kept.\n", dir.CastToCharPtr());
    return E_ACCESSDENIED;
  }
  // A link named as the folder: it goes, what it points to is not the caller's to delete.
  if (isLink(info)) return deleteOpened(top.get()) ? S_OK : E_FAIL;
  return deleteTree(top.get(), resolved.CastToCharPtr(), kept) ? S_OK : E_FAIL;
}
