/*
 * Starts, waits for and ends host processes behind the Windows calls, and keeps a record of
 * starts, document opens and held exits for tests. CreateProcessW finds the program, spawns it and
 * puts one Process object behind two handles; waiting, exit codes and termination work on that
 * object, whose mutex guards the reaping of the child. ShellExecuteW launches nothing: it checks
 * that the document is there, records the call and answers with a result code. The records sit in
 * one Recorder under a mutex of its own.
 */
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "WinBase.h"
#include "WinCodePage.h"
#include "WinCommandLine.h"
#include "WinHandle.h"
#include "WinPath.h"
#include "WinProcessRecord.h"
#include "shellapi.h"

extern char** environ;

namespace {

// A started child. Waiting never reaps (waitid with WNOWAIT); reaping happens
// only under the mutex, so the exit status is read exactly once.
struct Process : win::KernelObject {
  explicit Process(pid_t p) : pid(p) {}

  pid_t pid;
  std::mutex mutex;
  // Once set, the exit code is final and the pid must no longer be used, since the system may give
  // it to another process.
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;

  // Collects the child's status if it has ended, without blocking; the caller must hold the mutex.
  // While the child runs waitpid gives 0, so ended stays false and the exit code stays
  // STILL_ACTIVE.
  bool reapLocked() {
    if (ended) return true;
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == pid) {
      ended = true;
      // A child that exits with 3 gives 3; one killed by SIGKILL (9) gives 128 + 9 = 137.
      if (WIFEXITED(status))
        exitCode = static_cast<DWORD>(WEXITSTATUS(status));
      else if (WIFSIGNALED(status))
        exitCode = 128u + static_cast<DWORD>(WTERMSIG(status));
      else
        exitCode = 0;
    } else if (r < 0) {
      // Reaped by someone else: it has ended, its status is lost.
      ended = true;
      exitCode = 0;
    }
    return ended;
  }

  bool poll() {
    std::lock_guard<std::mutex> lock(mutex);
    return reapLocked();
  }

  bool waitable() const override { return true; }
  bool wait(DWORD milliseconds) override {
    if (poll()) return true;
    if (milliseconds == INFINITE) {
      while (true) {
        siginfo_t info;
        // Blocks without the mutex, so other threads can still ask for the exit code or terminate
        // the child meanwhile. WNOWAIT leaves the status in place for poll to collect under the
        // lock.
        int r = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
        if (r < 0 && errno == EINTR) continue;
        return poll() || r < 0;
      }
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The pause doubles from 200 microseconds up to 12.8 milliseconds: a short child is noticed
    // quickly, a long one costs few wakeups. No pause goes beyond the time left, and a wait of 0
    // ends after polling without sleeping.
    auto step = std::chrono::microseconds(200);
    while (true) {
      auto now = std::chrono::steady_clock::now();
      if (now >= deadline) return poll();
      auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now);
      std::this_thread::sleep_for(left < step ? left : step);
      if (poll()) return true;
      if (step < std::chrono::milliseconds(10)) step *= 2;
    }
  }

  void lastHandleClosed() override {
    if (poll()) return;
    // Nobody can ask for it any more; reap it when it ends so it leaves no zombie.
    pid_t child = pid;
    // The thread takes a copy of the pid, not this object, which may be gone as soon as the handle
    // is closed. It blocks in waitpid until the child ends.
    std::thread([child] {
      int status;
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  }
};

bool isExecutableFile(const std::string& path) {
  struct stat st;
  // The regular-file test is needed because a folder can pass X_OK as well.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The program's host path; empty (and *error set) when it cannot be found.
std::string resolveProgram(const std::string& program, DWORD* error) {
  // A name with a slash is not searched for in PATH. A missing file gives the error mapped from
  // errno; a folder or a file without execute permission gives access denied.
  if (program.find('/') != std::string::npos) {
    struct stat st;
    if (::stat(program.c_str(), &st) != 0) {
      *error = win::errorFromErrno(errno, program.c_str());
      return std::string();
    }
    if (!S_ISREG(st.st_mode) || ::access(program.c_str(), X_OK) != 0) {
      *error = ERROR_ACCESS_DENIED;
      return std::string();
    }
    return program;
  }
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // For "/usr/bin:/bin", 13 characters long, start goes 0, 9, 14 and the loop ends. Empty entries
  // are passed over, not taken as the current folder.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty()) {
      std::string candidate = dir + "/" + program;
      if (isExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  *error = ERROR_FILE_NOT_FOUND;
  return std::string();
}

// One instance serves the whole program, and its mutex guards every other field. While holdExits
// is set, ExitProcess notes its code in exits and does not end the program.
struct Recorder {
  std::mutex mutex;
  std::vector<win::processes::Start> starts;
  std::vector<win::processes::Opened> opened;
  std::vector<UINT> exits;
  bool holdExits = false;
  void (*exitObserver)(UINT) = nullptr;
};

Recorder& recorder() {
  static Recorder r;
  return r;
}

// Records the call whatever its outcome, when it leaves.
class StartRecord {
 public:
  StartRecord(LPCWSTR applicationName, LPCWSTR commandLine, BOOL inheritHandles, DWORD creationFlags,
              LPCWSTR currentDirectory) {
    if (applicationName) _start.applicationName = win::utf16ToUtf8(applicationName);
    if (commandLine) {
      _start.commandLine = win::utf16ToUtf8(commandLine);
      for (const auto& a : win::splitCommandLine(commandLine))
        _start.arguments.push_back(win::utf16ToUtf8(a));
    }
    _start.inheritHandles = inheritHandles != FALSE;
    _start.creationFlags = creationFlags;
    if (currentDirectory) _start.currentDirectory = win::utf16ToUtf8(currentDirectory);
  }
  ~StartRecord() {
    // Runs as CreateProcessW returns, after a failing path has set its error, so the last error
    // read here is that of the call.
    if (!_start.started) _start.error = GetLastError();
    Recorder& r = recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.starts.push_back(_start);
  }
  StartRecord(const StartRecord&) = delete;
  StartRecord& operator=(const StartRecord&) = delete;
  void succeeded(pid_t pid) {
    _start.started = true;
    _start.processId = static_cast<DWORD>(pid);
  }

 private:
  win::processes::Start _start;
};

}  // namespace

std::vector<win::processes::Start> win::processes::started() {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.starts;
}

std::vector<win::processes::Opened> win::processes::opened() {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.opened;
}

// Clears the records only; the exit observer and the holding of exits stay as they were set.
void win::processes::reset() {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.starts.clear();
  r.opened.clear();
  r.exits.clear();
}

void win::processes::setExitObserver(void (*observer)(UINT)) {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.exitObserver = observer;
}

void win::processes::holdExits(bool hold) {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.holdExits = hold;
}

std::vector<UINT> win::processes::exits() {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.exits;
}

void ExitProcess(UINT exitCode) {
  Recorder& r = recorder();
  void (*observer)(UINT) = nullptr;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    // A held exit returns to the caller, so the code after ExitProcess does run.
    if (r.holdExits) {
      r.exits.push_back(exitCode);
      return;
    }
    observer = r.exitObserver;
  }
  // Called with the mutex released: an observer that asks for the records would otherwise lock it
  // a second time and hang.
  if (observer) observer(exitCode);
  // _exit does not flush the C streams, so buffered output would be lost without this.
  std::fflush(nullptr);
  // As Windows ends a process: the other threads and the static objects are not waited for.
  _exit(static_cast<int>(exitCode));
}

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL inheritHandles, DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory,
                    LPSTARTUPINFOW, LPPROCESS_INFORMATION processInformation) {
  // Stands before the argument checks so that rejected calls are recorded too.
  StartRecord record(applicationName, commandLine, inheritHandles, creationFlags, currentDirectory);
  if (environment || (!applicationName && !commandLine)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<std::u16string> args;
  if (commandLine) args = win::splitCommandLine(commandLine);
  std::u16string program = applicationName ? std::u16string(applicationName)
                           : args.empty()  ? std::u16string()
                                           : args[0];
  if (program.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Without a command line the program name serves as argv[0]. When both are given, the
  // application name chooses the file and the command line still supplies argv[0].
  if (args.empty()) args.push_back(program);

  DWORD error = ERROR_SUCCESS;
  std::string named = win::hostPath(program);
  // An application name is never looked for on the search path: without a
  // folder it names a file of the current one, as on Windows.
  if (applicationName && named.find('/') == std::string::npos) named = "./" + named;
  std::string path = resolveProgram(named, &error);
  if (path.empty()) {
    SetLastError(error);
    return FALSE;
  }

  std::vector<std::string> argStrings;
  for (const auto& a : args) argStrings.push_back(win::utf16ToUtf8(a));
  std::vector<char*> argv;
  // These pointers lead into argStrings, which must not change until the spawn has returned.
  for (auto& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptors 0 to 2 stay open, so the child keeps the standard streams even without
  // inheritance.
  if (!inheritHandles) posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::string dir;
  if (currentDirectory) {
    dir = win::hostPath(std::u16string(currentDirectory));
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  }

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A spawned child would inherit this thread's blocked signals and the program's ignored ones; it
  // starts with none blocked and default handling instead.
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  if (creationFlags & CREATE_NEW_PROCESS_GROUP) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attr, 0);
  }
  posix_spawnattr_setflags(&attr, flags);

  pid_t pid = 0;
  int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number, so errno is not consulted.
  if (rc != 0) {
    SetLastError(win::errorFromErrno(rc, path.c_str()));
    return FALSE;
  }

  record.succeeded(pid);
  auto process = std::make_shared<Process>(pid);
  HANDLE hProcess = win::addHandle(process);
  // Both handles lead to the same object: waiting on either waits for the process, and
  // lastHandleClosed runs only after both are closed.
  HANDLE hThread = win::addHandle(process);
  if (processInformation) {
    processInformation->hProcess = hProcess;
    processInformation->hThread = hThread;
    processInformation->dwProcessId = static_cast<DWORD>(pid);
    processInformation->dwThreadId = static_cast<DWORD>(pid);
  } else {
    // Nobody receives the handles, so both are closed; the second close arranges the reaping of
    // the child.
    CloseHandle(hThread);
    CloseHandle(hProcess);
  }
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE handle, DWORD* exitCode) {
  auto process = win::findHandleOf<Process>(handle);
  if (!process || !exitCode) {
    SetLastError(process ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(process->mutex);
  // Reaping first makes the code of a child that has just ended visible, even if nobody waited for
  // it.
  process->reapLocked();
  *exitCode = process->exitCode;
  return TRUE;
}

BOOL TerminateProcess(HANDLE handle, UINT exitCode) {
  auto process = win::findHandleOf<Process>(handle);
  if (!process) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The lock is held from the check to the end of the reaping. An unreaped child keeps its pid, so
  // the signal cannot reach a later process with the same number.
  std::lock_guard<std::mutex> lock(process->mutex);
  // A child that has already ended keeps its own exit code, and the call still succeeds.
  if (process->reapLocked()) return TRUE;
  ::kill(process->pid, SIGKILL);
  int status = 0;
  while (::waitpid(process->pid, &status, 0) < 0 && errno == EINTR) {
  }
  process->ended = true;
  // The caller's code is reported, not the 137 that the SIGKILL would give.
  process->exitCode = exitCode;
  return TRUE;
}

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// ---- The shell's open of a document ---------------------------------------------------

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The local file a document names, as the shell finds it; empty for an
// address that names none (it is taken as found).
std::string localFileOf(const std::string& document, bool& isAddress) {
  static const std::string kFileAddress = "file:///";
  isAddress = document.find("://") != std::string::npos;
  if (!isAddress) return document;
  if (document.compare(0, kFileAddress.size(), kFileAddress) != 0) return std::string();
  std::string path;
  for (size_t i = kFileAddress.size(); i < document.size(); ++i) {
    const char c = document[i];
    if (c == '#' || c == '?') break;
    // Only "%" with two hex digits after it is decoded: "%41" gives 4 * 16 + 1 = 65, the letter A.
    // Any other "%" is kept as written.
    if (c == '%' && i + 2 < document.size() && hexValue(document[i + 1]) >= 0 &&
        hexValue(document[i + 2]) >= 0) {
      path += static_cast<char>(hexValue(document[i + 1]) * 16 + hexValue(document[i + 2]));
      i += 2;
    } else {
      path += c;
    }
  }
  return path;
}

bool documentIsThere(const std::string& document) {
  bool isAddress = false;
  const std::string file = localFileOf(document, isAddress);
  if (file.empty()) return isAddress;
  struct stat st;
  return ::stat(win::hostPath(file).c_str(), &st) == 0;
}

}  // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        int show) {
  win::processes::Opened call;
  if (operation) call.operation = win::utf16ToUtf8(operation);
  if (file) call.arguments.push_back(win::utf16ToUtf8(file));
  if (parameters)
    for (const auto& a : win::splitCommandLine(parameters)) call.arguments.push_back(win::utf16ToUtf8(a));
  if (directory) call.directory = win::utf16ToUtf8(directory);
  call.show = show;
  intptr_t result = 42;
  // A missing or empty operation means "open", and other verbs are answered with SE_ERR_NOASSOC.
  // The file is tested first because only then is it the front argument. Results above 32 mean
  // success to callers of ShellExecute.
  if (!file || (!call.operation.empty() && call.operation != "open"))
    result = SE_ERR_NOASSOC;
  else if (!documentIsThere(call.arguments.front()))
    result = SE_ERR_FNF;
  call.opened = result > 32;
  Recorder& r = recorder();
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    r.opened.push_back(call);
  }
  return reinterpret_cast<HINSTANCE>(result);
}
