// What an opened entry is, its listing, its deletion, and the open of an entry
// relative to an opened folder: the calls of a walk that holds on to what it
// opened instead of naming it again.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>

#include "WinBase.h"
#include "WinCodePage.h"
#include "WinFileHook.h"
#include "WinFileObject.h"
#include "winternl.h"

using win::File;

namespace {

std::mutex& hookLock() {
  static std::mutex m;
  return m;
}
win::files::OpenHook& hook() {
  static auto* h = new win::files::OpenHook;
  return *h;
}
// Lets openHookSet answer without the lock, so opens cost little while no hook is set.
std::atomic<bool> hookSet{false};
// Set while this thread runs the hook, so that files the hook opens do not call it again. Other
// threads are not affected.
thread_local bool inHook = false;

// The device as the kernel keeps it, in 32 bits: 12 of major, 20 of minor.
DWORD volumeOf(dev_t device) {
  const unsigned int major = ::major(device), minor = ::minor(device);
  // The low 8 bits of the minor number stay at the bottom, the major number follows, and the rest
  // of the minor number goes on top: major 8 and minor 0x123 give 0x100823.
  return static_cast<DWORD>((minor & 0xFFu) | (major << 8) | ((minor & ~0xFFu) << 12));
}

// What a link leads to, told through the folder it is in.
bool targetOf(const File& file, struct stat& target) {
  if (file.folder() >= 0) return ::fstatat(file.folder(), file.name.c_str(), &target, 0) == 0;
  const std::string self = "/proc/self/fd/" + std::to_string(file.fd);
  return ::stat(self.c_str(), &target) == 0;
}

// Gives an empty string when the link cannot be read.
std::string finalPathOf(int fd) {
  std::string target(4096, '\0');
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), &target[0], target.size());
  target.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return target;
}

// The folder's entries with their attributes, read from the handle.
DWORD readListing(File& file) {
  file.entries.clear();
  file.next = 0;
  // Opening "." anew gives a descriptor that can be read even when the handle's own is O_PATH,
  // with a reading position of its own.
  const int fd = ::openat(file.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // ENOTDIR means that the handle is not on a folder, which has an error of its own here.
  if (fd < 0) return errno == ENOTDIR ? ERROR_DIRECTORY : win::errorFromErrno(errno);
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return win::errorFromErrno(errno);
  }
  // The whole folder is read in one go, "." and ".." included where readdir gives them;
  // fillListing then hands it out in portions.
  while (struct dirent* e = ::readdir(dir)) {
    File::Entry entry;
    entry.name = win::utf8ToUtf16(e->d_name);
    struct stat own, target;
    // An entry deleted since readdir named it stays in the list, with the other fields as Entry
    // initialises them.
    if (::fstatat(::dirfd(dir), e->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0) {
      const bool link = S_ISLNK(own.st_mode);
      // The target is asked for only when the entry is a link; one that leads nowhere passes null.
      entry.attributes = win::attributesOf(
          own, link && ::fstatat(::dirfd(dir), e->d_name, &target, 0) == 0 ? &target : nullptr);
      entry.size = S_ISREG(own.st_mode) ? static_cast<long long>(own.st_size) : 0;
      entry.created = win::fileTimeOf(own.st_ctim);
      entry.accessed = win::fileTimeOf(own.st_atim);
      entry.written = win::fileTimeOf(own.st_mtim);
    }
    file.entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  // Set only after a complete reading, so a first reading that fails is tried again by the next
  // call.
  file.listed = true;
  return ERROR_SUCCESS;
}

LONGLONG quad(const FILETIME& time) {
  return static_cast<LONGLONG>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                               time.dwLowDateTime);
}

// The next entries that fit the buffer; false with the error when none does.
BOOL fillListing(File& file, BYTE* buffer, DWORD size) {
  const size_t header = offsetof(FILE_FULL_DIR_INFO, FileName);
  size_t used = 0;
  FILE_FULL_DIR_INFO* previous = nullptr;
  while (file.next < file.entries.size()) {
    const File::Entry& entry = file.entries[file.next];
    // Each record starts at a multiple of 8, as its 64-bit fields need: after 75 used bytes the
    // next one begins at 80.
    const size_t at = (used + 7) & ~size_t{7};
    const size_t length = header + entry.name.size() * sizeof(WCHAR);
    // Tested before anything is written. The entry that does not fit stays next in line for the
    // following call.
    if (at + length > size) break;
    auto* info = reinterpret_cast<FILE_FULL_DIR_INFO*>(buffer + at);
    // This also zeroes NextEntryOffset, which marks the record as the last one until another
    // follows it.
    std::memset(info, 0, header);
    info->FileIndex = 0;
    info->CreationTime.QuadPart = quad(entry.created);
    info->LastAccessTime.QuadPart = quad(entry.accessed);
    info->LastWriteTime.QuadPart = quad(entry.written);
    info->ChangeTime.QuadPart = quad(entry.created);
    info->EndOfFile.QuadPart = entry.size;
    info->AllocationSize.QuadPart = entry.size;
    info->FileAttributes = entry.attributes;
    // Counted in bytes. The name gets no terminating zero, so a reader has to go by this length.
    info->FileNameLength = static_cast<ULONG>(entry.name.size() * sizeof(WCHAR));
    std::memcpy(reinterpret_cast<BYTE*>(info) + header, entry.name.data(), entry.name.size() * sizeof(WCHAR));
    // The distance between the two starts, padding included, is known only once the next record
    // has its place.
    if (previous)
      previous->NextEntryOffset =
          static_cast<ULONG>(reinterpret_cast<BYTE*>(info) - reinterpret_cast<BYTE*>(previous));
    previous = info;
    used = at + length;
    ++file.next;
  }
  // One record is enough for success. Without any, the error tells a buffer too small for the next
  // entry from the end of the list.
  if (previous) return TRUE;
  SetLastError(file.next < file.entries.size() ? ERROR_MORE_DATA : ERROR_NO_MORE_FILES);
  return FALSE;
}

NTSTATUS statusOfErrno(int error) {
  switch (error) {
    case ENOENT:
      return STATUS_OBJECT_NAME_NOT_FOUND;
    case ENOTDIR:
      return STATUS_OBJECT_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
      return STATUS_ACCESS_DENIED;
    case EBADF:
      return STATUS_INVALID_HANDLE;
    case ENAMETOOLONG:
      return STATUS_OBJECT_NAME_INVALID;
    default:
      return STATUS_UNSUCCESSFUL;
  }
}

// Every return of NtOpenFile passes through here, so the status block, when given, agrees with the
// returned status.
NTSTATUS finish(IO_STATUS_BLOCK* io, NTSTATUS status) {
  if (io) {
    io->Status = status;
    io->Information = NT_SUCCESS(status) ? 1 /* FILE_OPENED */ : 0;
  }
  return status;
}

}  // namespace

void win::files::setOpenHook(OpenHook h) {
  std::lock_guard<std::mutex> lock(hookLock());
  // Flag and hook change under the same lock. An empty function switches the hook off; a call
  // already under way finishes with its own copy.
  hookSet = static_cast<bool>(h);
  hook() = std::move(h);
}

bool win::openHookSet() { return hookSet && !inHook; }

void win::beforeOpen(const std::string& hostPath, DWORD access) {
  if (!openHookSet()) return;
  files::OpenHook run;
  {
    // Only the copying is done under the lock, so a slow hook does not hold up other threads and
    // may call setOpenHook itself.
    std::lock_guard<std::mutex> lock(hookLock());
    run = hook();
  }
  // The hook may have been removed between the test of the flag and the copy.
  if (!run) return;
  // The destructor clears the flag even when the hook leaves by an exception; otherwise this
  // thread would skip the hook from then on.
  struct Running {
    Running() { inHook = true; }
    ~Running() { inHook = false; }
  } running;
  run(hostPath, access);
}

// A link is reported as a reparse point, and as a folder too when its target is one, so target
// matters for links only. Read-only follows from the owner's write bit, not from what the caller
// may actually do.
DWORD win::attributesOf(const struct stat& own, const struct stat* target) {
  if (S_ISLNK(own.st_mode))
    return FILE_ATTRIBUTE_REPARSE_POINT | (target && S_ISDIR(target->st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0);
  if (S_ISDIR(own.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  return (own.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

BOOL GetFileInformationByHandle(HANDLE handle, BY_HANDLE_FILE_INFORMATION* information) {
  auto file = win::findHandleOf<File>(handle);
  if (!file || !information) {
    SetLastError(file ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  struct stat st, target;
  // Asked through the descriptor, so the answer concerns the entry that was opened even if its
  // name now belongs to another.
  if (::fstat(file->fd, &st) != 0) {
    SetLastError(win::errorFromErrno(errno));
    return FALSE;
  }
  const bool link = S_ISLNK(st.st_mode);
  *information = BY_HANDLE_FILE_INFORMATION{};
  information->dwFileAttributes = win::attributesOf(st, link && targetOf(*file, target) ? &target : nullptr);
  information->ftCreationTime = win::fileTimeOf(st.st_ctim);
  information->ftLastAccessTime = win::fileTimeOf(st.st_atim);
  information->ftLastWriteTime = win::fileTimeOf(st.st_mtim);
  // Together with the file index below this identifies the entry: two handles with equal values
  // are on the same one.
  information->dwVolumeSerialNumber = volumeOf(st.st_dev);
  const unsigned long long size = S_ISREG(st.st_mode) ? static_cast<unsigned long long>(st.st_size) : 0;
  information->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  information->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  information->nNumberOfLinks = static_cast<DWORD>(st.st_nlink);
  const unsigned long long index = static_cast<unsigned long long>(st.st_ino);
  information->nFileIndexHigh = static_cast<DWORD>(index >> 32);
  information->nFileIndexLow = static_cast<DWORD>(index & 0xFFFFFFFFu);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL GetFileInformationByHandleEx(HANDLE handle, FILE_INFO_BY_HANDLE_CLASS informationClass,
                                  LPVOID information, DWORD size) {
  auto file = win::findHandleOf<File>(handle);
  if (!file) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if ((informationClass != FileFullDirectoryInfo && informationClass != FileFullDirectoryRestartInfo) ||
      !information) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!(file->access & (FILE_LIST_DIRECTORY | GENERIC_READ))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The first call and a restart take a fresh listing; other calls go on from where the last one
  // stopped and do not see changes made to the folder since.
  if (!file->listed || informationClass == FileFullDirectoryRestartInfo) {
    if (const DWORD error = readListing(*file)) {
      SetLastError(error);
      return FALSE;
    }
  }
  return fillListing(*file, static_cast<BYTE*>(information), size);
}

BOOL SetFileInformationByHandle(HANDLE handle, FILE_INFO_BY_HANDLE_CLASS informationClass, LPVOID information,
                                DWORD size) {
  auto file = win::findHandleOf<File>(handle);
  if (!file) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (informationClass != FileDispositionInfo || !information || size < sizeof(FILE_DISPOSITION_INFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Nothing to take back here: the deletion below happens at once, not when the handle is closed.
  if (!static_cast<const FILE_DISPOSITION_INFO*>(information)->DeleteFile) return TRUE;
  // Negative when there is no held folder to delete from, as for a root; such an entry cannot be
  // deleted by its handle.
  const int folder = file->folder();
  if (!(file->access & DELETE) || folder < 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The name must still be the entry the handle holds: a swap is not followed.
  struct stat mine, there;
  // Device and inode number together tell whether the name still leads to the opened entry. Links
  // are not followed, so a link is compared as itself.
  if (::fstat(file->fd, &mine) != 0 ||
      ::fstatat(folder, file->name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
      mine.st_dev != there.st_dev || mine.st_ino != there.st_ino) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // unlinkat removes folders only with AT_REMOVEDIR and other entries only without it. A link to a
  // folder is no folder here, so just the link goes.
  if (::unlinkat(folder, file->name.c_str(), S_ISDIR(there.st_mode) ? AT_REMOVEDIR : 0) != 0) {
    // POSIX lets the removal of a folder that is not empty fail with EEXIST, which the general
    // table would turn into ERROR_ALREADY_EXISTS.
    SetLastError(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : win::errorFromErrno(errno));
    return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

NTSTATUS NtOpenFile(HANDLE* fileHandle, ACCESS_MASK desiredAccess, OBJECT_ATTRIBUTES* objectAttributes,
                    IO_STATUS_BLOCK* ioStatusBlock, ULONG, ULONG openOptions) {
  // Set before any check, so a caller finds an invalid handle after every failure.
  if (fileHandle) *fileHandle = INVALID_HANDLE_VALUE;
  if (!fileHandle || !objectAttributes || !objectAttributes->ObjectName ||
      !objectAttributes->ObjectName->Buffer || !objectAttributes->RootDirectory)
    return finish(ioStatusBlock, STATUS_INVALID_PARAMETER);
  auto root = win::findHandleOf<File>(objectAttributes->RootDirectory);
  if (!root) return finish(ioStatusBlock, STATUS_INVALID_HANDLE);
  const UNICODE_STRING& text = *objectAttributes->ObjectName;
  // Length counts bytes, so 6 means three characters, and the buffer need not end in a zero.
  const std::u16string wide(text.Buffer, text.Length / sizeof(WCHAR));
  // Only a single name is accepted. A separator or ".." could lead out of the opened folder, and a
  // zero would cut the name short in the system call.
  if (wide.empty() || wide == u"." || wide == u".." ||
      std::any_of(wide.begin(), wide.end(), [](char16_t c) { return c == u'\\' || c == u'/' || c == 0; }))
    return finish(ioStatusBlock, STATUS_OBJECT_NAME_INVALID);
  const std::string name = win::utf16ToUtf8(wide);
  // The full path costs a readlink, so it is put together only when a hook will get it.
  if (win::openHookSet()) win::beforeOpen(finalPathOf(root->fd) + "/" + name, desiredAccess);
  const bool itself = (openOptions & FILE_OPEN_REPARSE_POINT) != 0;
  // The name is resolved from the root's descriptor, so renaming that folder meanwhile does no
  // harm. O_PATH is used whatever access was asked for; the File keeps the wish.
  const int fd = ::openat(root->fd, name.c_str(), O_PATH | O_CLOEXEC | (itself ? O_NOFOLLOW : 0));
  if (fd < 0) return finish(ioStatusBlock, statusOfErrno(errno));
  struct stat st, target;
  if (::fstat(fd, &st) != 0) {
    // Kept because close may change errno before it is translated.
    const int e = errno;
    ::close(fd);
    return finish(ioStatusBlock, statusOfErrno(e));
  }
  // A link to a folder counts as a folder even when the link itself was opened, in line with
  // attributesOf.
  const bool folder =
      S_ISDIR(st.st_mode) ||
      (S_ISLNK(st.st_mode) && ::fstatat(root->fd, name.c_str(), &target, 0) == 0 && S_ISDIR(target.st_mode));
  // Only now is the kind of the entry known, so a mismatch has to close the descriptor again.
  const NTSTATUS refused = (openOptions & FILE_DIRECTORY_FILE) && !folder      ? STATUS_NOT_A_DIRECTORY
                           : (openOptions & FILE_NON_DIRECTORY_FILE) && folder ? STATUS_FILE_IS_A_DIRECTORY
                                                                               : STATUS_SUCCESS;
  if (refused) {
    ::close(fd);
    return finish(ioStatusBlock, refused);
  }
  *fileHandle = win::addHandle(std::make_shared<File>(fd, desiredAccess, -1, name, root));
  return finish(ioStatusBlock, STATUS_SUCCESS);
}

// Several statuses can share one error: a folder met where a file was wanted reads as
// ERROR_ACCESS_DENIED. A status not listed gets ERROR_MR_MID_NOT_FOUND, distinct from the
// ERROR_GEN_FAILURE of STATUS_UNSUCCESSFUL.
ULONG RtlNtStatusToDosError(NTSTATUS status) {
  switch (status) {
    case STATUS_SUCCESS:
      return ERROR_SUCCESS;
    case STATUS_INVALID_HANDLE:
      return ERROR_INVALID_HANDLE;
    case STATUS_INVALID_PARAMETER:
      return ERROR_INVALID_PARAMETER;
    case STATUS_ACCESS_DENIED:
    case STATUS_FILE_IS_A_DIRECTORY:
      return ERROR_ACCESS_DENIED;
    case STATUS_OBJECT_NAME_INVALID:
      return ERROR_INVALID_NAME;
    case STATUS_OBJECT_NAME_NOT_FOUND:
      return ERROR_FILE_NOT_FOUND;
    case STATUS_OBJECT_PATH_NOT_FOUND:
      return ERROR_PATH_NOT_FOUND;
    case STATUS_NOT_A_DIRECTORY:
      return ERROR_DIRECTORY;
    case STATUS_UNSUCCESSFUL:
      return ERROR_GEN_FAILURE;
    default:
      return ERROR_MR_MID_NOT_FOUND;
  }
}
