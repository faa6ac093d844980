// A file that another process reads (the companion's exchange files, the side
// files of a save), written whole or not at all: the bytes go to a file beside
// the target ("<target>.partial"), every write and the close are checked, and
// only a complete file is put in the target's place, in one step that replaces
// an older one. A reader therefore finds the old file or the new one, never a
// part of the new one; a write that fails (a full disk, a file-size limit, a
// folder in the target's place) leaves the target as it was and removes the
// partial file.
//
//   UTILExchangeFile file(temp + "catia_options.txt");
//   file.printf("%s\n", line);          // false once anything failed
//   if (FAILED(file.commit())) ...      // file.failure() names the step
//
// One object per file written, on the stack of the writer; one thread. An
// object destroyed without commit() discards what it wrote.
#pragma once

#include <cstdio>

#include "CATUnicodeString.h"
#include "WinTypes.h"

class UTILExchangeFile {
 public:
  // Opens the partial file in `mode` ("w": text, CR LF line ends as on
  // Windows; "wb": binary). When it cannot be opened the object is failed
  // ("fopen") and every write answers false.
  explicit UTILExchangeFile(const CATUnicodeString& path, const char* mode = "w");
  // Discards the partial file unless commit() ran.
  ~UTILExchangeFile();
  UTILExchangeFile(const UTILExchangeFile&) = delete;
  UTILExchangeFile& operator=(const UTILExchangeFile&) = delete;

  // The stream of the partial file, for a writer that writes through it
  // itself; null when it could not be opened or is closed. A failed write
  // there is seen at commit() (the stream's error flag), or told at once
  // with fail().
  FILE* stream() const { return _p_stream; }

  // Each writes its bytes; false, and the object failed, when they were not
  // all taken (or it had failed before: nothing more is written then).
  bool write(const char* text);
  bool printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // A write of the caller's own through stream() failed.
  void fail(const char* operation);
  bool failed() const { return _p_failure != nullptr; }
  // The first step that failed ("fopen", "fputs", "fprintf", "fclose",
  // "MoveFileExA", or the caller's own); empty when none did.
  const char* failure() const { return _p_failure ? _p_failure : ""; }

  // Closes the partial file and, when nothing failed, puts it in the target's
  // place: 0. E_FAIL when anything failed: the partial file is removed and
  // the target is as it was. Once only; later calls answer the same.
  HRESULT commit();
  // Closes and removes the partial file; the target is as it was. Nothing
  // after commit().
  void discard();

  const CATUnicodeString& path() const { return _path; }

 private:
  bool close();

  CATUnicodeString _path;
  CATUnicodeString _partial;
  FILE* _p_stream;
  const char* _p_failure;
  bool _opened;
  bool _done;
  HRESULT _result;
};
