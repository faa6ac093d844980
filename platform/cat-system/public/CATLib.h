// The host's C-style system services: files, directories, environment, login.
//
// Paths are 8-bit strings in the current code page (Windows-1252) written the
// Windows way; every call maps them through win::hostPath: "\" becomes "/" and
// the text is converted to UTF-8. Names keep their case: the layer does not
// emulate a case-insensitive file system, so "a.CATPart" and "a.catpart" are
// two files here.
//
// Status results are CATLibSuccess (0) or CATLibError (-1); a failing call also
// sets the Windows last error (GetLastError, WinBase.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "CATUnicodeString.h"

enum CATLibStatus { CATLibError = -1, CATLibSuccess = 0 };
#define CATLibSucceeded(status) ((status) == CATLibSuccess)

// ---- Files and directories -------------------------------------------------

// As access(): mode 0 tests existence, 2 write, 4 read (6 both). 0 when allowed, -1 otherwise.
int CATFileAccess(const char* path, int mode);

#define CATFileModeDirectory 0x4000
#define CATFileModeRegular 0x8000

struct CATFileInfo {
  // Type bits as the Windows runtime's stat gives them: 0x4000 directory, 0x8000
  // regular file. For a symbolic link these describe its target (none when the
  // target is missing).
  unsigned int mode = 0;
  long long size = 0;           // bytes
  long long lastWriteTime = 0;  // seconds since 1 January 1970 UTC
  // The entry itself is a symbolic link (a reparse point on Windows). Deleting
  // it with CATDeleteFile or CATDeleteDirectory removes the link, never its target.
  int isLink = 0;
};
CATLibStatus CATGetFileInfo(const char* path, CATFileInfo* info);

// A directory being listed. The entries are read when it is opened and come back
// sorted by name, "." and ".." first.
struct CATDirectory {
  void* handle = nullptr;
};
struct CATDirectoryEntry {
  char name[1024];  // the entry's name, 8-bit, without directory
};
CATLibStatus CATOpenDirectory(const char* path, CATDirectory* dir);
// Reads the next entry; at the end, *endOfDir becomes 1 and the entry is empty.
CATLibStatus CATReadDirectory(CATDirectory* dir, CATDirectoryEntry* entry, int* endOfDir);
CATLibStatus CATCloseDirectory(CATDirectory* dir);

// One level; fails when the path exists or its parent does not.
CATLibStatus CATCreateDirectory(const char* path);
// An empty directory, or a symbolic link to a directory (the link is removed).
CATLibStatus CATDeleteDirectory(const char* path);
// A file or a symbolic link (the link is removed); fails for a directory.
CATLibStatus CATDeleteFile(const char* path);
// Renames or moves; fails when the target exists, as Windows does.
CATLibStatus CATRenameFile(const char* from, const char* to);

// Opens a stream with the layer's fopen (WinCRT.h: text mode writes CRLF); the
// descriptor identifies it for CATFClose.
CATLibStatus CATFOpen(const char* path, const char* mode, unsigned int* descriptor);
CATLibStatus CATFClose(unsigned int descriptor);

// Copies the bytes of a file; mode 0 replaces an existing target (no other mode).
// The copy keeps the source's last-write time, as a Windows file copy does. A
// file is not copied onto itself (the call fails, as on Windows). The bytes go
// to a name beside the target that takes the target's name once the copy is
// whole: a copy that fails half-way leaves the target as it was (or absent).
CATLibStatus CATFCopy(const char* source, const char* target, int mode);

// The first file of that name along a path list (folders separated by ";"):
// folder and name joined as CATMakePath does. A new string (malloc) that the
// caller frees with free(), or null when no folder of the list holds such a file.
char* CATFindPath(const char* fileName, const char* pathList);

// ---- Path strings (no file system access) -----------------------------------

// dir + "\" + name; no separator is added when dir is empty or already ends with one.
void CATMakePath(const CATUnicodeString& dir, const CATUnicodeString& name, CATUnicodeString& path);
// Splits off the last component at the last "\" or "/": dir is the text before
// it (a root keeps its separator: "\" or "C:\"), name the text after. A path
// without separator gives an empty dir; a path ending with a separator an empty name.
CATLibStatus CATSplitPath(const CATUnicodeString& path, CATUnicodeString& dir, CATUnicodeString& name);

// The long form of an existing path: the path itself (there are no 8.3 short
// names here). buffer holds 512 bytes. Fails when the path does not exist or is
// too long for the buffer.
CATLibStatus CATGetLongName(const char* path, char* buffer);

// ---- Environment and login --------------------------------------------------

// The value of an environment variable; fails when it is not set. The 8-bit form
// is converted from the UTF-8 environment to the current code page; *value is
// allocated with malloc and released by the caller with free().
CATLibStatus CATGetEnvValue(const char* name, char** value);
CATLibStatus CATGetEnvValue(const char* name, CATUnicodeString& value);
CATLibStatus CATGetEnvValue(const CATUnicodeString& name, CATUnicodeString& value);

// The operating-system login name, 8-bit, into buffer (size bytes, terminator
// included); fails when it cannot be read or does not fit.
CATLibStatus CATGetLoginName(char* buffer, size_t size);

namespace catlib {
// Test side: replaces the login name (UTF-8) that CATGetLoginName answers; an
// empty optional gives the real one back. setLoginNameUnavailable makes it fail.
void setLoginName(std::optional<std::string> name);
void setLoginNameUnavailable(bool unavailable);
}  // namespace catlib
