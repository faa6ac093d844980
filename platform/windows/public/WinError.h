// Windows error codes (GetLastError values) and their mapping from errno.
#pragma once

#include "WinTypes.h"

#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_HANDLE_DISK_FULL 39L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BROKEN_PIPE 109L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_ENVVAR_NOT_FOUND 203L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_MORE_DATA 234L
#define WAIT_TIMEOUT 258L
#define ERROR_DIRECTORY 267L
#define ERROR_MR_MID_NOT_FOUND 317L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#define ERROR_BAD_DEVICE 1200L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_NOT_CONNECTED 2250L
#define ERROR_INVALID_STATE 5023L

// The parts of an HRESULT.
#define FACILITY_WIN32 7
#define FACILITY_WINDOWS 8
#define HRESULT_CODE(hr) (static_cast<int>(static_cast<uint32_t>(hr) & 0xFFFF))
#define HRESULT_FACILITY(hr) (static_cast<int>((static_cast<uint32_t>(hr) >> 16) & 0x1FFF))

namespace win {

// The Windows error code that matches an errno value (ERROR_INVALID_FUNCTION when none does).
DWORD errorFromErrno(int error);
// The same for a call on a path (UTF-8, "/"): ENOENT gives ERROR_PATH_NOT_FOUND
// when the path's folder is missing, ERROR_FILE_NOT_FOUND otherwise.
DWORD errorFromErrno(int error, const char* hostPath);
// Sets the last error of a call on a path that failed with the errno value, as
// errorFromErrno(error, hostPath) gives it. For ENOENT the path's folder is
// asked only when the error is read (GetLastError), so that a caller that only
// tests whether a file is there asks the disk once; any later SetLastError
// drops the question.
void setLastErrorOfPath(int error, const char* hostPath);

}  // namespace win
