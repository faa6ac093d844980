/*
 * Lets tests change process-wide state for a while and run outside programs. The scoped types
 * change environment variables, the numeric locale, the file size limit or the working folder in
 * one place and undo it in their destructors, so scopes that overlap must end in the reverse of
 * the order they began. startProgram hands its pid to waitForProgram, which collects the exit
 * code. runWithBindMount forks, so that the mount exists only for the child that runs the test's
 * code.
 */
#include "RQ3Support.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace rq3test {

// An empty optional stands for a name that was not set, which is removed again, since an unset
// variable differs from an empty one.
ScopedEnv::~ScopedEnv() {
  for (auto& [name, value] : _saved) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
}

void ScopedEnv::remember(const std::string& name) {
  // Only the first change of a name is recorded: after set("TEMP", "a") and set("TEMP", "b") the
  // destructor still restores what was there before "a".
  if (_saved.count(name)) return;
  const char* v = std::getenv(name.c_str());
  // Copied at once, because a later setenv may invalidate the text getenv points to.
  _saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
}

void ScopedEnv::set(const std::string& name, const std::string& value) {
  remember(name);
  ::setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnv::unset(const std::string& name) {
  remember(name);
  ::unsetenv(name.c_str());
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that cannot be opened reads as an empty string, just like an empty file; fileExists tells
// the two apart.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

namespace {

// On true the tried locale stays in force, which is what ScopedCommaLocale relies on; on false
// LC_NUMERIC is unchanged or "C".
bool numericLocaleWritesComma(const char* name) {
  if (!std::setlocale(LC_NUMERIC, name)) return false;
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.1);
  // 1.1 prints as "1,1" or "1.1", so index 1 holds the decimal sign.
  if (probe[1] == ',') return true;
  std::setlocale(LC_NUMERIC, "C");
  return false;
}

// Tests run in parallel: compile into a folder of this process, then move the
// result into place in one step.
bool compileLocale(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The work folder lies inside the destination, so the rename stays on one file system and other
  // processes never see a half-written locale.
  std::string work = folder + "/.work-" + std::to_string(::getpid());
  std::filesystem::create_directories(work, ec);
  std::string target = work + "/de_DE.UTF-8";
  const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
    return false;
  int status = 0;
  // The output decides, not the exit code, since localedef can report mere warnings through a
  // non-zero code.
  if (waitpid(pid, &status, 0) >= 0 && std::filesystem::exists(target, ec))
    std::filesystem::rename(target, folder + "/de_DE.UTF-8", ec);
  std::filesystem::remove_all(work, ec);
  // Asks for the final path rather than for the rename's result: when another process was first,
  // the rename onto its filled folder fails, yet the locale is there.
  return std::filesystem::exists(folder + "/de_DE.UTF-8", ec);
}

}  // namespace

int startProgram(const std::vector<std::string>& arguments, const std::string& folder,
                 const std::string& output) {
  if (arguments.empty()) return -1;
  std::vector<char*> argv;
  // The pointers borrow from arguments, which outlives the spawn call.
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in this order in the child, so a relative output path is taken from folder.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Standard error becomes a copy of the descriptor just opened, so both streams share one file
  // position and do not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int waitForProgram(int pid, int seconds) {
  // The -1 of a failed start must stop here: kill with -1 would signal every process it may reach.
  if (pid <= 0) return -1;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    // WNOHANG answers 0 while the program runs. A program ended by a signal has no exit code and
    // gives -1, as does one killed at the time limit.
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

ScopedCommaLocale::ScopedCommaLocale() {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"})
    if ((_active = numericLocaleWritesComma(name))) return;
  std::string folder = std::filesystem::temp_directory_path().string() + "/rq3-locales";
  if (!std::filesystem::exists(folder + "/de_DE.UTF-8") && !compileLocale(folder)) return;
  ::setenv("LOCPATH", folder.c_str(), 1);
  // setlocale looks in LOCPATH when it loads a locale, so this second try can find the compiled
  // one.
  _active = numericLocaleWritesComma("de_DE.UTF-8");
}

ScopedCommaLocale::~ScopedCommaLocale() { std::setlocale(LC_NUMERIC, "C"); }

ScopedFileSizeLimit::ScopedFileSizeLimit(long long bytes) {
  struct rlimit limit;
  ::getrlimit(RLIMIT_FSIZE, &limit);
  _soft = limit.rlim_cur;
  _hard = limit.rlim_max;
  // By default SIGXFSZ ends the process; ignored, it lets a write beyond the limit fail with
  // EFBIG, which the test can observe.
  _handler = ::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered: without privileges a lowered hard limit could not be raised
  // again by the destructor.
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  struct rlimit limit;
  limit.rlim_cur = static_cast<rlim_t>(_soft);
  limit.rlim_max = static_cast<rlim_t>(_hard);
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::signal(SIGXFSZ, _handler);
}

ScopedWorkingFolder::ScopedWorkingFolder(const std::string& folder) {
  std::error_code error;
  _before = std::filesystem::current_path(error).string();
  std::filesystem::current_path(folder, error);
}

ScopedWorkingFolder::~ScopedWorkingFolder() {
  std::error_code error;
  // _before is empty when the folder could not be read, and then there is nowhere to go back to.
  if (!_before.empty()) std::filesystem::current_path(_before, error);
}

namespace {

// The child's code when the mount cannot be made; its reason is on the pipe.
const int kNoMount = 126;

[[noreturn]] void noMount(int pipe, const std::string& step) {
  const std::string reason = step + ": " + std::strerror(errno);
  [[maybe_unused]] const ssize_t told = ::write(pipe, reason.data(), reason.size());
  ::_exit(kNoMount);
}

}  // namespace

// Empty with why filled means the body was not run; -1 means the child did not end normally;
// otherwise it is the body's code. The body runs in a forked copy, so what it changes in memory is
// lost to the caller.
std::optional<int> runWithBindMount(const std::string& folder, const std::string& alias,
                                    const std::function<int()>& body, std::string& why) {
  int ends[2];
  // Close-on-exec keeps the write end out of programs the body starts; one that outlived the child
  // would hold the read loop open.
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    why = std::string("pipe: ") + std::strerror(errno);
    return std::nullopt;
  }
  // Text still buffered at the fork would be written by both processes.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    // Private below the root: the bind mount never reaches the machine's own namespace.
    if (::unshare(CLONE_NEWNS) != 0) noMount(ends[1], "unshare(CLONE_NEWNS)");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      noMount(ends[1], "mount --make-rprivate /");
    if (::mount(folder.c_str(), alias.c_str(), nullptr, MS_BIND, nullptr) != 0)
      noMount(ends[1], "mount --bind " + folder + " " + alias);
    const int code = body();
    // _exit flushes no streams, so it is done here. Codes outside 0 to 125 become 125, which keeps
    // 126 for a failed mount: 7 stays 7, 200 and -1 give 125.
    std::fflush(nullptr);
    ::_exit(code < 0 || code >= kNoMount ? 125 : code);
  }
  ::close(ends[1]);
  if (child < 0) {
    why = std::string("fork: ") + std::strerror(errno);
    ::close(ends[0]);
    return std::nullopt;
  }
  std::string reason;
  char buffer[256];
  // The read ends once the write end is closed everywhere, thus normally after the body has
  // finished.
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    reason.append(buffer, static_cast<size_t>(n));
  }
  ::close(ends[0]);
  int status = 0;
  pid_t ended;
  do ended = ::waitpid(child, &status, 0);
  while (ended < 0 && errno == EINTR);
  if (ended != child || !WIFEXITED(status)) return -1;
  if (WEXITSTATUS(status) == kNoMount && !reason.empty()) {
    why = "no bind mount here (" + reason + ")";
    return std::nullopt;
  }
  return WEXITSTATUS(status);
}

}  // namespace rq3test
