/*
 * Holds the single memory log object, to which the instance and map reports are written. It is
 * built on first request, and createInstance, unlike getInstance, also calls initFile when the
 * debug memory output option is on.
 */
#include "MemoryTypeDebugLogFile.h"

#include "RQ3CAADebugOptions.h"
#include "TYPDebugLogPath.h"

MemoryTypeDebugLogFile* MemoryTypeDebugLogFile::_p_instance = nullptr;

MemoryTypeDebugLogFile::MemoryTypeDebugLogFile() {
  p_file_path = TYPDebugLogPath("klix_memory_toolstype.log");
  // Every start of the add-in begins with a fresh file.
  TYPDeleteOldDebugLog(p_file_path);
}

MemoryTypeDebugLogFile::~MemoryTypeDebugLogFile() {
  if (_p_instance == this) _p_instance = nullptr;
}

MemoryTypeDebugLogFile* MemoryTypeDebugLogFile::createInstance() {
  if (_p_instance) return _p_instance;
  _p_instance = new MemoryTypeDebugLogFile;
  if (RQ3CAADebugOptions::getDebugCatiaMemoryOutputValue()) _p_instance->initFile();
  return _p_instance;
}

MemoryTypeDebugLogFile* MemoryTypeDebugLogFile::getInstance() {
  if (!_p_instance) _p_instance = new MemoryTypeDebugLogFile;
  return _p_instance;
}

HRESULT MemoryTypeDebugLogFile::destroyInstance() {
  if (_p_instance) {
    MemoryTypeDebugLogFile* instance = _p_instance;
    // Cleared before the delete, so that the static pointer does not refer to an object under
    // destruction.
    _p_instance = nullptr;
    delete instance;
  }
  return 0;
}
