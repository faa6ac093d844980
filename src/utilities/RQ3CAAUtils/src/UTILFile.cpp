/*
 * Gathers the file system helpers: existence and size, directory creation and listing, copying,
 * line reading, splitting and testing of names, and reading or setting file dates. Most of the
 * path work is done on the text alone, while the access and same-folder tests create a short-lived
 * probe file and look at what happens. Larger operations are built from the small ones: copyFile
 * first asks manageFilePathBeforeCopying, and checkAndMkdirs climbs with splitPathAndDirOrFileName
 * and tests with check_write_access. No state is shared between calls except constant texts and a
 * line buffer per thread. Results are HRESULTs, but several failures have positive codes of their
 * own.
 */
#include "UTILFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "CATLib.h"
#include "UTILString.h"
#include "UTILTrace.h"
#include "WinBase.h"
#include "WinCRT.h"
#include "WinNetwk.h"

using utiltrace::trace;

namespace {

// These codes are positive, so SUCCEEDED() holds for them as well. A caller that must tell them
// from success compares with S_OK or with the number.
const HRESULT kNoExtension = 301;
const HRESULT kDefaultFileName = 303;
const HRESULT kEmptyName = 304;
const HRESULT kCopyFailed = 306;
const HRESULT kDeleteFailed = 308;

const char* const kDot = ".";

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool endsWithSeparator(const CATUnicodeString& s) {
  int n = s.GetLengthInChar();
  return n > 0 && isSeparator(s.GetChar(n - 1));
}

int lastOf(const CATUnicodeString& text, const char* what) {
  // One ASCII character, the names' separators and dots, is looked for in place:
  // paths are split several times per instance of a model.
  if (what && what[0] > 0 && !what[1]) {
    // Each ASCII character as a text, made once: the search then runs over the bytes.
    static const CATUnicodeString* const kOne = [] {
      // The table is built on the first call and lives until the process ends. Entry 0 stays empty
      // and is not reached, since the test above wants a character greater than zero.
      auto* texts = new CATUnicodeString[128];
      for (int c = 1; c < 128; ++c) {
        const char one[2] = {static_cast<char>(c), '\0'};
        texts[c] = one;
      }
      return texts;
    }();
    return text.SearchSubString(kOne[static_cast<unsigned char>(what[0])], -1,
                                CATUnicodeString::CATSearchModeBackward);
  }
  return text.SearchSubString(what, -1, CATUnicodeString::CATSearchModeBackward);
}

// dir and name joined by one separator.
CATUnicodeString join(const CATUnicodeString& dir, const CATUnicodeString& name) {
  CATUnicodeString path;
  CATMakePath(dir, name, path);
  return path;
}

CATUnicodeString lower(const CATUnicodeString& s) {
  CATUnicodeString copy = s;
  copy.ToLower();
  return copy;
}

// Whether `text` begins with `prefix` ignoring case, and the prefix ends on a
// separator boundary of `text` (it ends with a separator itself, or `text` has
// one, or nothing, right after it).
bool beginsWithFolder(const CATUnicodeString& text, const CATUnicodeString& prefix) {
  int n = prefix.GetLengthInChar();
  if (n > text.GetLengthInChar()) return false;
  if (lower(text.SubString(0, n)) != lower(prefix)) return false;
  // The boundary test keeps sibling folders apart: "C:\data" has 7 characters, and in
  // "C:\database\x" the character at index 7 is "b", so the answer is false. In "C:\data\x" it is
  // a separator. An empty prefix matches any text.
  if (n == 0 || endsWithSeparator(prefix) || n == text.GetLengthInChar()) return true;
  return isSeparator(text.GetChar(n));
}

bool isDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

bool isDirectoryInfo(const CATFileInfo& info) { return (info.mode & CATFileModeDirectory) != 0; }

}  // namespace

CATUnicodeString UTILFile::getPathSeparator() { return CATUnicodeString("\\"); }

char UTILFile::getPathSeparatorAsCharacter() { return '\\'; }

// ---- Existence and information

bool UTILFile::existingFile(const CATUnicodeString& path) {
  return !path.IsNull() && CATFileAccess(path.CastToCharPtr(), 0) == 0;
}

bool UTILFile::isAnExistingDirectory(const CATUnicodeString& path) {
  if (!existingFile(path)) return false;
  CATFileInfo info;
  return CATGetFileInfo(path.CastToCharPtr(), &info) == CATLibSuccess && isDirectoryInfo(info);
}

// Permission is tested by really opening the directory; the handle is closed again at once, so
// nothing is left for the caller to release.
bool UTILFile::readableFolder(const CATUnicodeString& path) {
  CATDirectory dir;
  if (path.IsNull() || CATOpenDirectory(path.CastToCharPtr(), &dir) != CATLibSuccess) return false;
  CATCloseDirectory(&dir);
  return true;
}

// Compares the two texts, not what the files contain. Compare answers non-zero for equal texts,
// here and wherever it is used below.
bool UTILFile::filesAreEqual(const CATUnicodeString& a, const CATUnicodeString& b) {
  return a.Compare(b) != 0;
}

HRESULT UTILFile::getFileSize(const CATUnicodeString& path, long& size) {
  const char* context = "UTILFile::getFileSize";
  size = 0;
  // Sizes are asked per document of a save: a file that answers its facts
  // exists, so one look at it is enough. A link that leads nowhere answers
  // without a type and takes the whole way below, as any failure does.
  CATFileInfo known;
  if (!path.IsNull() && CATGetFileInfo(path.CastToCharPtr(), &known) == CATLibSuccess &&
      (known.mode & (CATFileModeDirectory | CATFileModeRegular | 0777)) != 0) {
    if (isDirectoryInfo(known)) {
      trace(context, "%s is a directory\n", path.CastToCharPtr());
      return E_FAIL;
    }
    size = static_cast<long>(known.size);
    return S_OK;
  }
  // Reached when the first look gave no usable facts; the steps are repeated one by one so that
  // the trace names the one that failed.
  if (!existingFile(path)) {
    trace(context, "File doesn't exist\n");
    return E_FAIL;
  }
  CATFileInfo info;
  if (CATGetFileInfo(path.CastToCharPtr(), &info) != CATLibSuccess) {
    trace(context, "Can't accès to file infos\n");
    return E_FAIL;
  }
  if (isDirectoryInfo(info)) {
    trace(context, "%s is a directory\n", path.CastToCharPtr());
    return E_FAIL;
  }
  size = static_cast<long>(info.size);
  return S_OK;
}

// Serves callers with a 32-bit size: 2147483647 bytes are still answered, one byte more is an
// error with size left at 0 instead of a wrapped number.
HRESULT UTILFile::getFileSize(const CATUnicodeString& path, LONG& size) {
  size = 0;
  long wide = 0;
  HRESULT rc = getFileSize(path, wide);
  if (FAILED(rc)) return rc;
  if (wide > 0x7FFFFFFFL) {
    trace("UTILFile::getFileSize", "Can't accès to file infos\n");
    return E_FAIL;
  }
  size = static_cast<LONG>(wide);
  return S_OK;
}

// A line matches only as a whole and byte for byte. readLine hands over at most 511 characters at
// a time, so a longer line is compared piece by piece and a wanted text beyond that length is not
// found.
bool UTILFile::existingLineInFile(const CATUnicodeString& file, const CATUnicodeString& line) {
  FILE* stream = win_fopen(file.CastToCharPtr(), "r");
  if (!stream) return false;
  const char* wanted = line.CastToCharPtr();
  char buffer[512];
  bool found = false;
  while (!found && !std::ferror(stream)) {
    readLine(buffer, stream);
    // An empty text from a read that met the end of the file is no line.
    if (buffer[0] == '\0' && std::feof(stream)) break;
    found = std::strcmp(buffer, wanted) == 0;
    if (std::feof(stream)) break;
  }
  std::fclose(stream);
  return found;
}

// Looks at colons only. The search starts at index 1, and one colon is accepted, as in "C:\a"; a
// second one, as in "C:\a:b", makes the path invalid. A first colon that is the last character has
// nothing after it to check. The size test comes before the subtraction, which would wrap for a
// shorter text.
bool UTILFile::isPathValid(const CATUnicodeString& path) {
  const std::u16string& text = path.GetText16();
  size_t first = text.find(u':', 1);
  if (first == std::u16string::npos || text.size() < 2 || first > text.size() - 2) return true;
  return text.find(u':', first + 1) == std::u16string::npos;
}

// ---- Directories

HRESULT UTILFile::createDirectories(const CATUnicodeString& path) {
  CATUnicodeString target;
  deleteSeparatorsAtEndOfPath(path, target);
  // The path was empty or made of separators only, such as "\": there is nothing to create, so the
  // answer is whether it already is a directory.
  if (target.IsNull()) return isAnExistingDirectory(path) ? S_OK : E_FAIL;
  if (isAnExistingDirectory(target)) return S_OK;
  // Something that is not a directory already has this name, so no directory can be made here.
  if (existingFile(target)) return E_FAIL;
  CATUnicodeString parent, name;
  CATSplitPath(target, parent, name);
  // Parents are created first, from the top down as the recursion returns. A parent equal to the
  // target is a root that splits no further; without that test the recursion would not end.
  if (!parent.IsNull() && parent != target && FAILED(createDirectories(parent))) return E_FAIL;
  if (CATCreateDirectory(target.CastToCharPtr()) == CATLibSuccess) return S_OK;
  // Another process may have created the directory between the test and the call; what counts is
  // that it exists now.
  return isAnExistingDirectory(target) ? S_OK : E_FAIL;
}

// Climbs to the nearest existing ancestor, tests write access there, and creates the missing
// levels on the way back. A directory made here is reported writable without a probe of its own.
// Each path that returns E_FAIL leaves writable false, while an existing directory without write
// access gives S_OK with writable false, so both answers have to be read.
HRESULT UTILFile::checkAndMkdirs(const CATUnicodeString& path, bool& writable) {
  writable = true;
  if (isAnExistingDirectory(path)) {
    writable = SUCCEEDED(check_write_access(path));
    return S_OK;
  }
  CATUnicodeString parent, name;
  splitPathAndDirOrFileName(path, parent, name);
  // An empty name means the path has no parent left to try; this is what ends the recursion.
  if (name.IsNull()) {
    writable = false;
    return E_FAIL;
  }
  bool parentWritable = false;
  // The parent may exist and still refuse writing, which comes back as S_OK with a false flag;
  // creating a child is not attempted then.
  if (FAILED(checkAndMkdirs(parent, parentWritable)) || !parentWritable) {
    writable = parentWritable;
    return E_FAIL;
  }
  if (CATCreateDirectory(path.CastToCharPtr()) != CATLibSuccess) {
    writable = false;
    return E_FAIL;
  }
  return S_OK;
}

HRESULT UTILFile::checkAndMkdirs(const CATUnicodeString& path, unsigned char& writable) {
  bool flag = false;
  HRESULT rc = checkAndMkdirs(path, flag);
  writable = flag ? 1 : 0;
  return rc;
}

// Tests access by creating a file, since that is the operation callers are about to need. Time,
// computer, user and directory name go into the probe's name so that several users testing one
// shared folder get different files: for "C:\out" it may be
// "C:\out\1700000000_PC1_ann_out_temoin.txt". An unset variable just leaves its place empty.
HRESULT UTILFile::check_write_access(const CATUnicodeString& dir) {
  CATUnicodeString parent, last;
  splitPathAndDirOrFileName(dir, parent, last);
  CATUnicodeString seconds, computer, user;
  seconds.BuildFromNum(static_cast<long>(std::time(nullptr)), "%ld");
  if (CATGetEnvValue("COMPUTERNAME", computer) != CATLibSuccess) computer = CATUnicodeString();
  if (CATGetEnvValue("USERNAME", user) != CATLibSuccess) user = CATUnicodeString();
  CATUnicodeString probe =
      dir + getPathSeparator() + seconds + "_" + computer + "_" + user + "_" + last + "_" + "temoin.txt";
  FILE* stream = win_fopen(probe.CastToCharPtr(), "w");
  if (!stream) return E_FAIL;
  std::fclose(stream);
  // The result is ignored: creating the probe has already answered the question.
  deleteFile(probe);
  return S_OK;
}

HRESULT UTILFile::deleteEmptyDirectory(const CATUnicodeString& dir) {
  if (dir.IsNull()) return E_FAIL;
  return CATDeleteDirectory(dir.CastToCharPtr()) == CATLibSuccess ? S_OK : E_FAIL;
}

// Replaces the list with the bare names of the files directly in dir. Names that are directories
// are left out, which removes "." and ".." as well, so no separate test for them is needed.
HRESULT UTILFile::getAllFilesInDir(const CATUnicodeString& dir, CATListValCATUnicodeString& list) {
  list.RemoveAll();
  CATDirectory handle;
  if (dir.IsNull() || CATOpenDirectory(dir.CastToCharPtr(), &handle) != CATLibSuccess) {
    trace("UTILFile::getAllFilesInDir", "ERROR : Directory %s cannot be opened.\n", dir.CastToCharPtr());
    return E_FAIL;
  }
  CATDirectoryEntry entry;
  int end = 0;
  while (CATReadDirectory(&handle, &entry, &end) == CATLibSuccess && !end) {
    CATUnicodeString name(entry.name);
    if (!isAnExistingDirectory(join(dir, name))) list.Append(name);
  }
  CATCloseDirectory(&handle);
  return S_OK;
}

// Appends full paths to the lists without clearing them; a null list means that kind is not
// wanted. With oneLevelBelow the entries of direct subdirectories are added too, each directory
// before its contents.
HRESULT UTILFile::getListOfFilesAndDirectories(const CATUnicodeString& dir, CATListValCATUnicodeString* files,
                                               CATListValCATUnicodeString* dirs, bool oneLevelBelow) {
  const char* context = "UTILFile::getListOfFilesAndDirectories";
  CATDirectory handle;
  if (dir.IsNull() || CATOpenDirectory(dir.CastToCharPtr(), &handle) != CATLibSuccess) {
    trace(context, "ERROR : Directory %s cannot be opened.\n", dir.CastToCharPtr());
    return E_FAIL;
  }
  HRESULT result = S_OK;
  CATDirectoryEntry entry;
  int end = 0;
  while (CATReadDirectory(&handle, &entry, &end) == CATLibSuccess && !end) {
    if (isDotEntry(entry.name)) continue;
    CATUnicodeString path = join(dir, entry.name);
    if (isAnExistingDirectory(path)) {
      if (dirs) dirs->Append(path);
      // Passing false stops the descent after one level. A subdirectory that cannot be read turns
      // the result into E_FAIL, but the remaining entries are still listed.
      if (oneLevelBelow && FAILED(getListOfFilesAndDirectories(path, files, dirs, false))) result = E_FAIL;
    } else if (files) {
      files->Append(path);
    }
  }
  if (CATCloseDirectory(&handle) != CATLibSuccess) {
    trace(context, "ERROR : Directory %s cannot be closed.\n", dir.CastToCharPtr());
    return E_FAIL;
  }
  return result;
}

// Walks the whole tree below dir and appends the bare names, without their folder, of entries that
// begin with prefix. The comparison is by bytes and respects case, an empty prefix matches every
// name, and the extension is not tested. A directory that cannot be opened or read gives -1, yet
// names already found stay in the list.
HRESULT UTILFile::getCGRFiles(const CATUnicodeString& dir, const CATUnicodeString& prefix,
                              CATListValCATUnicodeString& list) {
  CATDirectory handle;
  if (dir.IsNull() || CATOpenDirectory(dir.CastToCharPtr(), &handle) != CATLibSuccess) return -1;
  HRESULT result = S_OK;
  std::string wanted = prefix.CastToCharPtr();
  CATDirectoryEntry entry;
  int end = 0;
  while (true) {
    if (CATReadDirectory(&handle, &entry, &end) != CATLibSuccess) {
      result = -1;
      break;
    }
    if (end) break;
    if (isDotEntry(entry.name)) continue;
    if (std::strncmp(entry.name, wanted.c_str(), wanted.size()) == 0)
      list.Append(CATUnicodeString(entry.name));
    CATUnicodeString path = join(dir, entry.name);
    // Each level makes the path longer, so the limit of 260 characters also ends a descent through
    // links that lead back up the tree.
    if (prefix.GetLengthInChar() < 260 && path.GetLengthInChar() < 260 && isAnExistingDirectory(path) &&
        getCGRFiles(path, prefix, list) < 0)
      result = -1;
  }
  CATCloseDirectory(&handle);
  return result;
}

// ---- Files

HRESULT UTILFile::createFile(const CATUnicodeString& path) {
  unsigned int descriptor = 0;
  // A null path is turned into a library error without an open, so it takes the same trace and
  // return as a failed one.
  CATLibStatus rc = path.IsNull() ? CATLibError : CATFOpen(path.CastToCharPtr(), "w", &descriptor);
  if (rc == CATLibSuccess) rc = CATFClose(descriptor);
  if (rc != CATLibSuccess) trace("UTILFile::createFile", "ERROR creating %s\n", path.CastToCharPtr());
  // The library's own status is returned here, not S_OK or E_FAIL.
  return rc;
}

// A file that does not exist counts as deleted, so the call can be repeated. A refused deletion
// gives 308, which FAILED() does not catch.
HRESULT UTILFile::deleteFile(const CATUnicodeString& path) {
  if (!existingFile(path)) return S_OK;
  if (CATDeleteFile(path.CastToCharPtr()) != CATLibSuccess) {
    trace("UTILFile::deleteFile", "System was unable to delete file %s\n", path.CastToCharPtr());
    return kDeleteFailed;
  }
  return S_OK;
}

HRESULT UTILFile::renameFile(const CATUnicodeString& from, const CATUnicodeString& to) {
  if (from.IsNull() || to.IsNull()) return E_FAIL;
  return CATRenameFile(from.CastToCharPtr(), to.CastToCharPtr()) == CATLibSuccess ? S_OK : E_FAIL;
}

// S_OK means that target holds the file, not that bytes were moved: when both paths name one file
// nothing is copied. Failures give 306, which is positive.
HRESULT UTILFile::copyFile(const CATUnicodeString& source, const CATUnicodeString& target) {
  const char* context = "UTILFile::copyFile";
  bool needed = false;
  HRESULT rc = manageFilePathBeforeCopying(source, target, needed);
  // Not knowing whether the two name one file is no success: nothing was copied.
  if (FAILED(rc)) {
    trace(context, "Error while copying file %s to %s\n", source.CastToCharPtr(), target.CastToCharPtr());
    return kCopyFailed;
  }
  if (!needed) return S_OK;
  if (!existingFile(source) || CATFCopy(source.CastToCharPtr(), target.CastToCharPtr(), 0) != CATLibSuccess) {
    trace(context, "Error while copying file %s to %s\n", source.CastToCharPtr(), target.CastToCharPtr());
    return kCopyFailed;
  }
  return S_OK;
}

// Sets needed when source and target are different files. Different file names settle it at once,
// and so do equal directory texts; only equal names in differently written directories need the
// probe. With Z: connected to \\srv\share, Z:\p\a.cgr and \\srv\share\p\a.cgr are one file, and
// copying it onto itself must be avoided.
HRESULT UTILFile::manageFilePathBeforeCopying(const CATUnicodeString& source, const CATUnicodeString& target,
                                              bool& needed) {
  const char* context = "UTILFile::manageFilePathBeforeCopying";
  needed = false;
  CATUnicodeString sourceDir, sourceName, targetDir, targetName;
  splitPathAndFileName(source, sourceDir, sourceName);
  splitPathAndFileName(target, targetDir, targetName);
  if (sourceName.Compare(targetName) == 0) {
    trace(context, "file name %s and %s are different, so we need to copy files.\n",
          sourceName.CastToCharPtr(), targetName.CastToCharPtr());
    needed = true;
    return S_OK;
  }
  if (sourceDir.Compare(targetDir) != 0) return S_OK;

  // Two directory strings may name one folder (a mapped drive and its network
  // path): a probe made in the target folder tells whether it shows in the source one.
  CATUnicodeString probeName = UTILString::genUuid();
  CATUnicodeString targetProbe = join(targetDir, probeName);
  CATUnicodeString sourceProbe = join(sourceDir, probeName);
  FILE* probe = win_fopen(targetProbe.CastToCharPtr(), "w");
  if (!probe) {
    trace(context, "Error opening log file %s\n", targetProbe.CastToCharPtr());
    return E_FAIL;
  }
  std::fclose(probe);
  HRESULT result = S_OK;
  // Seeing the probe through the source directory proves that both are one folder, so needed stays
  // false.
  FILE* seen = win_fopen(sourceProbe.CastToCharPtr(), "r");
  if (seen) {
    std::fclose(seen);
  } else if (errno == ENOENT) {
    // Only "no such file" proves two folders. errno still belongs to the open just above, so no
    // other call may come between them.
    needed = true;
  } else {
    result = E_FAIL;
  }
  // Runs for all three outcomes, so the probe does not stay in the target folder.
  deleteFile(targetProbe);
  return result;
}

// The caller's buffer must hold 512 bytes, as up to 511 characters and the terminating zero are
// copied. At the end of the stream or on an error the buffer is left empty, which looks like an
// empty line; callers ask feof or ferror to tell them apart.
void UTILFile::readLine(char* buffer, FILE* stream) {
  if (!buffer) return;
  buffer[0] = '\0';
  if (!stream) return;
  char line[512];
  if (!std::fgets(line, sizeof line, stream)) return;
  // strlen stops at a zero byte, so a line containing one is cut there; the overloads based on
  // nextLine keep it.
  size_t n = std::strlen(line);
  bool lineEnd = false;
  if (n > 0 && line[n - 1] == '\n') {
    --n;
    if (n > 0 && line[n - 1] == '\r') --n;
    lineEnd = true;
  } else if (n > 0 && line[n - 1] == '\r') {
    // A CR LF pair cut by the full buffer: its LF belongs to this line.
    --n;
    lineEnd = true;
    int c = std::fgetc(stream);
    if (c != '\n' && c != EOF) std::ungetc(c, stream);
  }
  line[n] = '\0';
  if (!lineEnd) {
    // The buffer is full (or the file ended): a line end that follows at once
    // belongs to this line. Only the line end is consumed, never the next line's text.
    int c = std::fgetc(stream);
    // Example: 511 characters followed by CR LF fill the buffer exactly. The CR is read here and
    // the LF after it, so the next call starts with the next line instead of returning an empty
    // one.
    if (c == '\r') {
      int d = std::fgetc(stream);
      if (d != '\n' && d != EOF) std::ungetc(d, stream);
    } else if (c != '\n' && c != EOF) {
      std::ungetc(c, stream);
    }
  }
  // n + 1 takes the terminating zero along.
  std::memcpy(buffer, line, n + 1);
}

namespace {

// The line buffer of getline, one per thread, kept between reads; one that a
// very long line made large is given back.
struct LineBuffer {
  char* data = nullptr;
  size_t size = 0;
  // getline allocates with malloc, so the memory goes back through free, not delete. It runs when
  // the thread ends.
  ~LineBuffer() { std::free(data); }
};
const size_t kLineBufferKept = 1 << 20;

// The next line of the stream without its line end, into `take`; false at
// the end of the stream or on a read error, where `take` is not called.
template <class Take>
bool nextLine(FILE* stream, Take take) {
  if (!stream) return false;
  // getline tells how many bytes it read, a zero byte of the line included,
  // and reads the line whole whatever its length.
  thread_local LineBuffer buffer;
  // A last line without a line end is still returned; -1 stands for the end of the stream as well
  // as for an error.
  const ssize_t n = ::getline(&buffer.data, &buffer.size, stream);
  if (n <= 0) return false;
  size_t length = static_cast<size_t>(n);
  if (buffer.data[length - 1] == '\n') --length;
  if (length > 0 && buffer.data[length - 1] == '\r') --length;
  // The pointer is valid only during this call: the buffer may be freed just below and is
  // overwritten by the next read, so take has to copy what it keeps.
  take(buffer.data, length);
  if (buffer.size > kLineBufferKept) {
    std::free(buffer.data);
    // Null and zero together tell getline to allocate afresh; a dangling pointer here would be
    // reused by the next read on this thread.
    buffer.data = nullptr;
    buffer.size = 0;
  }
  return true;
}

}  // namespace

// The return value, not the text, tells the end: an empty line gives true with an empty text.
bool UTILFile::readLine(FILE* stream, std::string& line) {
  line.clear();
  return nextLine(stream, [&](const char* text, size_t length) { line.append(text, length); });
}

bool UTILFile::readLine(FILE* stream, CATUnicodeString& line) {
  // Side files are read line by line per document of a save: the text is
  // made once, from the read buffer.
  const bool read =
      nextLine(stream, [&](const char* text, size_t length) { line = CATUnicodeString(text, length); });
  if (!read) line = CATUnicodeString();
  return read;
}

// ---- Names and paths

CATUnicodeString UTILFile::getExtension(const CATUnicodeString& name) {
  // Expects a file name, not a path, as the last dot of the whole text counts. "a.b.cgr" gives
  // "cgr"; a name without a dot and one that ends with it both give an empty text.
  int pos = lastOf(name, kDot);
  if (pos < 0) return CATUnicodeString();
  return name.SubString(pos + 1, name.GetLengthInChar() - pos - 1);
}

HRESULT UTILFile::getFileNameAndExtension(const CATUnicodeString& name, CATUnicodeString& left,
                                          CATUnicodeString& right) {
  const char* context = "UTILFile::getFileNameAndExtension";
  if (name.IsNull()) {
    left = CATUnicodeString();
    right = CATUnicodeString();
    trace(context, "Empty string\n");
    return kEmptyName;
  }
  static const CATUnicodeString kDotText(kDot);
  // The split reads this copy, so left or right may be the same object as name.
  CATUnicodeString copy = name;
  if (UTILString::getLeftAndRightStrings(copy, kDotText, left, right) != 0) {
    left = copy;
    right = CATUnicodeString();
    trace(context, "Extension not found in %s\n", copy.CastToCharPtr());
    return kNoExtension;
  }
  return S_OK;
}

// Cuts at the last dot: "a.b.CATPart" gives "a.b". With no dot, or with the only one in front as
// in ".cgr", the whole name is handed out with 303, so out is usable although the result is not
// S_OK.
HRESULT UTILFile::getFileNameWithoutExtension(const CATUnicodeString& name, CATUnicodeString& out) {
  const char* context = "UTILFile::getFileNameWithoutExtension";
  if (name.IsNull()) {
    out = CATUnicodeString();
    trace(context, "Empty string\n");
    return kEmptyName;
  }
  int pos = lastOf(name, kDot);
  if (pos <= 0) {
    if (pos < 0) trace(context, "Extension not found in %s\n", name.CastToCharPtr());
    out = name;
    trace(context, "Default filename = %s\n", out.CastToCharPtr());
    return kDefaultFileName;
  }
  out = name.SubString(0, pos);
  return S_OK;
}

// The extension must equal one of the words in full, so "CATAnalysisResults" is not taken for
// "CATAnalysis". No match is no error either: type receives the fallback word below and the result
// stays S_OK.
HRESULT UTILFile::getDocumentRealTypeFromFileName(const CATUnicodeString& name, CATUnicodeString& type) {
  static const char* const kTypes[] = {
      "CATPart", "CATProduct", "CATDrawing", "wrl",         "CATShape",           "model",
      "cgr",     "jt",         "CATProcess", "CATAnalysis", "CATAnalysisResults", "CATAnalysisComputations"};
  CATUnicodeString extension = getExtension(name);
  for (const char* word : kTypes) {
    if (extension.Compare(word) != 0) {
      type = word;
      return S_OK;
    }
  }
  type = "UnknowDocType";
  return S_OK;
}

namespace {

// Compare tells texts of different lengths apart, so an extension of another
// length is answered before any text is made: names are tested per instance.
// The extension has the word's length when a dot stands that far from the end
// and no other follows; a dot in the tail fails the comparison with the word.
bool hasExtension(const CATUnicodeString& name, const CATUnicodeString& ext, const CATUnicodeString& wanted) {
  const int length = wanted.GetLengthInChar();
  // A given extension decides alone, without a look at the name, and has to come without its dot.
  if (!ext.IsNull()) return ext.GetLengthInChar() == length && ext.Compare(wanted) != 0;
  // Example: "wheel.CATPart" has 13 characters and "CATPart" 7, so the dot must stand at 13 - 7 -
  // 1 = 5, which it does. A negative index means the name is too short to hold the dot and the
  // word.
  const int dot = name.GetLengthInChar() - length - 1;
  if (dot < 0 || name.GetChar(dot) != u'.') return false;
  return name.SubString(dot + 1, length).Compare(wanted) != 0;
}

}  // namespace

namespace {

// Characters Windows keeps out of a file name; "\\" and "/" separate folders,
// ":" makes a drive or a stream.
bool forbiddenInFileName(char16_t c) {
  return c < 0x20 || c == 0x7F || std::u16string_view(u"\\/<>:\"|?*").find(c) != std::u16string_view::npos;
}

// The digits Windows reads after COM and LPT as a port: 0 to 9 and the
// superscripts one, two and three.
bool isPortDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || c == u'\u00B9' || c == u'\u00B2' || c == u'\u00B3';
}

// CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9 (and COM¹ ... LPT³) name devices,
// also before an extension and in any letter case: "con.txt" opens the
// console, not a file.
bool isDeviceName(const std::u16string& text) {
  // Cuts at the first dot, not the last: "nul.tar.gz" is judged as "nul". Blanks before the dot
  // are dropped too, so "con .txt" is still CON.
  std::u16string base = text.substr(0, text.find(u'.'));
  while (!base.empty() && base.back() == u' ') base.pop_back();
  // Only ASCII letters are raised, which is enough for the names compared below and does not
  // depend on a locale.
  for (char16_t& c : base)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  if (base == u"CON" || base == u"PRN" || base == u"AUX" || base == u"NUL") return true;
  // Exactly four characters are wanted: "com1.log" is the device COM1, while "COM10" and "COM" are
  // ordinary names.
  return base.size() == 4 && (base.compare(0, 3, u"COM") == 0 || base.compare(0, 3, u"LPT") == 0) &&
         isPortDigit(base[3]);
}

}  // namespace

// Tells whether a text can stand alone as the name of one file: "a.cgr" passes, "..\a.cgr", "C:a"
// and "nul.txt" do not. The tests build on each other, since the later ones judge the wide text
// and that is only meaningful once it equals the 8-bit form used for opening.
bool UTILFile::isPlainFileName(const CATUnicodeString& name) {
  // The file is opened by the name's 8-bit form, where a character the code
  // page lacks is "?" (on Windows a look-alike, even "\" or "/"): that form
  // must be the name itself, or the rule below would judge another name.
  if (CATUnicodeString(name.CastToCharPtr()) != name) return false;
  const std::u16string text = name.GetText16();
  // Windows drops a trailing dot or blank: "x." would be "x", ".." the parent folder.
  if (text.empty() || text.back() == u'.' || text.back() == u' ') return false;
  for (char16_t c : text)
    if (forbiddenInFileName(c)) return false;
  return !isDeviceName(text);
}

// An empty ext lets the tail of name decide. The word is a static, built once rather than per
// call, and the comparison is with the whole extension; the five tests that follow work the same
// way.
bool UTILFile::isACATPart(const CATUnicodeString& name, CATUnicodeString ext) {
  static const CATUnicodeString kWord("CATPart");
  return hasExtension(name, ext, kWord);
}
bool UTILFile::isACATProduct(const CATUnicodeString& name, CATUnicodeString ext) {
  static const CATUnicodeString kWord("CATProduct");
  return hasExtension(name, ext, kWord);
}
bool UTILFile::isACATDrawing(const CATUnicodeString& name, CATUnicodeString ext) {
  static const CATUnicodeString kWord("CATDrawing");
  return hasExtension(name, ext, kWord);
}
bool UTILFile::isACATProcess(const CATUnicodeString& name, CATUnicodeString ext) {
  static const CATUnicodeString kWord("CATProcess");
  return hasExtension(name, ext, kWord);
}
bool UTILFile::isACATAnalysis(const CATUnicodeString& name, CATUnicodeString ext) {
  static const CATUnicodeString kWord("CATAnalysis");
  return hasExtension(name, ext, kWord);
}
bool UTILFile::isACatalog(const CATUnicodeString& name, CATUnicodeString ext) {
  static const CATUnicodeString kWord("catalog");
  return hasExtension(name, ext, kWord);
}

// Cuts at the last backslash, and at the last slash only if there is no backslash at all:
// "C:/a\b/c" gives "C:/a" and "b/c". The separator itself is in neither part. A text without one
// is all file name, and one that ends with it gives an empty file name.
HRESULT UTILFile::splitPathAndFileName(const CATUnicodeString& path, CATUnicodeString& dir,
                                       CATUnicodeString& file) {
  // An output that is the path itself would change it while it is read: a copy is split then.
  if (&path == &dir || &path == &file) {
    // Without the copy, writing dir would shorten the path before the file name is taken from it.
    const CATUnicodeString copy = path;
    return splitPathAndFileName(copy, dir, file);
  }
  int pos = lastOf(path, "\\");
  if (pos < 0) pos = lastOf(path, "/");
  if (pos < 0) {
    dir = CATUnicodeString();
    file = path;
  } else {
    dir = path.SubString(0, pos);
    file = path.SubString(pos + 1, path.GetLengthInChar() - pos - 1);
  }
  return S_OK;
}

// Unlike splitPathAndFileName, it ignores separators at the end, so "C:\a\b\" gives "C:\a" and
// "b". If no parent can be split off, dir is the given path and name stays empty, which
// checkAndMkdirs relies on to stop climbing.
HRESULT UTILFile::splitPathAndDirOrFileName(const CATUnicodeString& path, CATUnicodeString& dir,
                                            CATUnicodeString& name) {
  // The outputs are cleared before the path is read, and either may be the same object as path;
  // hence the copy.
  CATUnicodeString given = path;
  dir = CATUnicodeString();
  name = CATUnicodeString();
  if (given.IsNull()) return S_OK;
  CATUnicodeString trimmed;
  deleteSeparatorsAtEndOfPath(given, trimmed);
  CATUnicodeString dirPart, last;
  if (trimmed.GetLengthInChar() >= 2 && trimmed.SubString(0, 2) == "\\\\") {
    // The two leading backslashes of a network path are set aside for the split and put back after
    // it: "\\srv\share\d" is split as "srv\share\d" and its directory becomes "\\srv\share".
    CATSplitPath(trimmed.SubString(2, trimmed.GetLengthInChar() - 2), dirPart, last);
    if (!dirPart.IsNull()) dirPart = CATUnicodeString("\\\\") + dirPart;
  } else {
    CATSplitPath(trimmed, dirPart, last);
  }
  if (dirPart.IsNull()) {
    dir = given;
    return S_OK;
  }
  deleteSeparatorsAtEndOfPath(dirPart, dir);
  name = last;
  return S_OK;
}

// Can leave nothing: a text of separators only gives an empty out, and "C:\" gives "C:". Callers
// that need a root have to handle both.
HRESULT UTILFile::deleteSeparatorsAtEndOfPath(const CATUnicodeString& path, CATUnicodeString& out) {
  int n = path.GetLengthInChar();
  while (n > 0 && isSeparator(path.GetChar(n - 1))) --n;
  out = path.SubString(0, n);
  return S_OK;
}

HRESULT UTILFile::replaceDoubleBackSlash(const CATUnicodeString& path, CATUnicodeString& out) {
  if (path.IsNull()) {
    out = CATUnicodeString();
    return E_FAIL;
  }
  CATUnicodeString result = path;
  result.ReplaceAll("\\\\", "\\");
  // The replacement also halves the pair that begins a network path, so one backslash is put back:
  // "\\srv\\d" becomes "\srv\d" and then "\\srv\d". An empty text has returned above, so there is
  // a first character to read.
  if (result.GetChar(0) == u'\\') result = CATUnicodeString("\\") + result;
  out = result;
  return S_OK;
}

// The rest keeps its leading separator unless base ends with one: for "C:\Data\a\b.cgr", base
// "c:\data" gives "\a\b.cgr" and "c:\data\" gives "a\b.cgr". A path outside base, or equal to it,
// gives an empty text and still S_OK, so the caller tests out.
HRESULT UTILFile::getRelativePath(const CATUnicodeString& path, const CATUnicodeString& base,
                                  CATUnicodeString& out) {
  CATUnicodeString copy = path;
  int n = base.GetLengthInChar();
  out = CATUnicodeString();
  if (n < copy.GetLengthInChar() && beginsWithFolder(copy, base))
    out = copy.SubString(n, copy.GetLengthInChar() - n);
  return S_OK;
}

// Subfolders count as inside: "C:\data\sub\x" is cut to "C:\data\sub\" and begins with "C:\data".
// Only the texts are compared, ignoring case; the disk is not asked and ".." is not resolved. A
// text without a separator is taken as the folder itself.
HRESULT UTILFile::isInDir(const CATUnicodeString& file, const CATUnicodeString& dir, bool& flag) {
  flag = false;
  const std::u16string& text = file.GetText16();
  size_t cut = text.find_last_of(u"\\/");
  CATUnicodeString folder = cut == std::u16string::npos ? file : file.SubString(0, static_cast<int>(cut) + 1);
  flag = beginsWithFolder(folder, dir);
  return S_OK;
}

HRESULT UTILFile::isInDir(const CATUnicodeString& file, const CATUnicodeString& dir, unsigned char& flag) {
  bool inside = false;
  HRESULT rc = isInDir(file, dir, inside);
  flag = inside ? 1 : 0;
  return rc;
}

namespace {

// Asks for the long form of the whole path and, if that fails, resolves the parent and puts the
// last part back as written. "C:\PROGRA~1\new.txt" can thus become "C:\Program Files\new.txt"
// although new.txt does not exist yet.
CATUnicodeString longForm(const CATUnicodeString& path) {
  char buffer[512];
  if (CATGetLongName(path.CastToCharPtr(), buffer) == CATLibSuccess) return CATUnicodeString(buffer);
  CATUnicodeString parent, last;
  CATSplitPath(path, parent, last);
  // The recursion ends where nothing can be split off any more; a root that yields itself as
  // parent would otherwise repeat forever.
  if (parent.IsNull() || last.IsNull() || parent == path) return path;
  CATUnicodeString longParent = longForm(parent);
  if (longParent == parent) return path;  // nothing resolved: the text stays as written
  CATUnicodeString joined;
  CATMakePath(longParent, last, joined);
  return joined;
}

}  // namespace

// Works in place. Backslashes at the end are taken off for the lookup and a single one is put
// back, so "C:\x\\" comes out with one; a path that is just "\" keeps it.
HRESULT UTILFile::getLongPath(CATUnicodeString& path) {
  if (path.IsNull()) return S_OK;
  bool trailing = path.GetChar(path.GetLengthInChar() - 1) == u'\\';
  CATUnicodeString trimmed = path;
  int n = trimmed.GetLengthInChar();
  while (n > 1 && trimmed.GetChar(n - 1) == u'\\') --n;
  trimmed = trimmed.SubString(0, n);
  CATUnicodeString result = longForm(trimmed);
  if (trailing && result.GetChar(result.GetLengthInChar() - 1) != u'\\') result.Append("\\");
  path = result;
  return S_OK;
}

// Needs a drive letter form with a backslash, "Z:\...". With Z: connected to \\srv\share, "Z:\p\a"
// becomes "\\srv\share\p\a". Other forms and drives without a connection give E_FAIL with unc
// empty, which callers can read as "keep the path you have".
HRESULT UTILFile::getRealPathFromMappedDrive(const CATUnicodeString& path, CATUnicodeString& unc) {
  CATUnicodeString copy = path;
  unc = CATUnicodeString();
  if (copy.GetLengthInChar() < 3 || copy.GetChar(1) != u':' || copy.GetChar(2) != u'\\') return E_FAIL;
  // The drive is asked for as "Z:", without the backslash.
  std::u16string drive = copy.SubString(0, 2).GetText16();
  WCHAR remote[1024];
  DWORD length = 1024;
  if (WNetGetConnectionW(drive.c_str(), remote, &length) != NO_ERROR) return E_FAIL;
  remote[1023] = 0;
  CATUnicodeString share;
  share.SetText16(std::u16string(remote));
  // The text from index 2 on starts with the backslash, so no separator is added.
  unc = share + copy.SubString(2, copy.GetLengthInChar() - 2);
  return S_OK;
}

// ---- File dates

HRESULT UTILFile::getLastModifiedDate(const CATUnicodeString& path, CATUnicodeString& text) {
  // Gives the time in UTC as day/month/year hour:minute:second without leading zeros, so 5 March
  // 2024 may read "5/3/2024 7:4:9". setLastModifiedDate reads the same form back. On failure text
  // is empty.
  const char* context = "UTILFile::getLastModifiedDate";
  text = CATUnicodeString();
  // Sharing for reading only means the open fails while another handle has the file open for
  // writing.
  HANDLE file = CreateFileW(path.GetText16().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    trace(context, "Unable to access file %s: %d\n", path.CastToCharPtr(), static_cast<int>(GetLastError()));
    return E_FAIL;
  }
  FILETIME lastWrite;
  BOOL ok = GetFileTime(file, nullptr, nullptr, &lastWrite);
  // Taken before CloseHandle, which may overwrite the thread's last error.
  DWORD error = GetLastError();
  CloseHandle(file);
  if (!ok) {
    trace(context, "Unable to get file time for %s: %d\n", path.CastToCharPtr(), static_cast<int>(error));
    return E_FAIL;
  }
  SYSTEMTIME utc;
  if (!FileTimeToSystemTime(&lastWrite, &utc)) {
    trace(context, "Unable to get system time for %s: %d\n", path.CastToCharPtr(),
          static_cast<int>(GetLastError()));
    return E_FAIL;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%d:%d", utc.wDay, utc.wMonth, utc.wYear, utc.wHour,
                utc.wMinute, utc.wSecond);
  text = buffer;
  return S_OK;
}

// Every field is checked before the file is opened, so a bad text leaves the file untouched. The
// time is taken as UTC.
HRESULT UTILFile::setLastModifiedDate(const CATUnicodeString& path, const CATUnicodeString& text) {
  const char* context = "UTILFile::setLastModifiedDate";
  unsigned long day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
  // All six numbers are required; text after them is ignored. A minus sign makes %lu wrap to a
  // huge value, which the range checks below then refuse.
  if (std::sscanf(text.CastToCharPtr(), "%lu/%lu/%lu %lu:%lu:%lu", &day, &month, &year, &hour, &minute,
                  &second) < 6) {
    trace(context, "Cannot read last modified date: %s\n", text.CastToCharPtr());
    return E_FAIL;
  }
  if (day < 1 || day > 31) {
    trace(context, "Invalid day: %lu\n", day);
    return E_FAIL;
  }
  if (month < 1 || month > 12) {
    trace(context, "Invalid month: %lu\n", month);
    return E_FAIL;
  }
  // A FILETIME counts from the year 1601, and 30827 is the last year a SYSTEMTIME accepts.
  if (year < 1601 || year > 30827) {
    trace(context, "Invalid year: %lu\n", year);
    return E_FAIL;
  }
  if (hour > 23) {
    trace(context, "Invalid hour: %lu\n", hour);
    return E_FAIL;
  }
  if (minute > 59) {
    trace(context, "Invalid minute: %lu\n", minute);
    return E_FAIL;
  }
  if (second > 59) {
    trace(context, "Invalid second: %lu\n", second);
    return E_FAIL;
  }
  // Zeroing also sets the milliseconds, which the text does not carry, to 0.
  SYSTEMTIME utc{};
  utc.wYear = static_cast<WORD>(year);
  utc.wMonth = static_cast<WORD>(month);
  utc.wDay = static_cast<WORD>(day);
  utc.wHour = static_cast<WORD>(hour);
  utc.wMinute = static_cast<WORD>(minute);
  utc.wSecond = static_cast<WORD>(second);
  FILETIME lastWrite;
  // Catches what the single ranges let through, such as 31/2/2024.
  if (!SystemTimeToFileTime(&utc, &lastWrite)) {
    trace(context, "Unable to get file time for %s: %d\n", path.CastToCharPtr(),
          static_cast<int>(GetLastError()));
    return E_FAIL;
  }
  HANDLE file = CreateFileW(path.GetText16().c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    trace(context, "Unable to access file %s: %d\n", path.CastToCharPtr(), static_cast<int>(GetLastError()));
    return E_FAIL;
  }
  // The two null pointers leave the creation and last access times as they are.
  BOOL ok = SetFileTime(file, nullptr, nullptr, &lastWrite);
  DWORD error = GetLastError();
  CloseHandle(file);
  if (!ok) {
    trace(context, "Unable to modify file time for %s: %d\n", path.CastToCharPtr(), static_cast<int>(error));
    return E_FAIL;
  }
  return S_OK;
}

// Seconds since 1970 as an int; -1 reports a null path or a failed stat.
int UTILFile::getLastModificationDateOnFile(const char* path) {
  struct stat st;
  if (!path || win_stat(path, &st) != 0) {
    trace("UTILFile::getLastModificationDateOnFile", "stat method failed\n");
    return -1;
  }
  return static_cast<int>(st.st_mtime);
}

HRESULT UTILFile::setLastModificationDateOnFile(const char* path, const __int64& time) {
  const char* context = "UTILFile::setLastModificationDateOnFile";
  // utime sets both times at once, so the access time is read first and handed back unchanged
  // below.
  struct stat st;
  if (!path || win_stat(path, &st) != 0) {
    trace(context, "stat method failed\n");
    return E_FAIL;
  }
  struct utimbuf times;
  times.actime = st.st_atime;
  times.modtime = static_cast<time_t>(time);
  if (win_utime(path, &times) != 0) {
    trace(context, "utime method failed\n");
    return E_FAIL;
  }
  return S_OK;
}

// Returns 0 when the file's facts could be read and -1 otherwise; a null out asks just that. A
// given out must hold 30 bytes, though "2024-03-05-07.04.09" uses 20 with its zero. It is emptied
// first, so a failed conversion leaves an empty text with a result of 0.
int UTILFile::readLastModDateFile(const CATUnicodeString& path, bool utc, char* out) {
  if (out) out[0] = '\0';
  struct stat st;
  int rc = win_stat(path.CastToCharPtr(), &st);
  if (rc != 0) return -1;
  if (!out) return rc;
  struct tm fields;
  time_t when = st.st_mtime;
  // The _r forms fill our own fields instead of a buffer shared by all threads.
  bool ok = utc ? gmtime_r(&when, &fields) != nullptr : localtime_r(&when, &fields) != nullptr;
  // When strftime returns 0 the contents of out are undefined, hence the reset.
  if (ok && std::strftime(out, 30, "%Y-%m-%d-%H.%M.%S", &fields) == 0) out[0] = '\0';
  return rc;
}
