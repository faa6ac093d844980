/*
 * Appends printf-style messages to a debug log, one flushed line per message. The path must be set
 * before initFile opens the file; without an open file, writeMsg drops the message and returns 0,
 * so callers need no check. The formatting overloads all end in the va_list one.
 */
#include "UTILAbstractDebugLogFile.h"

#include <cstdint>
#include <cstring>
#include <ctime>

#include "CATLib.h"
#include "WinCRT.h"

CATImplementClass(UTILAbstractDebugLogFile, Implementation, CATBaseUnknown, CATnull);

namespace {

const int kLineLength = 1023;
const char kCutMark[] = "(...)";

}  // namespace

UTILAbstractDebugLogFile::UTILAbstractDebugLogFile() : p_file(nullptr) {}

UTILAbstractDebugLogFile::~UTILAbstractDebugLogFile() { closeFile(); }

HRESULT UTILAbstractDebugLogFile::initFile() {
  // Subclasses whose debug option is off leave the path empty: no file at all.
  if (p_file_path.IsNull()) return 0;
  // A repeated init would otherwise leak the handle already open.
  closeFile();
  const char* path = p_file_path.CastToCharPtr();
  p_file = win_fopen(path, "a");
  if (!p_file) {
    std::printf("unable to create debug log file : %s\n", path);
    return E_FAIL;
  }
  std::printf("debug log file created : %s\n", path);
  return 0;
}

HRESULT UTILAbstractDebugLogFile::closeFile() {
  if (p_file) {
    std::fclose(p_file);
    p_file = nullptr;
  }
  return 0;
}

HRESULT UTILAbstractDebugLogFile::writeMsg(const char* format, va_list args) {
  if (!p_file || !format) return 0;
  char line[kLineLength + 1];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  int length = std::vsnprintf(line, sizeof line, format, args);
#pragma GCC diagnostic pop
  if (length < 0) return 0;
  // vsnprintf returns the untruncated length, so 1023 still fits; at 1024 the mark overwrites
  // positions 1018 to 1022 and its terminator lands on 1023.
  if (length > kLineLength) {
    const int kept = kLineLength - static_cast<int>(std::strlen(kCutMark));
    std::memcpy(line + kept, kCutMark, std::strlen(kCutMark) + 1);
  }
  std::fprintf(p_file, "%s\n", line);
  std::fflush(p_file);
  return 0;
}

HRESULT UTILAbstractDebugLogFile::writeMsg(const char* format, ...) {
  va_list args;
  va_start(args, format);
  HRESULT rc = writeMsg(format, args);
  va_end(args);
  return rc;
}

namespace {
// Having no int overload, this passes a real va_list; calling writeMsg(format, value) directly
// would select the int overload again and recurse endlessly.
HRESULT writeThroughList(UTILAbstractDebugLogFile* log, const char* format, ...) {
  va_list args;
  va_start(args, format);
  HRESULT rc = log->writeMsg(format, args);
  va_end(args);
  return rc;
}
}  // namespace

// An exact match for int: a literal 0 could otherwise convert to a null va_list where that type is
// a pointer.
HRESULT UTILAbstractDebugLogFile::writeMsg(const char* format, int value) {
  return writeThroughList(this, format, value);
}

// Two calls within one second with the same prefix give the same path.
CATUnicodeString UTILAbstractDebugLogFile::pathInTemp(const char* prefix) {
  CATUnicodeString temp;
  if (!CATLibSucceeded(CATGetEnvValue("TEMP", temp))) temp = "\\temp\\";
  const std::time_t now = std::time(nullptr);
  const int32_t seconds = now == static_cast<std::time_t>(-1) ? 0 : static_cast<int32_t>(now);
  CATUnicodeString stamp;
  stamp.BuildFromNum(static_cast<int>(seconds));
  return temp + "\\" + prefix + stamp + ".log";
}
