// The debug log of the embedded web client: every web-client class writes its
// trace lines here (getInstance()->writeMsg(...)). The file is
// "%TEMP%\klix_qvhosted_out_<seconds since 1970>.log", a new one per process,
// opened only when CATIA_INDEPENDENT_OUTPUT is on when createInstance makes the
// log; otherwise every line is dropped.
//
// Tokens of the web client never reach the file in clear: each line goes
// through the socket log's masking (SOCKDebugLogFile::maskTokens) before it is
// written, so "token"/"tokens" JSON members and "token=..." parameters come out
// masked. A token written outside such a form must be masked by the caller
// (SOCKDebugLogFile::maskValue).
#pragma once

#include <cstdarg>

#include "UTILAbstractDebugLogFile.h"

class QVDebugLogFile : public UTILAbstractDebugLogFile {
  CATDeclareClass;

 public:
  // The singleton; the first call makes it and opens its file when
  // CATIA_INDEPENDENT_OUTPUT is on. A log made earlier by getInstance stays
  // without a file.
  static QVDebugLogFile* createInstance();
  // The singleton; without one, warns on the console and makes one without a
  // file.
  static QVDebugLogFile* getInstance();
  // Deletes the singleton; returns 0.
  static long destroyInstance();

  ~QVDebugLogFile() override;

  using UTILAbstractDebugLogFile::writeMsg;
  // One line with its tokens masked; nothing without a file. Returns 0.
  HRESULT writeMsg(const char* format, va_list args) override;

 private:
  QVDebugLogFile();
  QVDebugLogFile(const QVDebugLogFile&) = delete;
  QVDebugLogFile& operator=(const QVDebugLogFile&) = delete;
  // Writes through the base's line writer, unmasked.
  HRESULT writeRaw(const char* format, ...) __attribute__((format(printf, 2, 3)));

  static QVDebugLogFile* _p_instance;
};
