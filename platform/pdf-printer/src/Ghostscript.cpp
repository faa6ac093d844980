/*
 * Runs gs as a child process and builds page counting and conversion on top of it. A conversion
 * makes its paths absolute, picks the device options, lets Ghostscript write into a temporary file
 * reserved beside the target, and renames that file over the target once the run has succeeded. A
 * JPEG job goes through a separate counting run first. Failures travel back as text in the
 * caller's string.
 */
#include "Ghostscript.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace pdfprinter {

namespace {

// What is kept of Ghostscript's error stream: enough for page counts and messages.
const size_t kMaxErrors = 1 << 20;

// Ghostscript reads an argument beginning with "-" as an option and one beginning
// with "%" or "|" as a device or pipe: an absolute path begins with "/".
std::string absolute(const std::string& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.lexically_normal().string();
}

// In -sOutputFile "%d" and friends are page-number formats; "%%" is a plain "%".
std::string outputFileArgument(const std::string& path) {
  // A target "a%d.pdf" becomes "-sOutputFile=a%%d.pdf", which Ghostscript turns back into the one
  // name "a%d.pdf".
  std::string out = "-sOutputFile=";
  for (char c : path) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

std::string lastLines(const std::string& text) {
  std::string trimmed = text;
  while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) trimmed.pop_back();
  // The cut is by bytes, not lines, so the text may start in mid-line; the "..." marks that.
  if (trimmed.size() > 400) trimmed = "..." + trimmed.substr(trimmed.size() - 400);
  return trimmed;
}

// A new empty file beside target, named after it; empty string (and *failure, an
// errno value) when none can be made.
std::string reserveTemporary(const std::string& target, int* failure) {
  std::filesystem::path t(target);
  *failure = EEXIST;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Target "/out/a.pdf" in process 42 gives "/out/.a.pdf.42.0.part". Staying in the target's
    // folder keeps the later rename within one file system.
    std::string name = (t.parent_path() / ("." + t.filename().string() + "." + std::to_string(::getpid()) +
                                           "." + std::to_string(attempt) + ".part"))
                           .string();
    // O_EXCL makes the create fail on an existing name, so a file already there is not reused;
    // that case alone moves on to the next attempt number.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    if (errno != EEXIST) {
      *failure = errno;
      return std::string();
    }
  }
  return std::string();
}

}  // namespace

bool runGhostscript(const std::vector<std::string>& args, std::string* errors) {
  errors->clear();
  std::vector<std::string> words;
  words.push_back("gs");
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of words, so words must be complete before this loop and
  // unchanged until the spawn.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    *errors = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // The duplicate on descriptor 2 does not inherit O_CLOEXEC, so it survives the exec while both
  // original pipe ends close in the child.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  pid_t pid = 0;
  int spawned = ::posix_spawnp(&pid, "gs", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  // posix_spawnp returns the error number instead of setting errno.
  if (spawned != 0) {
    ::close(pipeFds[0]);
    *errors = std::string("cannot start Ghostscript (gs): ") + std::strerror(spawned);
    return false;
  }
  char buffer[4096];
  // The parent's write end is already closed, so read reports the end once the child side is gone.
  // Output past the limit is still read and dropped: a full pipe would block Ghostscript and the
  // wait below.
  for (;;) {
    ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (errors->size() < kMaxErrors) errors->append(buffer, size_t(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      *errors = std::string("lost Ghostscript: ") + std::strerror(errno);
      return false;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  std::string how = WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                                      : "signal " + std::to_string(WTERMSIG(status));
  *errors = "Ghostscript failed (" + how + ")" + (errors->empty() ? "" : ": " + lastLines(*errors));
  return false;
}

int countPages(const std::vector<std::string>& files, std::string* error) {
  // The bounding-box device reports one box per page on the error stream.
  std::vector<std::string> args = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox"};
  for (const std::string& f : files) args.push_back(absolute(f));
  std::string report;
  if (!runGhostscript(args, &report)) {
    *error = report;
    return -1;
  }
  int pages = 0;
  size_t at = 0;
  const std::string mark = "%%BoundingBox:";
  while ((at = report.find(mark, at)) != std::string::npos) {
    // Counted at a line start only. The "%%HiResBoundingBox:" line that goes with a box does not
    // contain the mark, so a page is not counted twice.
    if (at == 0 || report[at - 1] == '\n') ++pages;
    at += mark.size();
  }
  return pages;
}

bool convert(const Conversion& conversion, std::string* error) {
  std::vector<std::string> inputs;
  for (const std::string& in : conversion.inputs) inputs.push_back(absolute(in));
  const std::string output = absolute(conversion.output);
  if (inputs.empty()) {
    *error = "the job has no file";
    return false;
  }
  // A path ending in "/", such as "/out/", has an empty file name and stops here.
  if (std::filesystem::path(output).filename().empty()) {
    *error = "no output file name in " + conversion.output;
    return false;
  }

  std::vector<std::string> args = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"};
  switch (conversion.format) {
    case Format::Pdf:
      args.push_back("-sDEVICE=pdfwrite");
      break;
    case Format::Jpeg: {
      // Runs before the temporary is reserved, so a refusal has nothing to clean up.
      int pages = countPages(inputs, error);
      if (pages < 0) return false;
      if (pages != 1) {
        *error = "a JPEG holds one page; the job has " + std::to_string(pages);
        return false;
      }
      args.push_back("-sDEVICE=jpeg");
      args.push_back("-r" + std::to_string(conversion.dpi));
      args.push_back("-dJPEGQ=" + std::to_string(conversion.quality));
      break;
    }
    case Format::Tiff:
      args.push_back("-sDEVICE=tiff24nc");
      args.push_back("-sCompression=lzw");
      args.push_back("-r" + std::to_string(conversion.dpi));
      break;
  }

  int failure = 0;
  const std::string temporary = reserveTemporary(output, &failure);
  if (temporary.empty()) {
    *error = "cannot write beside " + conversion.output + ": " + std::strerror(failure);
    return false;
  }
  args.push_back(outputFileArgument(temporary));
  args.insert(args.end(), inputs.begin(), inputs.end());

  std::error_code ec;
  // On success *error may still hold messages Ghostscript printed; the return value decides.
  bool ok = runGhostscript(args, error);
  // If the size cannot be read, file_size returns its largest value rather than 0, and the rename
  // then reports the trouble.
  if (ok && std::filesystem::file_size(temporary, ec) == 0) {
    *error = "Ghostscript wrote nothing";
    ok = false;
  }
  // rename replaces an earlier output in one step, so the target holds either the old file or the
  // finished new one.
  if (ok && ::rename(temporary.c_str(), output.c_str()) != 0) {
    failure = errno;
    *error = "cannot write " + conversion.output + ": " + std::strerror(failure);
    ok = false;
  }
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace pdfprinter
