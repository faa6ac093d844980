// The foundation library's debug log of the error lines of the vectors and maps, "klix_error_toolstype.log"
// in TEMP. Its file is opened only when the memory debug option is on at
// createInstance; a log first made by getInstance stays closed.
#pragma once

#include "UTILAbstractDebugLogFile.h"
#include "WinTypes.h"

class ErrorTypeDebugLogFile : public UTILAbstractDebugLogFile {
 public:
  ~ErrorTypeDebugLogFile() override;

  // Creates the singleton when none exists and then opens its file when the
  // memory debug option is on; an existing singleton is returned unchanged.
  static ErrorTypeDebugLogFile* createInstance();
  // Creates the singleton when none exists; never opens the file.
  static ErrorTypeDebugLogFile* getInstance();
  // Deletes the singleton (closing its file); returns 0.
  static HRESULT destroyInstance();

 private:
  ErrorTypeDebugLogFile();
  ErrorTypeDebugLogFile(const ErrorTypeDebugLogFile&) = delete;
  ErrorTypeDebugLogFile& operator=(const ErrorTypeDebugLogFile&) = delete;

  static ErrorTypeDebugLogFile* _p_instance;
};
