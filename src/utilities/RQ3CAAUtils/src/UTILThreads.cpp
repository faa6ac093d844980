#include "UTILThreads.h"

#include <vector>

#include "WinBase.h"

HRESULT UTILThreads::createProcess(const CATUnicodeString& commandLine, bool detached, bool wait, int* code) {
  if (code) *code = 0;
  if (commandLine.IsNull()) return E_INVALIDARG;

  const char* ansi = commandLine.CastToCharPtr();
  int length = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
  if (length <= 0) return E_FAIL;
  std::vector<WCHAR> wide(static_cast<size_t>(length));
  if (MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide.data(), length) != length) return E_FAIL;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  DWORD flags = CREATE_NO_WINDOW | CREATE_DEFAULT_ERROR_MODE | (detached ? CREATE_NEW_PROCESS_GROUP : 0);
  if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, detached ? FALSE : TRUE, flags, nullptr,
                      nullptr, &startup, &process))
    return E_FAIL;

  if (wait && !detached) WaitForSingleObject(process.hProcess, INFINITE);
  if (code) {
    DWORD exitCode = 0;
    if (GetExitCodeProcess(process.hProcess, &exitCode)) *code = static_cast<int>(exitCode);
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return S_OK;
}
