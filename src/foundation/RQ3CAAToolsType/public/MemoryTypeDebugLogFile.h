// The foundation library's debug log of the live-instance listings, "klix_memory_toolstype.log"
// in TEMP. Its file is opened only when the memory debug option is on at
// createInstance; a log first made by getInstance stays closed.
#pragma once

#include "UTILAbstractDebugLogFile.h"
#include "WinTypes.h"

class MemoryTypeDebugLogFile : public UTILAbstractDebugLogFile {
 public:
  ~MemoryTypeDebugLogFile() override;

  // Creates the singleton when none exists and then opens its file when the
  // memory debug option is on; an existing singleton is returned unchanged.
  static MemoryTypeDebugLogFile* createInstance();
  // Creates the singleton when none exists; never opens the file.
  static MemoryTypeDebugLogFile* getInstance();
  // Deletes the singleton (closing its file); returns 0.
  static HRESULT destroyInstance();

 private:
  MemoryTypeDebugLogFile();
  MemoryTypeDebugLogFile(const MemoryTypeDebugLogFile&) = delete;
  MemoryTypeDebugLogFile& operator=(const MemoryTypeDebugLogFile&) = delete;

  static MemoryTypeDebugLogFile* _p_instance;
};
