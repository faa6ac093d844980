/*
 * Offers file, directory, path, environment and login-name calls that report Windows error codes
 * on top of POSIX. Paths given as 8-bit text pass through win::hostPath before a system call, and
 * names read back are converted to code page 1252. Most failures go through fail, which translates
 * an errno, or failWith, which takes a Windows code; both set the last error and return
 * CATLibError. Directories and streams are held behind handles that the caller must close, the
 * streams in one table guarded by a mutex.
 */
#include "CATLib.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "WinBase.h"
#include "WinCRT.h"
#include "WinCodePage.h"
#include "WinPath.h"

namespace {

// Takes the errno as an argument, so callers can save it before cleanup calls overwrite it.
CATLibStatus fail(int error, const std::string& hostPath = std::string()) {
  SetLastError(hostPath.empty() ? win::errorFromErrno(error) : win::errorFromErrno(error, hostPath.c_str()));
  return CATLibError;
}

CATLibStatus failWith(DWORD error) {
  SetLastError(error);
  return CATLibError;
}

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Collects the bits of all bytes and tests the high one once at the end; an empty text counts as
// ASCII.
bool isAscii(std::string_view text) {
  unsigned char high = 0;
  for (char c : text) high |= static_cast<unsigned char>(c);
  return (high & 0x80) == 0;
}

// A snapshot of a whole directory, owned through CATDirectory::handle from CATOpenDirectory to
// CATCloseDirectory; next is the index of the name to hand out next.
struct DirectoryListing {
  std::vector<std::string> names;  // 8-bit
  size_t next = 0;
};

// Descriptors start at 1, because CATFOpen reports 0 when it fails.
struct OpenStreams {
  std::mutex mutex;
  std::map<unsigned int, FILE*> streams;
  unsigned int next = 1;
};

OpenStreams& streams() {
  static OpenStreams s;
  return s;
}

}  // namespace

// The mode bits are those of the C runtime: 0 asks for existence, 2 for writing, 4 for reading and
// 6 for both. The result is 0 or -1, not a CATLibStatus.
int CATFileAccess(const char* path, int mode) {
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return -1;
  }
  std::string host = win::hostPath(path);
  int how = F_OK;
  if (mode & 2) how |= W_OK;
  if (mode & 4) how |= R_OK;
  if (::access(host.c_str(), how) != 0) {
    // Whether the folder is missing too is asked only by a reader of the error.
    win::setLastErrorOfPath(errno, host.c_str());
    return -1;
  }
  return 0;
}

// Looks at the entry itself first, to tell a link, and then at what it points to. For a link that
// resolves, type, permissions, size and time are those of the target.
CATLibStatus CATGetFileInfo(const char* path, CATFileInfo* info) {
  if (!path || !*path || !info) return failWith(ERROR_INVALID_PARAMETER);
  *info = CATFileInfo();
  std::string host = win::hostPath(path);
  struct stat link;
  if (::lstat(host.c_str(), &link) != 0) {
    // Whether the folder is missing too is asked only by a reader of the error.
    win::setLastErrorOfPath(errno, host.c_str());
    return CATLibError;
  }
  info->isLink = S_ISLNK(link.st_mode) ? 1 : 0;
  struct stat st = link;
  if (info->isLink && ::stat(host.c_str(), &st) != 0) {
    // A dangling link: it exists as an entry, but has no type of its own to report.
    info->lastWriteTime = link.st_mtim.tv_sec;
    return CATLibSuccess;
  }
  if (S_ISDIR(st.st_mode)) info->mode |= CATFileModeDirectory;
  if (S_ISREG(st.st_mode)) info->mode |= CATFileModeRegular;
  info->mode |= static_cast<unsigned int>(st.st_mode & 0777);
  // Only regular files report a size; directories and devices give 0.
  info->size = S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : 0;
  info->lastWriteTime = st.st_mtim.tv_sec;
  return CATLibSuccess;
}

// Reads and sorts all names at once, so the order does not depend on the file system and later
// changes to the directory do not disturb the reading. The handle is cleared first and stays null
// on failure.
CATLibStatus CATOpenDirectory(const char* path, CATDirectory* dir) {
  if (!dir) return failWith(ERROR_INVALID_PARAMETER);
  dir->handle = nullptr;
  if (!path || !*path) return failWith(ERROR_PATH_NOT_FOUND);
  std::string host = win::hostPath(path);
  DIR* d = ::opendir(host.c_str());
  if (!d) return fail(errno, host);
  auto* listing = new DirectoryListing;
  errno = 0;
  while (struct dirent* e = ::readdir(d)) listing->names.push_back(win::utf8ToCp1252(e->d_name));
  ::closedir(d);
  std::sort(listing->names.begin(), listing->names.end(), [](const std::string& a, const std::string& b) {
    // Bytewise order alone would put a name such as "-a" before ".", hence the rank.
    auto rank = [](const std::string& s) { return s == "." ? 0 : s == ".." ? 1 : 2; };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return a < b;
  });
  dir->handle = listing;
  return CATLibSuccess;
}

// The end is a success with endOfDir set to 1 and an empty name, so a loop must test endOfDir as
// well as the status.
CATLibStatus CATReadDirectory(CATDirectory* dir, CATDirectoryEntry* entry, int* endOfDir) {
  if (!dir || !dir->handle || !entry || !endOfDir) return failWith(ERROR_INVALID_HANDLE);
  auto* listing = static_cast<DirectoryListing*>(dir->handle);
  entry->name[0] = '\0';
  if (listing->next >= listing->names.size()) {
    *endOfDir = 1;
    return CATLibSuccess;
  }
  *endOfDir = 0;
  // The index moves on before the length is checked, so a name too long for the entry fails once
  // and the next call continues after it.
  const std::string& name = listing->names[listing->next++];
  if (name.size() >= sizeof entry->name) return failWith(ERROR_FILENAME_EXCED_RANGE);
  std::memcpy(entry->name, name.c_str(), name.size() + 1);
  return CATLibSuccess;
}

CATLibStatus CATCloseDirectory(CATDirectory* dir) {
  if (!dir || !dir->handle) return failWith(ERROR_INVALID_HANDLE);
  delete static_cast<DirectoryListing*>(dir->handle);
  // A second close then fails with ERROR_INVALID_HANDLE instead of deleting twice.
  dir->handle = nullptr;
  return CATLibSuccess;
}

CATLibStatus CATCreateDirectory(const char* path) {
  if (!path || !*path) return failWith(ERROR_PATH_NOT_FOUND);
  if (win_mkdir(path) != 0) return fail(errno, win::hostPath(path));
  return CATLibSuccess;
}

// Removes an empty directory, or a link to a directory, in which case only the link goes and the
// target stays.
CATLibStatus CATDeleteDirectory(const char* path) {
  if (!path || !*path) return failWith(ERROR_PATH_NOT_FOUND);
  std::string host = win::hostPath(path);
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return fail(errno, host);
  if (S_ISLNK(st.st_mode)) {
    struct stat target;
    // A dangling link, or one to a file, counts as not being a directory.
    if (::stat(host.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) return failWith(ERROR_DIRECTORY);
    if (::unlink(host.c_str()) != 0) return fail(errno, host);
    return CATLibSuccess;
  }
  if (!S_ISDIR(st.st_mode)) return failWith(ERROR_DIRECTORY);
  if (::rmdir(host.c_str()) != 0) return fail(errno, host);
  return CATLibSuccess;
}

CATLibStatus CATDeleteFile(const char* path) {
  if (!path || !*path) return failWith(ERROR_PATH_NOT_FOUND);
  std::string host = win::hostPath(path);
  struct stat st;
  // The entry itself is examined, so a link to a directory is unlinked like a file, while a real
  // directory is refused.
  if (::lstat(host.c_str(), &st) != 0) return fail(errno, host);
  if (S_ISDIR(st.st_mode)) return failWith(ERROR_ACCESS_DENIED);
  if (::unlink(host.c_str()) != 0) return fail(errno, host);
  return CATLibSuccess;
}

CATLibStatus CATRenameFile(const char* from, const char* to) {
  if (!from || !*from || !to || !*to) return failWith(ERROR_PATH_NOT_FOUND);
  if (win_rename(from, to) != 0) return fail(errno, win::hostPath(from));
  return CATLibSuccess;
}

CATLibStatus CATFOpen(const char* path, const char* mode, unsigned int* descriptor) {
  if (descriptor) *descriptor = 0;
  if (!path || !*path || !mode || !descriptor) return failWith(ERROR_INVALID_PARAMETER);
  FILE* f = win_fopen(path, mode);
  if (!f) return fail(errno, win::hostPath(path));
  // The lock covers both the number and the table entry, so two threads cannot get the same
  // descriptor.
  OpenStreams& s = streams();
  std::lock_guard<std::mutex> lock(s.mutex);
  *descriptor = s.next++;
  s.streams[*descriptor] = f;
  return CATLibSuccess;
}

// The entry is taken out under the lock, so only one of two closing threads gets the stream. The
// close itself, which may have to write buffered data, runs after the lock is released.
CATLibStatus CATFClose(unsigned int descriptor) {
  FILE* f = nullptr;
  {
    OpenStreams& s = streams();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.streams.find(descriptor);
    if (it == s.streams.end()) return failWith(ERROR_INVALID_HANDLE);
    f = it->second;
    s.streams.erase(it);
  }
  if (std::fclose(f) != 0) return fail(errno);
  return CATLibSuccess;
}

// Copies a regular file, with its access and modification times, over the target or to a new name.
// Only mode 0 is accepted. The checks come before anything is created, and once the temporary file
// exists each failure path removes it.
CATLibStatus CATFCopy(const char* source, const char* target, int mode) {
  if (!source || !*source || !target || !*target || mode != 0) return failWith(ERROR_INVALID_PARAMETER);
  std::string src = win::hostPath(source);
  std::string dst = win::hostPath(target);
  struct stat st;
  if (::stat(src.c_str(), &st) != 0) return fail(errno, src);
  if (!S_ISREG(st.st_mode)) return failWith(ERROR_ACCESS_DENIED);
  struct stat existing;
  const bool targetExists = ::stat(dst.c_str(), &existing) == 0;
  // Device and inode identify the file, so the source is recognised under another spelling, a hard
  // link or a symbolic link.
  if (targetExists && existing.st_dev == st.st_dev && existing.st_ino == st.st_ino)
    return failWith(ERROR_SHARING_VIOLATION);
  // A target that could not be overwritten in place is not replaced either.
  if (targetExists && (S_ISDIR(existing.st_mode) || ::access(dst.c_str(), W_OK) != 0))
    return failWith(ERROR_ACCESS_DENIED);
  FILE* in = std::fopen(src.c_str(), "rb");
  if (!in) return fail(errno, src);

  // The copy goes to a new name beside the target and takes the target's name
  // only once it is whole: a copy that fails (or a process that dies) half-way
  // never leaves a partial file under the target's name.
  std::string partial;
  int fd = -1;
  // O_EXCL refuses a name already in use, and only that refusal leads to another try. For target
  // "a.txt" and process 42 the names are "a.txt.~copy42-0", then "a.txt.~copy42-1". Being in the
  // target's folder, the file can be renamed without crossing file systems.
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    partial = dst + ".~copy" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    // Saved here because fclose may change errno.
    int e = errno;
    std::fclose(in);
    return fail(e, dst);
  }
  // An existing target keeps its permissions, as when it is overwritten.
  if (targetExists) ::fchmod(fd, existing.st_mode & 07777);
  // From here on the stream owns the file descriptor, and fclose closes both.
  FILE* out = ::fdopen(fd, "wb");
  if (!out) {
    int e = errno;
    ::close(fd);
    ::unlink(partial.c_str());
    std::fclose(in);
    return fail(e, dst);
  }
  char buf[65536];
  size_t n;
  bool ok = true;
  int e = 0;
  while (ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0) {
    ok = std::fwrite(buf, 1, n, out) == n;
    if (!ok) e = errno;
  }
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
  if (ok && std::ferror(in)) {
    ok = false;
    e = EIO;
  }
  std::fclose(in);
  // Closing writes out the last buffered bytes, so a full disk may show only now. The close must
  // run even after an earlier failure, whose error is then kept.
  if (std::fclose(out) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (ok) {
    // The times are set after the close, since a later write would change the modification time
    // again.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, partial.c_str(), times, 0);
    if (::rename(partial.c_str(), dst.c_str()) != 0) {
      ok = false;
      e = errno;
    }
  }
  if (!ok) {
    ::unlink(partial.c_str());
    return fail(e ? e : EIO, dst);
  }
  return CATLibSuccess;
}

// Returns the first match in list order as a malloc'd string that the caller frees, or null. For
// "x.cfg" and the list "C:\a;;D:\b" it tries C:\a\x.cfg, then D:\b\x.cfg; the empty entry is
// skipped, and so is a directory of that name.
char* CATFindPath(const char* fileName, const char* pathList) {
  if (!fileName || !*fileName || !pathList) return nullptr;
  // Plain ASCII names are joined as bytes; others as CATMakePath joins them.
  const bool plainName = isAscii(fileName);
  const std::string_view list = pathList;
  std::string candidate;
  // With "a;b" start takes the values 0, 2 and 4, and 4 lies past the length of 3 and ends the
  // loop.
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(';', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view folder = list.substr(start, end - start);
    start = end + 1;
    if (folder.empty()) continue;
    if (plainName && isAscii(folder)) {
      candidate.assign(folder);
      if (folder.back() != '\\' && folder.back() != '/') candidate += '\\';
      candidate += fileName;
    } else {
      CATUnicodeString joined;
      CATMakePath(CATUnicodeString(std::string(folder).c_str()), CATUnicodeString(fileName), joined);
      candidate = joined.CastToCharPtr();
    }
    CATFileInfo info;
    if (!CATLibSucceeded(CATGetFileInfo(candidate.c_str(), &info))) continue;
    if (info.mode & CATFileModeDirectory) continue;
    char* found = static_cast<char*>(std::malloc(candidate.size() + 1));
    if (found) std::memcpy(found, candidate.c_str(), candidate.size() + 1);
    return found;
  }
  return nullptr;
}

void CATMakePath(const CATUnicodeString& dir, const CATUnicodeString& name, CATUnicodeString& path) {
  // Built in a local string, so path may be the same object as dir or name.
  CATUnicodeString result = dir;
  int n = dir.GetLengthInChar();
  if (n > 0 && !isSeparator(dir.GetChar(n - 1))) result.Append("\\");
  result.Append(name);
  path = result;
}

// Cuts at the last separator and drops it, except after a root: "C:\a\b" gives "C:\a" and "b", but
// "C:\x" gives "C:\" and "x". Without a separator dir is empty; with a trailing one name is empty.
CATLibStatus CATSplitPath(const CATUnicodeString& path, CATUnicodeString& dir, CATUnicodeString& name) {
  const std::u16string& text = path.GetText16();
  size_t cut = text.find_last_of(u"\\/");
  CATUnicodeString d, n;
  if (cut == std::u16string::npos) {
    n = path;
  } else {
    n = path.SubString(static_cast<int>(cut) + 1, static_cast<int>(text.size() - cut - 1));
    bool root = cut == 0 || (cut == 2 && text[1] == u':');
    d = path.SubString(0, static_cast<int>(root ? cut + 1 : cut));
  }
  dir = d;
  name = n;
  return CATLibSuccess;
}

// Copies the path unchanged once it is known to exist. The buffer must hold 512 bytes, terminator
// included.
CATLibStatus CATGetLongName(const char* path, char* buffer) {
  if (!path || !*path || !buffer) return failWith(ERROR_INVALID_PARAMETER);
  buffer[0] = '\0';
  std::string host = win::hostPath(path);
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return fail(errno, host);
  size_t len = std::strlen(path);
  if (len >= 512) return failWith(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(buffer, path, len + 1);
  return CATLibSuccess;
}

// The value is a malloc'd copy that the caller frees; null is left there on failure. A variable
// that is set but empty succeeds with an empty string.
CATLibStatus CATGetEnvValue(const char* name, char** value) {
  if (value) *value = nullptr;
  if (!name || !*name || !value) return failWith(ERROR_INVALID_PARAMETER);
  // Both conversions keep plain ASCII as it is, without a round trip.
  const char* v = std::getenv(win::cp1252ToUtf8(name).c_str());
  if (!v) return failWith(ERROR_ENVVAR_NOT_FOUND);
  std::string bytes = win::utf8ToCp1252(v);
  *value = static_cast<char*>(std::malloc(bytes.size() + 1));
  if (!*value) return failWith(ERROR_NOT_ENOUGH_MEMORY);
  std::memcpy(*value, bytes.c_str(), bytes.size() + 1);
  return CATLibSuccess;
}

CATLibStatus CATGetEnvValue(const char* name, CATUnicodeString& value) {
  value = CATUnicodeString();
  if (!name || !*name) return failWith(ERROR_INVALID_PARAMETER);
  const char* v = std::getenv(win::cp1252ToUtf8(name).c_str());
  if (!v) return failWith(ERROR_ENVVAR_NOT_FOUND);
  // Decoded straight from UTF-8, without the step through the 8-bit code page that the char
  // overload takes.
  value.BuildFromUTF8(v, std::strlen(v));
  return CATLibSuccess;
}

CATLibStatus CATGetEnvValue(const CATUnicodeString& name, CATUnicodeString& value) {
  value = CATUnicodeString();
  std::string n = name.ConvertToUTF8();
  if (n.empty()) return failWith(ERROR_INVALID_PARAMETER);
  const char* v = std::getenv(n.c_str());
  if (!v) return failWith(ERROR_ENVVAR_NOT_FOUND);
  value.BuildFromUTF8(v, std::strlen(v));
  return CATLibSuccess;
}

namespace {
// Overrides the system's answer in CATGetLoginName; unset or empty, the system is asked.
std::optional<std::string> g_loginName;
bool g_loginNameUnavailable = false;
}  // namespace

void catlib::setLoginName(std::optional<std::string> name) { g_loginName = std::move(name); }

void catlib::setLoginNameUnavailable(bool unavailable) { g_loginNameUnavailable = unavailable; }

// Sources are tried in order: the override, the password entry of the effective user, USER, then
// LOGNAME. The unavailable flag comes before all of them.
CATLibStatus CATGetLoginName(char* buffer, size_t size) {
  if (!buffer || size == 0) return failWith(ERROR_INVALID_PARAMETER);
  buffer[0] = '\0';
  if (g_loginNameUnavailable) return failWith(ERROR_INVALID_FUNCTION);
  std::string name;
  if (g_loginName) name = *g_loginName;
  struct passwd pw;
  struct passwd* found = nullptr;
  char scratch[4096];
  if (name.empty() && ::getpwuid_r(::geteuid(), &pw, scratch, sizeof scratch, &found) == 0 && found &&
      found->pw_name)
    name = found->pw_name;
  if (name.empty()) {
    const char* env = std::getenv("USER");
    if (!env || !*env) env = std::getenv("LOGNAME");
    if (env) name = env;
  }
  if (name.empty()) return failWith(ERROR_INVALID_FUNCTION);
  std::string bytes = win::utf8ToCp1252(name);
  // Equal sizes fail too, as the terminator needs a byte: a buffer of 5 holds four characters.
  if (bytes.size() >= size) return failWith(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
  return CATLibSuccess;
}
