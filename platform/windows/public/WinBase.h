// Processes, files, file times, errors and code-page conversion.
//
// Handles returned here (processes, threads, files) are entries of the layer's
// handle table; CloseHandle releases them.
#pragma once

#include "WinError.h"
#include "WinTypes.h"

// ---- Errors -----------------------------------------------------------------

// The calling thread's last error.
DWORD GetLastError();
void SetLastError(DWORD error);

// ---- Arithmetic -------------------------------------------------------------

// number × numerator / denominator with a 64-bit product, rounded half away
// from zero; -1 when the denominator is 0 or the result does not fit an int.
int MulDiv(int number, int numerator, int denominator);

// ---- Messages of the system -------------------------------------------------

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define LANG_NEUTRAL 0x00
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(primary, sub) \
  ((static_cast<DWORD>(static_cast<WORD>(sub)) << 10) | static_cast<WORD>(primary))

// The system's text of an error code (FORMAT_MESSAGE_FROM_SYSTEM only; inserts
// are never expanded): a Windows error code, or an HRESULT (one of facility
// FACILITY_WIN32 is looked up by its low 16 bits, as Windows does). The text
// ends with "\r\n". Returns the characters written without the terminator;
// 0 with ERROR_MR_MID_NOT_FOUND for a code the system has no text for,
// ERROR_INSUFFICIENT_BUFFER when the buffer is too small, ERROR_INVALID_PARAMETER
// for another source or FORMAT_MESSAGE_ALLOCATE_BUFFER. Every language gets the
// English text.
DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD languageId, LPWSTR buffer,
                     DWORD size, void* arguments);

// ---- Processes --------------------------------------------------------------

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

struct STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  BYTE* lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
typedef STARTUPINFOW* LPSTARTUPINFOW;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

#define DETACHED_PROCESS 0x00000008
#define CREATE_NEW_PROCESS_GROUP 0x00000200
#define CREATE_UNICODE_ENVIRONMENT 0x00000400
#define CREATE_DEFAULT_ERROR_MODE 0x04000000
#define CREATE_NO_WINDOW 0x08000000

#define STILL_ACTIVE 259
#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_FAILED 0xFFFFFFFF

// Starts a real process. The command line is split into arguments by the Windows
// rules (win::splitCommandLine, WinCommandLine.h) and run with posix_spawn, never
// through a shell. The program is the application name when given, else the
// first argument: a name with a directory is taken as a path (win::hostPath), a
// bare first argument is looked up in PATH, a bare application name is a file
// of the current directory (never searched for). A script runs when it is an executable file
// with a "#!" line (so a test's "start.bat" can be one). Descriptors are inherited
// only with inheritHandles; the standard streams always are. CREATE_NEW_PROCESS_GROUP
// puts the child in a process group of its own; CREATE_NO_WINDOW, CREATE_DEFAULT_ERROR_MODE
// and DETACHED_PROCESS are accepted and change nothing here. The environment block
// must be null (the caller's environment); currentDirectory may be null.
// On failure: FALSE and GetLastError (ERROR_FILE_NOT_FOUND for a missing program,
// ERROR_ACCESS_DENIED, ERROR_BAD_EXE_FORMAT, ERROR_INVALID_PARAMETER).
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation);

// For a process or its thread: WAIT_OBJECT_0 once the process has ended,
// WAIT_TIMEOUT when it still runs after `milliseconds` (INFINITE: no limit),
// WAIT_FAILED for a handle that cannot be waited for.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// STILL_ACTIVE (259) while the process runs; its exit status afterwards (128 +
// the signal number for a process ended by a signal).
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);

// Ends the process at once (SIGKILL here); its exit code is the one given.
// TRUE also for a process that had ended already; FALSE for a bad handle.
BOOL TerminateProcess(HANDLE process, UINT exitCode);

// Ends the calling process with the exit code, as Windows does: at once, with
// no destructor of a static object run. The stand-in tells the exit observer
// first (win::processes::setExitObserver, WinProcessRecord.h) and flushes the
// standard streams. While exits are held (win::processes::holdExits: a test's
// own process), the call is only recorded and returns.
void ExitProcess(UINT exitCode);

// Suspends the calling thread for the time given (real time, whatever clock
// the host's event loop runs on).
void Sleep(DWORD milliseconds);

// Releases a handle. A process whose last handle is closed while it still runs
// goes on running; the layer reaps it when it ends, so no zombie is left behind.
BOOL CloseHandle(HANDLE handle);

// ---- Code pages -------------------------------------------------------------

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001
#define CP_WINDOWS_1252 1252

// CP_ACP (and CP_OEMCP) is Windows-1252 here. byteCount/charCount -1 means
// "up to and including the terminator". With an output size of 0 the result is
// the size needed; too small an output gives 0 and ERROR_INSUFFICIENT_BUFFER.
// Flags are accepted and ignored.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int byteCount, LPWSTR out, int outChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int charCount, LPSTR out, int outBytes,
                        LPCSTR defaultChar, BOOL* usedDefaultChar);

// ---- Files ------------------------------------------------------------------

#define GENERIC_READ 0x80000000
#define GENERIC_WRITE 0x40000000
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000
// Access rights besides GENERIC_READ and GENERIC_WRITE.
#define FILE_LIST_DIRECTORY 0x00000001
#define FILE_READ_ATTRIBUTES 0x00000080
#define DELETE 0x00010000
#define SYNCHRONIZE 0x00100000

// Opens a file (a directory only with FILE_FLAG_BACKUP_SEMANTICS, as on Windows).
// The path is mapped like every path of the layer ("\" becomes "/"). Share modes
// are accepted but not enforced: Linux has no mandatory sharing locks. An
// OPEN_EXISTING without GENERIC_READ or GENERIC_WRITE (access 0, or only
// FILE_READ_ATTRIBUTES, FILE_LIST_DIRECTORY, DELETE, SYNCHRONIZE) opens the
// entry only to ask about it, list it and delete it (no read permission
// needed). With FILE_FLAG_OPEN_REPARSE_POINT a link named last is opened
// itself, never followed (links on the way are), and only as an existing
// entry to ask about or delete (CREATE_NEW: ERROR_FILE_EXISTS; CREATE_ALWAYS,
// TRUNCATE_EXISTING: ERROR_ACCESS_DENIED). INVALID_HANDLE_VALUE and
// GetLastError on failure.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile);

// The full path of a name as Windows makes it, without asking the disk: a
// relative name is taken below the process's working folder ("\" followed by
// its folders here: Linux has no drives), "\name" below the working folder's
// root, "X:name" below the working folder when that is on drive X, else below
// "X:\"; "/" is written "\", runs of separators are one, "." and ".." are
// folded (never above the root: the drive, "\\server\share" or "\"), a name
// ending in one "." loses it, the last one its trailing dots and blanks; a
// trailing separator stays. "\\?\" names come back as given. The length
// copied (without the terminator) into the buffer, or, when the buffer is too
// small, the size it needs (terminator included); 0 and GetLastError on
// failure (an empty name: ERROR_INVALID_NAME). filePart, when given, points to
// the last name in the buffer (null when the path ends with a separator).
DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart);

// The path the file system gives the opened file or folder, every link on the
// way followed: "\\?\" and the path ("\\?\\tmp\x" here, where the root is
// "\"). Flags 0 (FILE_NAME_NORMALIZED with VOLUME_NAME_DOS) only. The length
// copied as GetFullPathNameW counts it; 0 and GetLastError on failure.
#define FILE_NAME_NORMALIZED 0x0
#define VOLUME_NAME_DOS 0x0
DWORD GetFinalPathNameByHandleW(HANDLE file, LPWSTR path, DWORD size, DWORD flags);

// What an opened entry is. Its identity, whatever name reached it (a link on
// the way, a second mount, a share, a short name), is the volume's serial
// number with the file index: here the device and the inode number, the
// device in the kernel's 32-bit form. A link opened itself
// (FILE_FLAG_OPEN_REPARSE_POINT) is FILE_ATTRIBUTE_REPARSE_POINT, with
// FILE_ATTRIBUTE_DIRECTORY when it leads to a folder, and has its own
// identity. FALSE and GetLastError on failure.
struct BY_HANDLE_FILE_INFORMATION {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD dwVolumeSerialNumber;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD nNumberOfLinks;
  DWORD nFileIndexHigh;
  DWORD nFileIndexLow;
};
BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* information);

enum FILE_INFO_BY_HANDLE_CLASS {
  FileDispositionInfo = 4,
  FileFullDirectoryInfo = 14,
  FileFullDirectoryRestartInfo = 15,
};

// One entry of a folder's listing; entries follow one another in the buffer,
// NextEntryOffset bytes apart (0 for the last), each on an 8-byte boundary.
// FileNameLength counts bytes; the name has no terminator.
struct FILE_FULL_DIR_INFO {
  ULONG NextEntryOffset;
  ULONG FileIndex;
  LARGE_INTEGER CreationTime;
  LARGE_INTEGER LastAccessTime;
  LARGE_INTEGER LastWriteTime;
  LARGE_INTEGER ChangeTime;
  LARGE_INTEGER EndOfFile;
  LARGE_INTEGER AllocationSize;
  ULONG FileAttributes;
  ULONG FileNameLength;
  ULONG EaSize;
  WCHAR FileName[1];
};

// FileFullDirectoryInfo lists the folder a handle opened (FILE_LIST_DIRECTORY
// or GENERIC_READ), "." and ".." among its entries: each call gives the next
// entries that fit the buffer, then FALSE with ERROR_NO_MORE_FILES;
// FileFullDirectoryRestartInfo starts again from the first. The attributes
// are the entry's own (a link is FILE_ATTRIBUTE_REPARSE_POINT). FALSE with
// ERROR_MORE_DATA when not even one entry fits, ERROR_DIRECTORY for a handle
// of no folder, ERROR_INVALID_PARAMETER for another class.
BOOL GetFileInformationByHandleEx(HANDLE file, FILE_INFO_BY_HANDLE_CLASS informationClass, LPVOID information,
                                  DWORD size);

struct FILE_DISPOSITION_INFO {
  BOOLEAN DeleteFile;
};

// FileDispositionInfo with DeleteFile TRUE deletes the entry a handle opened
// with DELETE: a file, an empty folder (else ERROR_DIR_NOT_EMPTY), a link
// opened itself (never what it leads to). Windows deletes it when the last
// handle closes; here it goes at once, by its name in the folder it was
// opened in, once that name is checked to be the same entry still: one moved,
// or with another entry put in its place, is not deleted
// (ERROR_FILE_NOT_FOUND). The removal never reaches below the name, so what
// a swap at that very moment can lose is that one entry alone.
// ERROR_INVALID_PARAMETER for another class.
BOOL SetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS informationClass, LPVOID information,
                                DWORD size);

// Renames a file (8-bit path in the current code page). A target that exists
// is refused (ERROR_ALREADY_EXISTS) unless MOVEFILE_REPLACE_EXISTING is given:
// it is then replaced in one step, so that a reader sees the old file or the
// new one, never a mix (a directory is not replaced: ERROR_ACCESS_DENIED).
// MOVEFILE_WRITE_THROUGH is accepted. FALSE and GetLastError on failure.
#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_WRITE_THROUGH 0x00000008
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);

// File times are 100-ns intervals since 1 January 1601 UTC. The creation time
// reads as the inode change time (Linux keeps no portable creation time) and
// cannot be set; last access and last write are real.
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);
// Null pointers leave a time unchanged. Needs a handle opened with GENERIC_WRITE.
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                 const FILETIME* lastWrite);

// UTC conversions. SystemTimeToFileTime fails (ERROR_INVALID_PARAMETER) for a
// field out of range or a day the month does not have (31 February); the day of
// the week is ignored on input and filled in on output. FileTimeToSystemTime
// fails for a time of 2^63 or more.
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime);
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);
