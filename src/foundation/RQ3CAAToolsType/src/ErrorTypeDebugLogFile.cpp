/*
 * Holds the single error log object, built by whichever of createInstance and getInstance is
 * called first. createInstance also calls initFile when the debug memory output option is on;
 * getInstance does not.
 */
#include "ErrorTypeDebugLogFile.h"

#include "RQ3CAADebugOptions.h"
#include "TYPDebugLogPath.h"

ErrorTypeDebugLogFile* ErrorTypeDebugLogFile::_p_instance = nullptr;

ErrorTypeDebugLogFile::ErrorTypeDebugLogFile() {
  p_file_path = TYPDebugLogPath("klix_error_toolstype.log");
  // Every start of the add-in begins with a fresh file.
  TYPDeleteOldDebugLog(p_file_path);
}

ErrorTypeDebugLogFile::~ErrorTypeDebugLogFile() {
  if (_p_instance == this) _p_instance = nullptr;
}

ErrorTypeDebugLogFile* ErrorTypeDebugLogFile::createInstance() {
  // An instance that getInstance made earlier comes back as it is, without initFile.
  if (_p_instance) return _p_instance;
  _p_instance = new ErrorTypeDebugLogFile;
  if (RQ3CAADebugOptions::getDebugCatiaMemoryOutputValue()) _p_instance->initFile();
  return _p_instance;
}

ErrorTypeDebugLogFile* ErrorTypeDebugLogFile::getInstance() {
  if (!_p_instance) _p_instance = new ErrorTypeDebugLogFile;
  return _p_instance;
}

HRESULT ErrorTypeDebugLogFile::destroyInstance() {
  if (_p_instance) {
    ErrorTypeDebugLogFile* instance = _p_instance;
    _p_instance = nullptr;
    delete instance;
  }
  return 0;
}
