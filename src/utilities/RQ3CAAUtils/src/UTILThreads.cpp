/*
 * Starts Windows processes and builds their command lines. createProcess takes one ready command
 * line and lets Windows pick the program out of it, while runProgram names the program apart and
 * has commandLineOf quote the argument list. Both report the outcome as an HRESULT and hand the
 * exit code back through an optional pointer, which is zeroed first, so a failed start leaves 0
 * there.
 */
#include "UTILThreads.h"

#include <string>
#include <vector>

#include "WinBase.h"

HRESULT UTILThreads::createProcess(const CATUnicodeString& commandLine, bool detached, bool wait, int* code) {
  if (code) *code = 0;
  if (commandLine.IsNull()) return E_INVALIDARG;

  const char* ansi = commandLine.CastToCharPtr();
  // A length of -1 makes the count include the terminating null, so the buffer ends up as a
  // terminated string. It is a writable vector because CreateProcessW may modify its command line.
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
  // Without a wait the child is usually still running, and the code is then STILL_ACTIVE (259).
  if (code) {
    DWORD exitCode = 0;
    if (GetExitCodeProcess(process.hProcess, &exitCode)) *code = static_cast<int>(exitCode);
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return S_OK;
}

HRESULT UTILThreads::runProgram(const CATUnicodeString& program, const CATListValCATUnicodeString& arguments,
                                DWORD milliseconds, int* code) {
  if (code) *code = 0;
  if (program.IsNull() || arguments.Size() == 0) return E_INVALIDARG;
  std::u16string application = program.GetText16();
  std::u16string line = commandLineOf(arguments).GetText16();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The program is given apart from the command line: nothing of the
  // arguments can name what runs.
  if (!CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE,
                      CREATE_NO_WINDOW | CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr, &startup, &process))
    return E_FAIL;
  HRESULT rc = S_OK;
  // Any result but a signalled process counts, so a failed wait ends the child just as a timeout
  // does.
  if (WaitForSingleObject(process.hProcess, milliseconds) != WAIT_OBJECT_0) {
    // With STILL_ACTIVE as the exit code, the query below normally reads 259 whether or not the
    // termination has completed by then.
    TerminateProcess(process.hProcess, STILL_ACTIVE);
    rc = E_ABORT;
  }
  if (code) {
    DWORD exitCode = 0;
    if (GetExitCodeProcess(process.hProcess, &exitCode)) *code = static_cast<int>(exitCode);
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return rc;
}

namespace {

// An empty argument needs quotes too, or it would vanish from the line.
bool needsQuotes(const std::u16string& argument) {
  return argument.empty() || argument.find_first_of(u" \t\n\v\"") != std::u16string::npos;
}

// One argument after the program: backslashes are plain unless they come
// before a double quote, where they and the quote are escaped.
std::u16string quotedArgument(const std::u16string& argument) {
  if (!needsQuotes(argument)) return argument;
  std::u16string out = u"\"";
  size_t backslashes = 0;
  for (char16_t c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    if (c == u'"') {
      // One backslash before a quote becomes three: two for itself, one for the quote.
      out.append(backslashes * 2 + 1, u'\\');
    } else {
      out.append(backslashes, u'\\');
    }
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, u'\\');  // they precede the closing quote
  out += u'"';
  return out;
}

}  // namespace

CATUnicodeString UTILThreads::commandLineOf(const CATListValCATUnicodeString& arguments) {
  std::u16string line;
  for (int i = 1; i <= arguments.Size(); ++i) {
    const std::u16string argument = arguments[i].GetText16();
    if (i > 1) {
      line += u' ';
      line += quotedArgument(argument);
    } else {
      // The program ends at the next quote: backslashes are plain there.
      line += needsQuotes(argument) ? u"\"" + argument + u"\"" : argument;
    }
  }
  CATUnicodeString text;
  text.SetText16(line);
  return text;
}
