// The current time, file-time comparison and conversion, date text.
#pragma once

#include "CATUnicodeString.h"
#include "WinTypes.h"

class UTILTime {
 public:
  // The current time in seconds since 1970; E_FAIL (seconds -1) when the clock fails.
  static HRESULT getTimestamp(LONG& seconds);
  // The same in 64 bits (no end in 2038).
  static HRESULT getTimestamp(long& seconds);
  // (seconds + 11644473600) x 10000000: 100-ns intervals since 1601.
  static void TimetToFileTime(__int64 seconds, FILETIME* fileTime);
  // 0 when the file's last-write time and the given decimal seconds since 1970
  // fall in the same UTC second, -1 when they do not; the Windows error code (a
  // positive number) when the file or its time cannot be read.
  static int compareFileTime(CATUnicodeString path, const char* seconds);
  // Local time as "%Y %m %d %H:%M:%S"; empty when it cannot be formatted.
  static CATUnicodeString dateLongToCATUnicodeString(__int64 seconds);
};
