/*
 * Keeps a last-error value for each thread and translates errno values into Windows error codes.
 * For a missing file the code depends on whether its folder exists, which costs another stat;
 * setLastErrorOfPath therefore just stores the path, and GetLastError does the lookup when
 * somebody asks. SetLastError drops such a pending lookup, so the latest error wins. MulDiv is
 * plain arithmetic and touches none of this state.
 */
#include "WinError.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "WinBase.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
// The path whose folder decides a missing file's error, when not asked yet. Plain
// bytes: the last calls of a thread may come after its objects are destroyed.
thread_local bool missingPending = false;
thread_local char missingPath[4096];
}  // namespace

DWORD GetLastError() {
  // Clearing the flag first makes this a single lookup; later calls return the stored result.
  if (missingPending) {
    missingPending = false;
    lastError = win::errorFromErrno(ENOENT, missingPath);
  }
  return lastError;
}
void SetLastError(DWORD error) {
  missingPending = false;
  lastError = error;
}

// Adding half the divisor before dividing does the rounding: 7 * 3 / 2 becomes (21 + 1) / 2 = 11,
// and with -7 the sign is put back afterwards for -11. Zero divisors and results outside int give
// -1, which a caller cannot tell from a true -1.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // Widened before multiplying, as the product of two ints can exceed an int.
  long long product = static_cast<long long>(number) * numerator;
  long long half = (denominator < 0 ? -static_cast<long long>(denominator) : denominator) / 2;
  // Rounded half away from zero: the sign of the quotient decides the side.
  bool negative = (product < 0) != (denominator < 0);
  long long magnitude = (product < 0 ? -product : product) + half;
  long long quotient = magnitude / (denominator < 0 ? -static_cast<long long>(denominator) : denominator);
  if (negative) quotient = -quotient;
  if (quotient > INT_MAX || quotient < INT_MIN) return -1;
  return static_cast<int>(quotient);
}

namespace win {

DWORD errorFromErrno(int error) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENOEXEC:
      return ERROR_BAD_EXE_FORMAT;
    case EBUSY:
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    case EPIPE:
      return ERROR_BROKEN_PIPE;
    case ENOTSUP:
      return ERROR_NOT_SUPPORTED;
    default:
      return ERROR_INVALID_FUNCTION;
  }
}

DWORD errorFromErrno(int error, const char* hostPath) {
  if (error != ENOENT || !hostPath) return errorFromErrno(error);
  std::string path(hostPath);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  // Without a slash, or directly below the root, the folder is there for certain, so only the file
  // can be missing.
  if (slash == std::string::npos || slash == 0) return ERROR_FILE_NOT_FOUND;
  struct stat st;
  // For "/a/b/c.txt" this asks about "/a/b".
  std::string folder = path.substr(0, slash);
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
  return ERROR_FILE_NOT_FOUND;
}

void setLastErrorOfPath(int error, const char* hostPath) {
  const size_t length = hostPath ? std::strlen(hostPath) : 0;
  // Other errors need no lookup, and a path that does not fit the buffer with its terminating zero
  // is looked up at once.
  if (error != ENOENT || !hostPath || length >= sizeof missingPath) {
    SetLastError(errorFromErrno(error, hostPath));
    return;
  }
  std::memcpy(missingPath, hostPath, length + 1);
  missingPending = true;
}

}  // namespace win
