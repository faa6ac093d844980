// What tests and the stand-in programs share, without GoogleTest: environment
// variables set for a while, whole-file reads and writes, programs run with
// their output in a file, a locale that writes a decimal comma, a disk that
// fills up, a working folder for a while, and a folder with a second name.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rq3test {

// Sets (or unsets) environment variables and puts the old values back when it dies.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const std::string& name, const std::string& value) { set(name, value); }
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  void set(const std::string& name, const std::string& value);
  void unset(const std::string& name);

 private:
  std::map<std::string, std::optional<std::string>> _saved;
  void remember(const std::string& name);
};

// Writes a file (binary: the bytes as given); creates missing parent folders.
void writeFile(const std::string& path, const std::string& bytes);
// Reads a file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

// Starts a program (its path, then its arguments) in a folder with this
// process's environment, its standard output and error going to a file; the
// process id, or -1 when it could not be started.
int startProgram(const std::vector<std::string>& arguments, const std::string& folder,
                 const std::string& output);
// The exit code of a program startProgram started, once it ended; -1 when a
// signal ended it or it did not end within the seconds (it is then killed).
int waitForProgram(int pid, int seconds);

// Puts LC_NUMERIC on a locale that writes 1.1 as "1,1" for its lifetime (and
// back to "C" after). An installed locale is used when there is one; otherwise
// de_DE.UTF-8 is compiled with localedef into a private folder named by LOCPATH.
// active() is false when neither works.
class ScopedCommaLocale {
 public:
  ScopedCommaLocale();
  ~ScopedCommaLocale();
  ScopedCommaLocale(const ScopedCommaLocale&) = delete;
  ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;
  bool active() const { return _active; }

 private:
  bool _active = false;
};

// Files of this process cannot grow past `bytes` for its lifetime: a write
// beyond fails (EFBIG) as on a full disk, the signal it would raise ignored.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(long long bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  unsigned long long _soft = 0;
  unsigned long long _hard = 0;
  void (*_handler)(int) = nullptr;
};

// The process's working folder is `folder` for the lifetime (relative names
// are taken below it), and the one before again after.
class ScopedWorkingFolder {
 public:
  explicit ScopedWorkingFolder(const std::string& folder);
  ~ScopedWorkingFolder();
  ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
  ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

 private:
  std::string _before;
};

// Runs `body` in a child process with a mount namespace of its own, in which
// `alias` (an existing folder) is a second name of `folder` (a bind mount, as
// an administrative share is on Windows); the mount goes with the child. The
// child's exit code, what `body` returns (0 to 125), or -1 when it did not
// end by itself. Empty, with `why`, when the machine allows no such mount
// (not root, or a container that refuses mount namespaces): the caller skips.
std::optional<int> runWithBindMount(const std::string& folder, const std::string& alias,
                                    const std::function<int()>& body, std::string& why);

}  // namespace rq3test
