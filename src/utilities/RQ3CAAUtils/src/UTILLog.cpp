/*
 * Appends messages to one log file shared by the whole process through static members. A name must
 * be set first; the writers that take a heading or a level then open the file on demand, and it
 * stays open until closeLogFile.
 */
#include "UTILLog.h"

#include "UTILTrace.h"
#include "WinCRT.h"

FILE* UTILLog::_VarLOG_FILE = nullptr;
CATUnicodeString UTILLog::_VarLOG_FILE_NAME;
bool UTILLog::_is_error_message_in_log_file = false;

namespace {

const int kNoName = 502;
const int kCannotOpen = 501;

}  // namespace

int UTILLog::initLogFileName(const CATUnicodeString& name) {
  _VarLOG_FILE_NAME = name;
  // An already open file is not closed here, so a new name takes effect only after closeLogFile.
  _is_error_message_in_log_file = false;
  return 0;
}

CATUnicodeString UTILLog::getLogFileName() { return _VarLOG_FILE_NAME; }

int UTILLog::openLogFile() {
  const char* context = "UTILLog::openLogFile";
  if (_VarLOG_FILE_NAME.IsNull()) {
    utiltrace::trace(context, "Log file name is empty\n");
    return kNoName;
  }
  if (_VarLOG_FILE) return 0;
  _VarLOG_FILE = win_fopen(_VarLOG_FILE_NAME.CastToCharPtr(), "a");
  if (!_VarLOG_FILE) {
    utiltrace::trace(context, "Error opening log file %s\n", _VarLOG_FILE_NAME.CastToCharPtr());
    return kCannotOpen;
  }
  return 0;
}

int UTILLog::writeInLogFile(const CATUnicodeString& message, const CATUnicodeString& heading) {
  int rc = openLogFile();
  if (rc != 0) return rc;
  std::fprintf(_VarLOG_FILE, "\n%s\n%s\n", heading.CastToCharPtr(), message.CastToCharPtr());
  std::fflush(_VarLOG_FILE);
  return rc;
}

int UTILLog::writeInLogFile(const CATUnicodeString& message, int level) {
  int rc = openLogFile();
  if (rc != 0) return rc;
  const char* prefix = "";
  if (level == LOG_ERROR) {
    prefix = "Error   : ";
    // Only this level sets the flag; ask for it before closeLogFile, which clears it.
    _is_error_message_in_log_file = true;
  } else if (level == LOG_WARNING) {
    prefix = "Warning : ";
  }
  std::fprintf(_VarLOG_FILE, "\n%s\n%s\n", prefix, message.CastToCharPtr());
  std::fflush(_VarLOG_FILE);
  return rc;
}

int UTILLog::writeInLogFile(const CATUnicodeString& message) {
  // Unlike the other two overloads, this one never opens the file: while it is closed the message
  // is dropped and 0 is still returned.
  if (_VarLOG_FILE) {
    std::fprintf(_VarLOG_FILE, "%s\n", message.CastToCharPtr());
    std::fflush(_VarLOG_FILE);
  }
  return 0;
}

bool UTILLog::isErrorMessageInLogFile() { return _is_error_message_in_log_file; }

int UTILLog::closeLogFile() {
  if (_VarLOG_FILE) {
    std::fclose(_VarLOG_FILE);
    _VarLOG_FILE = nullptr;
  }
  _is_error_message_in_log_file = false;
  return 0;
}
