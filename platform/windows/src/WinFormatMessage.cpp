/*
 * Turns a system error code or an HRESULT into English text from a fixed table, written as UTF-16
 * with CR LF at its end. FormatMessageW takes only the plain system lookup into a buffer the
 * caller supplies. A failure returns 0 with the last error set and leaves the buffer untouched.
 */
#include <map>

#include "WinBase.h"
#include "WinCodePage.h"

namespace {

// The system's texts for the codes this layer's calls give.
const std::map<uint32_t, const char*>& systemTexts() {
  static const std::map<uint32_t, const char*> texts{
      {0, "The operation completed successfully."},
      {1, "Incorrect function."},
      {2, "The system cannot find the file specified."},
      {3, "The system cannot find the path specified."},
      {5, "Access is denied."},
      {6, "The handle is invalid."},
      {8, "Not enough memory resources are available to process this command."},
      {14, "Not enough memory resources are available to complete this operation."},
      {32, "The process cannot access the file because it is being used by another process."},
      {80, "The file exists."},
      {87, "The parameter is incorrect."},
      {122, "The data area passed to a system call is too small."},
      {183, "Cannot create a file when that file already exists."},
      {1400, "Invalid window handle."},
      {1407, "Cannot find window class."},
      {5023, "The group or resource is not in the correct state to perform the requested operation."},
      {0x80004001u, "Not implemented"},
      {0x80004002u, "No such interface supported"},
      {0x80004003u, "Invalid pointer"},
      {0x80004004u, "Operation aborted"},
      {0x80004005u, "Unspecified error"},
      {0x8000FFFFu, "Catastrophic failure"},
      {0x80020003u, "Member not found."},
      {0x80020005u, "Type mismatch."},
      {0x80020009u, "Exception occurred."},
      {0x8002000Eu, "Invalid number of parameters."},
      {0x80040154u, "Class not registered"},
  };
  return texts;
}

}  // namespace

DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD, LPWSTR buffer, DWORD size,
                     void*) {
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) ||
      (flags & (FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE)) || source || !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  uint32_t code = messageId;
  // An HRESULT that wraps a Win32 code is looked up by that code: 0x80070005 has facility 7 and
  // becomes 5, "Access is denied." 0x80004005 has facility 0 and stays whole.
  if ((code & 0x80000000u) && HRESULT_FACILITY(code) == FACILITY_WIN32) code = HRESULT_CODE(code);
  auto it = systemTexts().find(code);
  if (it == systemTexts().end()) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  std::u16string text = win::utf8ToUtf16(std::string(it->second) + "\r\n");
  // The size counts UTF-16 units with the terminator: "Access is denied." has 17, CR LF makes 19,
  // so 20 are needed. The returned length leaves the terminator out.
  if (text.size() + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  return static_cast<DWORD>(text.size());
}
