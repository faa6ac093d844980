// Static operations on files, directories, path strings and file dates.
//
// Paths are written the Windows way, with the backslash as separator; where a
// path is taken apart "/" counts as a separator too. Results are HRESULT-style
// (0, E_FAIL, E_INVALIDARG) or the small codes given with each operation.
// With CATIA_INDEPENDENT_OUTPUT on, failures are described on standard output.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class UTILFile {
 public:
  // What a file or folder is, whatever name reaches it (a link on the way, a
  // second mount, an administrative share, an 8.3 short name): the serial
  // number of its volume and its index there, as the file system gives them
  // for an opened handle.
  struct Identity {
    DWORD volume = 0;
    ULONGLONG index = 0;
    bool operator==(const Identity& other) const { return volume == other.volume && index == other.index; }
    bool operator!=(const Identity& other) const { return !(*this == other); }
  };

  // "\" and its character (92).
  static CATUnicodeString getPathSeparator();
  static char getPathSeparatorAsCharacter();

  // ---- Existence and information

  // The path exists (file or directory).
  static bool existingFile(const CATUnicodeString& path);
  static bool isAnExistingDirectory(const CATUnicodeString& path);
  // The directory can be opened for listing.
  static bool readableFolder(const CATUnicodeString& path);
  // The path strings are equal ignoring case (contents are not compared).
  static bool filesAreEqual(const CATUnicodeString& a, const CATUnicodeString& b);
  // The identity of the entry the path names, reached as getResolvedPath
  // reaches it (a link named last followed unless `followLastLink` is false:
  // then the link's own); E_FAIL, with an empty identity, when it cannot be
  // opened (a missing entry).
  static HRESULT getFileIdentity(const CATUnicodeString& path, Identity& identity,
                                 bool followLastLink = true);
  // Size in bytes; E_FAIL (size 0) for a missing path, a directory, unreadable
  // information, or a size beyond what a LONG holds.
  static HRESULT getFileSize(const CATUnicodeString& path, LONG& size);
  // The same with a 64-bit size: no limit but the file system's.
  static HRESULT getFileSize(const CATUnicodeString& path, long& size);
  // A line of the text file, read with readLine, equals `line` byte for byte.
  static bool existingLineInFile(const CATUnicodeString& file, const CATUnicodeString& line);
  // False only when a ":" stands at a position from 1 to length - 2 and a second ":" after it.
  static bool isPathValid(const CATUnicodeString& path);

  // ---- Directories

  // Creates every missing directory of the path, parent first; 0 when the
  // directory exists or was made, E_FAIL otherwise (also when a file is in the way).
  static HRESULT createDirectories(const CATUnicodeString& path);
  // As createDirectories, and tells whether the directory can be written: an
  // existing one is probed with check_write_access, a new one counts as writable.
  static HRESULT checkAndMkdirs(const CATUnicodeString& path, bool& writable);
  static HRESULT checkAndMkdirs(const CATUnicodeString& path, unsigned char& writable);
  // 0 when a probe file "<seconds>_<COMPUTERNAME>_<USERNAME>_<last component>_temoin.txt"
  // can be created (and is deleted again) in the directory; E_FAIL otherwise.
  static HRESULT check_write_access(const CATUnicodeString& dir);
  static HRESULT deleteEmptyDirectory(const CATUnicodeString& dir);
  // Deletes the directory with all it holds, reached as getResolvedPath names
  // it. The directory is opened once and walked by handle: each entry opened
  // in the folder already opened, a link opened itself, and deleted there,
  // so that an entry renamed or swapped for a link meanwhile never leads the
  // walk out of the tree: a link (a symbolic link, a junction) named as the
  // directory or met inside is deleted itself, never what it points to.
  // Nothing whose identity is one of `kept` (what the caller may not lose,
  // whatever name reaches it) is deleted or walked into: named as the
  // directory, nothing is deleted and the result is E_ACCESSDENIED; met
  // inside, it stays as a file that cannot be deleted does. When anything
  // cannot be deleted the rest still is, the directories above it stay, and
  // the result is E_FAIL.
  static HRESULT deleteDirectoryAndContents(const CATUnicodeString& dir,
                                            const std::vector<Identity>& kept = std::vector<Identity>());
  // Clears the list, then the names (without directory) of the entries that are not directories.
  static HRESULT getAllFilesInDir(const CATUnicodeString& dir, CATListValCATUnicodeString& list);
  // Appends the full paths of the files and of the sub-directories (either list
  // may be null); with `oneLevelBelow`, each sub-directory is listed once more.
  static HRESULT getListOfFilesAndDirectories(const CATUnicodeString& dir, CATListValCATUnicodeString* files,
                                              CATListValCATUnicodeString* dirs, bool oneLevelBelow);
  // Appends the names of the entries of the tree whose names begin with `prefix`
  // (exact bytes); descends only while prefix and path stay under 260 characters.
  // 0, or -1 when a directory cannot be read.
  static HRESULT getCGRFiles(const CATUnicodeString& dir, const CATUnicodeString& prefix,
                             CATListValCATUnicodeString& list);

  // ---- Files

  // Creates or empties the file; the host's result (0, or negative).
  static HRESULT createFile(const CATUnicodeString& path);
  // 0 when deleted or absent, 308 when it cannot be deleted.
  static HRESULT deleteFile(const CATUnicodeString& path);
  // Renames or moves (the target must not exist); 0 or E_FAIL.
  static HRESULT renameFile(const CATUnicodeString& from, const CATUnicodeString& to);
  // Copies unless both name the same file; 0 when copied or not needed, 306 when
  // the source is missing, the copy fails, or whether a copy is needed cannot be told.
  static HRESULT copyFile(const CATUnicodeString& source, const CATUnicodeString& target);
  // Whether a copy is needed: different names, or the same name in two
  // directory strings that do not name one folder (told by a probe file).
  static HRESULT manageFilePathBeforeCopying(const CATUnicodeString& source, const CATUnicodeString& target,
                                             bool& needed);
  // Reads one line into `buffer` (512 bytes): at most 511 bytes, without its line
  // end (CR LF, LF or CR). A longer line comes back in pieces on the following
  // calls; a line end right after a full buffer is consumed with it. At end of
  // file the buffer is empty (and feof is set by the read that met the end).
  static void readLine(char* buffer, FILE* stream);
  // Reads one whole line, whatever its length, without its line end (CR LF,
  // LF, or a CR that ends the file). False, with an empty line, when nothing
  // was left to read; a last line without line end is read (and feof is set).
  // The readers of files another process writes use this form: a long value
  // must not come back in pieces that a reader would take for further lines.
  static bool readLine(FILE* stream, std::string& line);
  static bool readLine(FILE* stream, CATUnicodeString& line);

  // ---- Names and paths

  // The text after the last "."; empty when there is none.
  static CATUnicodeString getExtension(const CATUnicodeString& name);
  // Splits at the last "." (`right` keeps it); 304 empty name, 301 no ".".
  static HRESULT getFileNameAndExtension(const CATUnicodeString& name, CATUnicodeString& left,
                                         CATUnicodeString& right);
  // The text before the last "."; 304 empty name; 303 (out = name) when there is
  // no "." or nothing before it.
  static HRESULT getFileNameWithoutExtension(const CATUnicodeString& name, CATUnicodeString& out);
  // The document type word of the extension ("CATPart", ..., "UnknowDocType"); returns 0.
  static HRESULT getDocumentRealTypeFromFileName(const CATUnicodeString& name, CATUnicodeString& type);
  // With an empty `ext`, the extension of `name` is taken; compared ignoring case.
  static bool isACATPart(const CATUnicodeString& name, CATUnicodeString ext = CATUnicodeString());
  static bool isACATProduct(const CATUnicodeString& name, CATUnicodeString ext = CATUnicodeString());
  static bool isACATDrawing(const CATUnicodeString& name, CATUnicodeString ext = CATUnicodeString());
  static bool isACATProcess(const CATUnicodeString& name, CATUnicodeString ext = CATUnicodeString());
  static bool isACATAnalysis(const CATUnicodeString& name, CATUnicodeString ext = CATUnicodeString());
  static bool isACatalog(const CATUnicodeString& name, CATUnicodeString ext = CATUnicodeString());
  // A name that, joined to a folder, names a file of that folder itself, as
  // Windows reads it: not empty; no "\" or "/" (no folder, no network
  // share), none of <>:"|?* (no drive, no stream) and no control character;
  // not ending in a dot or a blank (so not "." or ".." nor any name of dots
  // only); not a device name (CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, COM¹
  // to COM³ and LPT¹ to LPT³, in any letter case, also before an extension);
  // and its own 8-bit form, which the file is opened by (no character outside
  // the code page). Every name the PDM side, a side file or the installation
  // gives is checked with it before a join.
  static bool isPlainFileName(const CATUnicodeString& name);
  // At the last "\" (or, without one, the last "/"); no separator: empty dir. Returns 0.
  static HRESULT splitPathAndFileName(const CATUnicodeString& path, CATUnicodeString& dir,
                                      CATUnicodeString& file);
  // Splits the last component off (trailing backslashes ignored, network paths
  // keep their "\\"); a bare name is taken as a directory (name empty). Returns 0.
  static HRESULT splitPathAndDirOrFileName(const CATUnicodeString& path, CATUnicodeString& dir,
                                           CATUnicodeString& name);
  // The path without its trailing separators ("\" and "/"); returns 0.
  static HRESULT deleteSeparatorsAtEndOfPath(const CATUnicodeString& path, CATUnicodeString& out);
  // Every "\\" becomes "\"; a network path keeps its two leading backslashes.
  // E_FAIL and an empty `out` for an empty path.
  static HRESULT replaceDoubleBackSlash(const CATUnicodeString& path, CATUnicodeString& out);
  // The rest of `path` below `base` (compared ignoring case, on a separator
  // boundary); empty when `path` is not below `base`. Returns 0.
  static HRESULT getRelativePath(const CATUnicodeString& path, const CATUnicodeString& base,
                                 CATUnicodeString& out);
  // Whether the file's folder is `dir` or lies below it (ignoring case, on a
  // separator boundary: C:\stage2\x is not in C:\stage). Returns 0.
  static HRESULT isInDir(const CATUnicodeString& file, const CATUnicodeString& dir, bool& flag);
  static HRESULT isInDir(const CATUnicodeString& file, const CATUnicodeString& dir, unsigned char& flag);
  // The entry a path names, as the file system reaches it: a relative path taken
  // below the process's working folder, "/" written "\", "." and ".." folded as
  // Windows folds them (GetFullPathNameW; the "\\?\" prefixes dropped), trailing
  // separators dropped, and every link on the way to the last name resolved. The
  // last name is kept as written (a link there is the link itself) unless
  // `followLastLink`; what does not exist is kept as written below the part
  // that does. E_FAIL, with an empty `resolved`, for an empty path or when a
  // folder on the way cannot be resolved (no access, a loop of links).
  static HRESULT getResolvedPath(const CATUnicodeString& path, CATUnicodeString& resolved,
                                 bool followLastLink = false);
  // Replaces the path by its long form, level by level as far as it resolves. Returns 0.
  static HRESULT getLongPath(CATUnicodeString& path);
  // "X:\rest" on a mapped network drive: the share's remote name followed by
  // "\rest"; E_FAIL (empty `unc`) otherwise.
  static HRESULT getRealPathFromMappedDrive(const CATUnicodeString& path, CATUnicodeString& unc);

  // ---- File dates

  // The last-write time in UTC as "d/m/yyyy h:m:s" without leading zeros
  // (5/3/2021 9:7:0); setLastModifiedDate reads that text back.
  static HRESULT getLastModifiedDate(const CATUnicodeString& path, CATUnicodeString& text);
  static HRESULT setLastModifiedDate(const CATUnicodeString& path, const CATUnicodeString& text);
  // Modification time in seconds since 1970; -1 on failure.
  static int getLastModificationDateOnFile(const char* path);
  // Sets the modification time (seconds since 1970), keeping the access time.
  static HRESULT setLastModificationDateOnFile(const char* path, const __int64& time);
  // "%Y-%m-%d-%H.%M.%S" of the modification time, in UTC or local time, into
  // `out` (30 bytes; emptied first). Returns the stat result (0 or -1).
  static int readLastModDateFile(const CATUnicodeString& path, bool utc, char* out);
};
