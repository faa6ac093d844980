// Base of every debug log file: a subclass names the file (p_file_path, before
// it calls initFile); the base appends one printf-formatted line per message,
// flushed at once, so a crash loses no written line. A line holds at most 1023
// characters; a longer one keeps its first 1018 followed by "(...)".
#pragma once

#include <cstdarg>
#include <cstdio>

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

class UTILAbstractDebugLogFile : public CATBaseUnknown {
  CATDeclareClass;

 public:
  ~UTILAbstractDebugLogFile() override;

  // One line; nothing when no file is open. Return 0.
  virtual HRESULT writeMsg(const char* format, va_list args);
  virtual HRESULT writeMsg(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // A lone int argument: without this form a literal 0 would convert to a null va_list.
  HRESULT writeMsg(const char* format, int value);

 protected:
  UTILAbstractDebugLogFile();

  // Opens p_file_path for appending: 0 (also, opening nothing, for an empty
  // path) or E_FAIL. Says on the console which of the two happened.
  HRESULT initFile();
  // Closes the file when one is open; returns 0.
  HRESULT closeFile();
  // The path of a log of one process: the value of TEMP ("\temp\" without
  // it), "\", the prefix, the current time in seconds since 1970 (0 when the
  // clock fails) and ".log".
  static CATUnicodeString pathInTemp(const char* prefix);

  CATUnicodeString p_file_path;
  FILE* p_file;

 private:
  UTILAbstractDebugLogFile(const UTILAbstractDebugLogFile&) = delete;
  UTILAbstractDebugLogFile& operator=(const UTILAbstractDebugLogFile&) = delete;
};
