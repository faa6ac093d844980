/*
 * Writes a text file beside its target, under the target's name plus a suffix, and moves it into
 * place only when everything succeeded. The constructor opens the partial file, write and printf
 * fill it, and commit closes and moves it; an object destroyed without commit discards it. The
 * first failure is remembered and decides the outcome, and _done lets commit or discard take
 * effect only once.
 */
#include "UTILExchangeFile.h"

#include <cstdarg>

#include "WinBase.h"
#include "WinCRT.h"
#include "WinError.h"

namespace {

const char* const kPartialSuffix = ".partial";

}  // namespace

UTILExchangeFile::UTILExchangeFile(const CATUnicodeString& path, const char* mode)
    : _path(path), _p_stream(nullptr), _p_failure(nullptr), _opened(false), _done(false), _result(E_FAIL) {
  _partial = path + kPartialSuffix;
  if (!path.IsNull() && mode) _p_stream = win_fopen(_partial.CastToCharPtr(), mode);
  _opened = _p_stream != nullptr;
  if (!_opened) _p_failure = "fopen";
}

UTILExchangeFile::~UTILExchangeFile() {
  if (!_done) discard();
}

bool UTILExchangeFile::write(const char* text) {
  if (failed()) return false;
  if (text && std::fputs(text, _p_stream) < 0) fail("fputs");
  return !failed();
}

bool UTILExchangeFile::printf(const char* format, ...) {
  if (failed()) return false;
  va_list arguments;
  va_start(arguments, format);
  const int written = std::vfprintf(_p_stream, format, arguments);
  va_end(arguments);
  if (written < 0) fail("fprintf");
  return !failed();
}

void UTILExchangeFile::fail(const char* operation) {
  // Keeps the first failure; errors that follow from it do not replace its operation name.
  if (!_p_failure) _p_failure = operation ? operation : "write";
}

// A write the stream only buffered fails at the latest here: its error flag,
// then the flush of the close.
bool UTILExchangeFile::close() {
  if (!_p_stream) return false;
  if (std::ferror(_p_stream)) fail("fputs");
  if (std::fclose(_p_stream) != 0) fail("fclose");
  _p_stream = nullptr;
  return !failed();
}

HRESULT UTILExchangeFile::commit() {
  if (_done) return _result;
  _done = true;
  // close comes first, since the move needs the flushed file with no stream of ours left on it. An
  // older target is replaced.
  if (close() && !MoveFileExA(_partial.CastToCharPtr(), _path.CastToCharPtr(), MOVEFILE_REPLACE_EXISTING))
    fail("MoveFileExA");
  if (failed()) {
    // Only a partial file of our own is removed, never what stood there before.
    if (_opened) win_remove(_partial.CastToCharPtr());
    _result = E_FAIL;
  } else {
    _result = S_OK;
  }
  return _result;
}

void UTILExchangeFile::discard() {
  if (_done) return;
  _done = true;
  if (_p_stream) std::fclose(_p_stream);
  _p_stream = nullptr;
  if (_opened) win_remove(_partial.CastToCharPtr());
  fail("discarded");
  _result = E_FAIL;
}
