/*
 * Carries out Win32 file calls on POSIX descriptors and converts between FILETIME and calendar
 * dates. CreateFileW translates the path, opens the entry through its parent folder and registers
 * a File holding the descriptor, the access asked for and that folder. The calls that take a
 * handle find this File again, while MoveFileExA works on names alone. The file calls report
 * failures through SetLastError, with errno values translated first. All time helpers share one
 * scale, ticks of 100 ns since 1601.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "WinBase.h"
#include "WinCodePage.h"
#include "WinFileObject.h"
#include "WinHandle.h"
#include "WinNetwk.h"
#include "WinPath.h"

using win::File;

namespace {

// Seconds between 1 January 1601 and 1 January 1970.
const long long kEpochDelta = 11644473600LL;
const long long kTicksPerSecond = 10000000LL;

unsigned long long ticksOf(const FILETIME& ft) {
  return (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// A value of 116444736015000000 ticks is 11644473601 seconds and 5000000 ticks, so it becomes 1
// second and 500000000 ns. Times before 1970 get a negative tv_sec while tv_nsec stays positive,
// the form futimens expects.
struct timespec toTimespec(const FILETIME& ft) {
  long long ticks = static_cast<long long>(ticksOf(ft));
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(ticks / kTicksPerSecond - kEpochDelta);
  ts.tv_nsec = static_cast<long>((ticks % kTicksPerSecond) * 100);
  return ts;
}

bool isLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be checked to be 1 to 12, as it indexes the table.
int daysInMonth(long long y, int m) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Days from 1 January 1601 to the given date (proleptic Gregorian calendar).
long long daysFrom1601(long long y, int m, int d) {
  long long years = y - 1601;
  // 1601 opens a 400-year cycle, so whole divisions count the leap days of the years gone by. For
  // 1 March 1604 that is 3 * 365 = 1095, then 31 + 29 for the months, 1155 in all.
  long long days = years * 365 + years / 4 - years / 100 + years / 400;
  for (int k = 1; k < m; ++k) days += daysInMonth(y, k);
  return days + d - 1;
}

// Where an entry is opened: the folder of its last name, held open, and that
// name, so that a deletion by the handle removes that name of that folder.
// None for a root or a last name "." or "..": the path is opened whole.
struct Place {
  // Stays -1 when the path is opened whole. Otherwise CreateFileW must close it on failure or hand
  // it to the File.
  int folder = -1;
  std::string name;  // as opened (a trailing "/" kept)
  std::string own;   // without it: the name a deletion removes
};

// 0, or the errno of a folder that cannot be opened.
int placeOf(const std::string& host, Place& place) {
  // "/a/b/" gives the folder "/a", own "b" and name "b/". The kept slash lets the kernel still
  // insist that the entry is a folder.
  std::string trimmed = host;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const size_t slash = trimmed.rfind('/');
  const std::string last = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  place.name = host;
  if (trimmed == "/" || last.empty() || last == "." || last == "..") return 0;
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : trimmed.substr(0, slash);
  // O_PATH needs no read permission on the folder, and the descriptor is enough for the *at calls
  // made with it.
  place.folder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (place.folder < 0) return errno;
  place.own = last;
  place.name = last + host.substr(trimmed.size());
  return 0;
}

}  // namespace

FILETIME win::fileTimeOf(const struct timespec& ts) {
  // The reverse of toTimespec; what is finer than 100 ns is cut off.
  unsigned long long ticks =
      static_cast<unsigned long long>((ts.tv_sec + kEpochDelta) * kTicksPerSecond + ts.tv_nsec / 100);
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return ft;
}

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE) {
  if (!path || !*path) {
    SetLastError(path ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string host = win::hostPath(std::u16string(path));
  bool read = (access & GENERIC_READ) != 0;
  bool write = (access & GENERIC_WRITE) != 0;
  // Only the generic bits count here. Other rights, such as DELETE, travel on in the File's access
  // and are tested by the calls that need them.
  int flags = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  switch (disposition) {
    case CREATE_NEW:
      flags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      flags |= O_CREAT | O_TRUNC;
      break;
    case OPEN_EXISTING:
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      // Emptying a file is a write, so it is refused when no write access was asked for.
      if (!write) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
      }
      flags |= O_TRUNC;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  // Runs before the entry is looked at, so whatever the hook changes on disk is seen by the checks
  // below.
  win::beforeOpen(host, access);
  // Neither read nor write asked: the entry is opened only to be asked about (or
  // listed, or deleted), as Windows allows without read rights.
  const bool query = !read && !write && disposition == OPEN_EXISTING;
  // An O_PATH descriptor needs no permission on the entry itself, but cannot read or write its
  // content.
  if (query) flags = O_PATH;
  const bool itself = (flagsAndAttributes & FILE_FLAG_OPEN_REPARSE_POINT) != 0;
  Place place;
  if (const int e = placeOf(host, place)) {
    SetLastError(win::errorFromErrno(e, host.c_str()));
    return INVALID_HANDLE_VALUE;
  }
  const int at = place.folder >= 0 ? place.folder : AT_FDCWD;
  struct stat st;
  // The state before the open decides how links and folders are treated, and later whether
  // ERROR_ALREADY_EXISTS is reported. A link shows up as a link only when it is to be opened
  // itself; otherwise its target is examined.
  bool existed = ::fstatat(at, place.name.c_str(), &st, itself ? AT_SYMLINK_NOFOLLOW : 0) == 0;
  if (existed && S_ISLNK(st.st_mode)) {
    // A link opened itself can be asked about and deleted, not made again, read or written.
    if (disposition != OPEN_EXISTING && disposition != OPEN_ALWAYS) {
      if (place.folder >= 0) ::close(place.folder);
      SetLastError(disposition == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    // O_PATH together with O_NOFOLLOW yields a descriptor of the link; O_NOFOLLOW alone would make
    // the open fail.
    flags = O_PATH;
  } else if (existed && S_ISDIR(st.st_mode)) {
    // As on Windows, a folder is opened only when the caller passes FILE_FLAG_BACKUP_SEMANTICS.
    if (!(flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) || disposition == CREATE_NEW) {
      if (place.folder >= 0) ::close(place.folder);
      SetLastError(disposition == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    // Replaces the flags built so far, because the system refuses to open a folder for writing.
    flags = (query ? O_PATH : O_RDONLY) | O_DIRECTORY;
  }
  if (itself) flags |= O_NOFOLLOW;
  // Opened relative to the held folder, so a parent renamed in the meantime does not lead
  // elsewhere. The umask narrows 0666 for a new file.
  int fd = ::openat(at, place.name.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    // Saved first, since close may overwrite errno.
    int e = errno;
    if (place.folder >= 0) ::close(place.folder);
    SetLastError(e == EEXIST ? ERROR_FILE_EXISTS : win::errorFromErrno(e, host.c_str()));
    return INVALID_HANDLE_VALUE;
  }
  // Success sets the last error too: that is how a caller of CREATE_ALWAYS or OPEN_ALWAYS learns
  // that the file was there before.
  SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                       : ERROR_SUCCESS);
  return win::addHandle(std::make_shared<File>(fd, access, place.folder, place.own));
}

DWORD GetFinalPathNameByHandleW(HANDLE handle, LPWSTR path, DWORD size, DWORD flags) {
  auto file = win::findHandleOf<File>(handle);
  if (!file) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // Only this one form of the name is produced; other flags are refused rather than answered
  // wrongly.
  if (flags != (FILE_NAME_NORMALIZED | VOLUME_NAME_DOS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The kernel names what the descriptor reaches, every link resolved.
  std::string target(4096, '\0');
  const std::string link = "/proc/self/fd/" + std::to_string(file->fd);
  const ssize_t length = ::readlink(link.c_str(), &target[0], target.size());
  // readlink cuts a long name without saying so, hence a completely filled buffer counts as too
  // long.
  if (length <= 0 || static_cast<size_t>(length) >= target.size()) {
    SetLastError(length <= 0 ? win::errorFromErrno(errno) : ERROR_FILENAME_EXCED_RANGE);
    return 0;
  }
  target.resize(static_cast<size_t>(length));
  std::u16string text = u"\\\\?\\" + win::utf8ToUtf16(target);
  for (char16_t& c : text)
    if (c == u'/') c = u'\\';
  // The two results differ by the terminating zero. For a text of 11 characters a buffer of 11 is
  // too small and 12 is returned; with 12 or more the text is copied and 11 is returned.
  if (!path || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  text.copy(path, text.size());
  path[text.size()] = 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(text.size());
}

BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  if (!existingFileName || !*existingFileName || !newFileName || !*newFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string from = win::hostPath(existingFileName);
  const std::string to = win::hostPath(newFileName);
  struct stat st;
  // lstat, because rename moves a link itself; a link whose target is gone can be moved too.
  if (::lstat(from.c_str(), &st) != 0) {
    SetLastError(win::errorFromErrno(errno, from.c_str()));
    return FALSE;
  }
  struct stat target;
  if (::lstat(to.c_str(), &target) == 0) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    // A folder is not replaced even with MOVEFILE_REPLACE_EXISTING, although rename would replace
    // an empty one by another folder.
    if (S_ISDIR(target.st_mode)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  // rename replaces the target atomically.
  if (::rename(from.c_str(), to.c_str()) != 0) {
    // The source was found just above, so a missing entry is judged by the target's path.
    SetLastError(win::errorFromErrno(errno, to.c_str()));
    return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL GetFileTime(HANDLE handle, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
  auto file = win::findHandleOf<File>(handle);
  if (!file) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  struct stat st;
  if (::fstat(file->fd, &st) != 0) {
    SetLastError(win::errorFromErrno(errno));
    return FALSE;
  }
  // Filled from st_ctim, the last change of the inode, so a change of mode moves it as well.
  if (creation) *creation = win::fileTimeOf(st.st_ctim);
  if (lastAccess) *lastAccess = win::fileTimeOf(st.st_atim);
  if (lastWrite) *lastWrite = win::fileTimeOf(st.st_mtim);
  return TRUE;
}

// The creation time is accepted but ignored: futimens sets only access and modification time.
BOOL SetFileTime(HANDLE handle, const FILETIME*, const FILETIME* lastAccess, const FILETIME* lastWrite) {
  auto file = win::findHandleOf<File>(handle);
  if (!file) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!(file->access & GENERIC_WRITE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  struct timespec times[2];
  times[0].tv_sec = 0;
  // UTIME_OMIT leaves a time as it is, which is what a null argument asks for.
  times[0].tv_nsec = UTIME_OMIT;
  times[1] = times[0];
  if (lastAccess) times[0] = toTimespec(*lastAccess);
  if (lastWrite) times[1] = toTimespec(*lastWrite);
  if (::futimens(file->fd, times) != 0) {
    SetLastError(win::errorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft) {
  // The order of the tests matters: the month is checked before daysInMonth uses it as an index.
  if (!st || !ft || st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 ||
      st->wDay < 1 || st->wDay > daysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 ||
      st->wSecond > 59 || st->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  long long days = daysFrom1601(st->wYear, st->wMonth, st->wDay);
  long long seconds = ((days * 24 + st->wHour) * 60 + st->wMinute) * 60 + st->wSecond;
  unsigned long long ticks =
      static_cast<unsigned long long>(seconds) * kTicksPerSecond + st->wMilliseconds * 10000ULL;
  ft->dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
  ft->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st) {
  // Values with the top bit set would be negative as signed 64-bit numbers and are refused.
  if (!ft || !st || (ft->dwHighDateTime & 0x80000000u)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  unsigned long long ticks = ticksOf(*ft);
  unsigned long long seconds = ticks / kTicksPerSecond;
  // Days are counted from zero. 1 January 1970 is day 134774, and (134774 + 1) % 7 = 4 makes it a
  // Thursday.
  long long days = static_cast<long long>(seconds / 86400);
  unsigned long long rest = seconds % 86400;
  st->wMilliseconds = static_cast<WORD>((ticks % kTicksPerSecond) / 10000);
  st->wHour = static_cast<WORD>(rest / 3600);
  st->wMinute = static_cast<WORD>(rest / 60 % 60);
  st->wSecond = static_cast<WORD>(rest % 60);
  st->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1 January 1601 was a Monday
  // 400-year cycles hold 146097 days; then walk years and months.
  long long year = 1601 + 400 * (days / 146097);
  days %= 146097;
  while (days >= (isLeap(year) ? 366 : 365)) days -= isLeap(year++) ? 366 : 365;
  // With 59 days left, a common year takes off 31 and 28 and ends at 1 March; a leap year takes
  // off 31, and the 28 left mean 29 February.
  int month = 1;
  while (days >= daysInMonth(year, month)) days -= daysInMonth(year, month++);
  st->wYear = static_cast<WORD>(year);
  st->wMonth = static_cast<WORD>(month);
  st->wDay = static_cast<WORD>(days + 1);
  return TRUE;
}

// Reports every name as not connected, through the return value and without touching the last
// error.
DWORD WNetGetConnectionW(LPCWSTR, LPWSTR, DWORD*) { return ERROR_NOT_CONNECTED; }
