// The native call that opens an entry relative to a folder already opened:
// the step of a walk that must not be led elsewhere by a name, as the
// trusted recursive deletions walk a tree (open relative to the parent, a
// link opened itself, never followed).
#pragma once

#include "WinTypes.h"

typedef LONG NTSTATUS;
typedef DWORD ACCESS_MASK;
typedef uint16_t USHORT;

#define NT_SUCCESS(status) (static_cast<NTSTATUS>(status) >= 0)
#define STATUS_SUCCESS (static_cast<NTSTATUS>(0x00000000L))
#define STATUS_UNSUCCESSFUL (static_cast<NTSTATUS>(0xC0000001L))
#define STATUS_INVALID_HANDLE (static_cast<NTSTATUS>(0xC0000008L))
#define STATUS_INVALID_PARAMETER (static_cast<NTSTATUS>(0xC000000DL))
#define STATUS_ACCESS_DENIED (static_cast<NTSTATUS>(0xC0000022L))
#define STATUS_OBJECT_NAME_INVALID (static_cast<NTSTATUS>(0xC0000033L))
#define STATUS_OBJECT_NAME_NOT_FOUND (static_cast<NTSTATUS>(0xC0000034L))
#define STATUS_OBJECT_PATH_NOT_FOUND (static_cast<NTSTATUS>(0xC000003AL))
#define STATUS_FILE_IS_A_DIRECTORY (static_cast<NTSTATUS>(0xC00000BAL))
#define STATUS_NOT_A_DIRECTORY (static_cast<NTSTATUS>(0xC0000103L))

// Length and MaximumLength count bytes; the text has no terminator.
struct UNICODE_STRING {
  USHORT Length;
  USHORT MaximumLength;
  WCHAR* Buffer;
};

#define OBJ_CASE_INSENSITIVE 0x00000040L

struct OBJECT_ATTRIBUTES {
  ULONG Length;
  HANDLE RootDirectory;
  UNICODE_STRING* ObjectName;
  ULONG Attributes;
  void* SecurityDescriptor;
  void* SecurityQualityOfService;
};

#define InitializeObjectAttributes(p, n, a, r, s) \
  do {                                            \
    (p)->Length = sizeof(OBJECT_ATTRIBUTES);      \
    (p)->RootDirectory = (r);                     \
    (p)->Attributes = (a);                        \
    (p)->ObjectName = (n);                        \
    (p)->SecurityDescriptor = (s);                \
    (p)->SecurityQualityOfService = nullptr;      \
  } while (0)

struct IO_STATUS_BLOCK {
  union {
    NTSTATUS Status;
    void* Pointer;
  };
  uintptr_t Information;
};

// Open options.
#define FILE_DIRECTORY_FILE 0x00000001
#define FILE_SYNCHRONOUS_IO_NONALERT 0x00000020
#define FILE_NON_DIRECTORY_FILE 0x00000040
#define FILE_OPEN_FOR_BACKUP_INTENT 0x00004000
#define FILE_OPEN_REPARSE_POINT 0x00200000

// Opens the entry of that name in the folder RootDirectory holds open (a
// handle of CreateFileW or of this call), so that no rename or link above the
// folder changes what is opened. The stand-in takes one name (no separator,
// not "." or "..": STATUS_OBJECT_NAME_INVALID) and needs RootDirectory
// (STATUS_INVALID_PARAMETER without); the name is compared as it is written
// (the layer keeps case). FILE_OPEN_REPARSE_POINT opens a link itself, never
// what it leads to; FILE_DIRECTORY_FILE refuses anything but a folder
// (STATUS_NOT_A_DIRECTORY), FILE_NON_DIRECTORY_FILE a folder
// (STATUS_FILE_IS_A_DIRECTORY). The handle asks (GetFileInformationByHandle),
// lists and deletes (GetFileInformationByHandleEx, SetFileInformationByHandle,
// WinBase.h) as CreateFileW's does; CloseHandle releases it. The status is
// also in the IO_STATUS_BLOCK.
NTSTATUS NtOpenFile(HANDLE* fileHandle, ACCESS_MASK desiredAccess, OBJECT_ATTRIBUTES* objectAttributes,
                    IO_STATUS_BLOCK* ioStatusBlock, ULONG shareAccess, ULONG openOptions);

// The Windows error code of a status (ERROR_MR_MID_NOT_FOUND for one it does not know).
ULONG RtlNtStatusToDosError(NTSTATUS status);
