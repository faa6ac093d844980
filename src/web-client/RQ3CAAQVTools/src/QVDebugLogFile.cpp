/*
 * Formats a message in full, masks the tokens in the result and passes it to the base class, which
 * writes the line. A single shared instance does this, and whether it has a file is settled when
 * it is made: createInstance may open one, getInstance does not.
 */
#include "QVDebugLogFile.h"

#include <cstdio>
#include <string>

#include "RQ3CAADebugOptions.h"
#include "SOCKDebugLogFile.h"

CATImplementClass(QVDebugLogFile, Implementation, UTILAbstractDebugLogFile, CATnull);

QVDebugLogFile* QVDebugLogFile::_p_instance = nullptr;

namespace {

const char kFilePrefix[] = "klix_qvhosted_out_";

}  // namespace

// Sets only the path; the file is opened by initFile, so a log made by getInstance has a path but
// no file.
QVDebugLogFile::QVDebugLogFile() { p_file_path = pathInTemp(kFilePrefix); }

QVDebugLogFile::~QVDebugLogFile() {
  // Keeps the shared pointer from dangling however the instance is deleted.
  if (_p_instance == this) _p_instance = nullptr;
}

QVDebugLogFile* QVDebugLogFile::createInstance() {
  if (_p_instance) return _p_instance;
  _p_instance = new QVDebugLogFile;
  if (RQ3CAADebugOptions::getDebugCatiaIndependentOutputValue()) _p_instance->initFile();
  return _p_instance;
}

QVDebugLogFile* QVDebugLogFile::getInstance() {
  if (!_p_instance) {
    std::printf("Warning : QVDebugLogFile was not created\n");
    _p_instance = new QVDebugLogFile;
  }
  return _p_instance;
}

long QVDebugLogFile::destroyInstance() {
  delete _p_instance;  // the destructor clears the pointer
  _p_instance = nullptr;
  return 0;
}

HRESULT QVDebugLogFile::writeMsg(const char* format, va_list args) {
  if (!p_file || !format) return 0;
  // Measuring uses up an argument list, so it runs on a copy and args stays fresh for the second
  // pass.
  va_list copy;
  va_copy(copy, args);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length < 0) return 0;
  std::string text(static_cast<size_t>(length), '\0');
  // The extra 1 is for the terminating null, which lands on the string's own terminator.
  std::vsnprintf(&text[0], text.size() + 1, format, args);
#pragma GCC diagnostic pop
  // Masked whole, then cut by the base: a cut token stays masked.
  return writeRaw("%s", SOCKDebugLogFile::maskTokens(text).c_str());
}

// Turns its arguments into the va_list that the base expects. The caller passes the masked text as
// an argument of "%s", so a percent sign in it is not taken as a format.
HRESULT QVDebugLogFile::writeRaw(const char* format, ...) {
  va_list args;
  va_start(args, format);
  HRESULT rc = UTILAbstractDebugLogFile::writeMsg(format, args);
  va_end(args);
  return rc;
}
