// Basic Windows types with their Windows widths (LLP64): a long is 32 bits, a wide
// character 16 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Gives code written for Windows the same integer widths on Linux, where long may be 64 bits, by
// building on fixed-width types. Result codes are signed 32-bit values whose sign alone tells
// failure from success. Identifiers are plain 16-byte values compared whole.
typedef int32_t HRESULT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef int BOOL;
typedef unsigned int UINT;
typedef uint32_t UINT32;
typedef int32_t INT32;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef uint8_t BOOLEAN;
typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef void* HANDLE;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

#ifndef __int64
// A macro, since "unsigned __int64" would not compile with a typedef.
#define __int64 long long
#endif

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// All bits set, not null: a null test does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

// Window-like handles are opaque pointers to distinct incomplete types.
#define RQ3_DECLARE_HANDLE(name) \
  struct name##__;               \
  typedef struct name##__* name
RQ3_DECLARE_HANDLE(HWND);
RQ3_DECLARE_HANDLE(HMONITOR);
RQ3_DECLARE_HANDLE(HINSTANCE);
RQ3_DECLARE_HANDLE(HICON);
// The same type as HINSTANCE, so the two mix without a cast and cannot be overloaded apart.
typedef HINSTANCE HMODULE;

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_POINTER ((HRESULT)0x80004003)
#define E_ABORT ((HRESULT)0x80004004)
#define E_FAIL ((HRESULT)0x80004005)
#define E_UNEXPECTED ((HRESULT)0x8000FFFF)
#define E_ACCESSDENIED ((HRESULT)0x80070005)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)

// Only the sign counts, so S_FALSE (1) succeeds too; compare with S_OK to tell them apart.
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
// Zero and negative values pass unchanged, so converting twice is harmless: 5 becomes 0x80070005
// (E_ACCESSDENIED) and stays so. The argument is evaluated more than once; pass no side effects.
#define HRESULT_FROM_WIN32(x) \
  ((HRESULT)(x) <= 0 ? ((HRESULT)(x)) : ((HRESULT)(((x)&0x0000FFFF) | (7 << 16) | 0x80000000)))

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

static_assert(sizeof(GUID) == 16, "a GUID is its 16 bytes");
// Two words at a time: every interface query compares identifiers.
inline bool operator==(const GUID& a, const GUID& b) {
  // Copied, not cast: a GUID is only 4-byte aligned. The size assertion keeps both copies within
  // bounds.
  uint64_t x[2], y[2];
  std::memcpy(x, &a, sizeof x);
  std::memcpy(y, &b, sizeof y);
  return x[0] == y[0] && x[1] == y[1];
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
#define IsEqualGUID(a, b) ((a) == (b))
#define IsEqualIID(a, b) ((a) == (b))
#define IsEqualCLSID(a, b) ((a) == (b))

// QuadPart first: a braced value initialises it.
union LARGE_INTEGER {
  // On a little-endian machine {5} gives LowPart 5 and HighPart 0; HighPart carries the sign.
  LONGLONG QuadPart;
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
};

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct POINT {
  LONG x;
  LONG y;
};

#define MAX_PATH 260
