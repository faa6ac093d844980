// The shell's streams over files and memory.
#pragma once

#include "objidl.h"

// A read stream over the file's bytes (the path goes through win::hostPath).
// Only STGM_READ (with any share flag) is supported; E_INVALIDARG for another
// mode or a null argument; HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) or
// ERROR_PATH_NOT_FOUND or ERROR_ACCESS_DENIED when the file cannot be read.
// The test can make it fail (WebView2StandIn.h).
HRESULT SHCreateStreamOnFileW(LPCWSTR file, DWORD mode, IStream** stream);
// A read-write memory stream holding a copy of the bytes (none for null);
// null when it cannot be made (the test can make it fail).
IStream* SHCreateMemStream(const BYTE* bytes, UINT size);
