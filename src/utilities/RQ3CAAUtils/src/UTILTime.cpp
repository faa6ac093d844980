/*
 * Reads the clock and converts Unix seconds to FILETIME and to text. compareFileTime builds on
 * TimetToFileTime to check a file's last write against a number of seconds given as text.
 */
#include "UTILTime.h"

#include <cstdlib>
#include <ctime>

#include "WinBase.h"

HRESULT UTILTime::getTimestamp(long& seconds) {
  time_t now = std::time(nullptr);
  if (now == static_cast<time_t>(-1)) {
    seconds = -1;
    return E_FAIL;
  }
  seconds = static_cast<long>(now);
  return S_OK;
}

HRESULT UTILTime::getTimestamp(LONG& seconds) {
  long wide = -1;
  HRESULT rc = getTimestamp(wide);
  seconds = static_cast<LONG>(wide);
  return rc;
}

void UTILTime::TimetToFileTime(__int64 seconds, FILETIME* fileTime) {
  if (!fileTime) return;
  // FILETIME counts 100-nanosecond ticks from 1601, and 11644473600 seconds lie between that and
  // 1970: seconds 0 gives 116444736000000000 ticks.
  unsigned long long ticks = static_cast<unsigned long long>((seconds + 11644473600LL) * 10000000LL);
  fileTime->dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
  fileTime->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
}

// Returns 0 when both times agree to the second, -1 when they differ or cannot be converted, and
// the Win32 error code when the file cannot be opened or its time read.
int UTILTime::compareFileTime(CATUnicodeString path, const char* seconds) {
  HANDLE file = CreateFileW(path.GetText16().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  FILETIME lastWrite;
  BOOL ok = GetFileTime(file, nullptr, nullptr, &lastWrite);
  // Saved before CloseHandle, which may overwrite the last error.
  DWORD error = GetLastError();
  CloseHandle(file);
  if (!ok) return static_cast<int>(error);

  FILETIME given;
  TimetToFileTime(std::atol(seconds ? seconds : "0"), &given);
  SYSTEMTIME a, b;
  if (!FileTimeToSystemTime(&lastWrite, &a) || !FileTimeToSystemTime(&given, &b)) return -1;
  bool same = a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
              a.wMinute == b.wMinute && a.wSecond == b.wSecond;
  return same ? 0 : -1;
}

CATUnicodeString UTILTime::dateLongToCATUnicodeString(__int64 seconds) {
  time_t when = static_cast<time_t>(seconds);
  struct tm fields;
  char buffer[64];
  // The fields are in local time; either failure gives an empty string.
  if (!localtime_r(&when, &fields) || std::strftime(buffer, sizeof buffer, "%Y %m %d %H:%M:%S", &fields) == 0)
    return CATUnicodeString();
  return CATUnicodeString(buffer);
}
