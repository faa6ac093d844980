#include "WinCRT.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "WinPath.h"

namespace {

struct TextReader {
  std::string data;
  size_t pos = 0;
};

ssize_t readerRead(void* cookie, char* buf, size_t size) {
  auto* r = static_cast<TextReader*>(cookie);
  size_t n = r->data.size() - r->pos;
  if (n > size) n = size;
  std::memcpy(buf, r->data.data() + r->pos, n);
  r->pos += n;
  return static_cast<ssize_t>(n);
}

int readerSeek(void* cookie, off64_t* offset, int whence) {
  auto* r = static_cast<TextReader*>(cookie);
  off64_t base = whence == SEEK_SET   ? 0
                 : whence == SEEK_CUR ? static_cast<off64_t>(r->pos)
                                      : static_cast<off64_t>(r->data.size());
  off64_t target = base + *offset;
  if (target < 0) {
    errno = EINVAL;
    return -1;
  }
  if (target > static_cast<off64_t>(r->data.size())) target = r->data.size();
  r->pos = static_cast<size_t>(target);
  *offset = target;
  return 0;
}

// The room of the largest text read closed, taken by the next read: a large
// file read again and again (a save's answer) is not given fresh pages each
// time.
std::mutex& spareLock() {
  static std::mutex m;
  return m;
}
std::string& spareText() {
  static auto* s = new std::string;
  return *s;
}

int readerClose(void* cookie) {
  auto* r = static_cast<TextReader*>(cookie);
  {
    std::lock_guard<std::mutex> guard(spareLock());
    if (r->data.capacity() > spareText().capacity()) spareText().swap(r->data);
  }
  delete r;
  return 0;
}

struct TextWriter {
  int fd = -1;
  off64_t written = 0;
  std::vector<char> translated;  // room kept from one write to the next
};

// All of the bytes to the file, through interruptions and short writes.
bool writeAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

ssize_t writerWrite(void* cookie, const char* buf, size_t size) {
  auto* w = static_cast<TextWriter*>(cookie);
  // Each "\n" gets its "\r" in the writer's own room, whole runs copied at once;
  // the outer stream does the buffering, so what it hands over goes to the file
  // in one write, and fflush on the outer stream reaches the disk.
  const char* bytes = buf;
  size_t count = size;
  if (const void* first = std::memchr(buf, '\n', size)) {
    // At most twice the bytes: every one a line end.
    std::vector<char>& room = w->translated;
    if (room.size() < 2 * size) room.resize(2 * size);
    char* out = room.data();
    const char* run = buf;
    const char* end = buf + size;
    for (const char* nl = static_cast<const char*>(first); nl;
         nl = static_cast<const char*>(std::memchr(run, '\n', static_cast<size_t>(end - run)))) {
      const size_t length = static_cast<size_t>(nl - run);
      std::memcpy(out, run, length);
      out[length] = '\r';
      out[length + 1] = '\n';
      out += length + 2;
      run = nl + 1;
    }
    std::memcpy(out, run, static_cast<size_t>(end - run));
    out += end - run;
    bytes = room.data();
    count = static_cast<size_t>(out - room.data());
  }
  // A failure answers 0, not -1: glibc adds a -1 to the count it still has to
  // write and then copies past the caller's text into its buffer.
  if (!writeAll(w->fd, bytes, count)) return 0;
  w->written += static_cast<off64_t>(size);
  return static_cast<ssize_t>(size);
}

int writerSeek(void* cookie, off64_t* offset, int whence) {
  auto* w = static_cast<TextWriter*>(cookie);
  // Only position queries are meaningful on a translated output stream.
  if (whence == SEEK_CUR && *offset == 0) {
    *offset = w->written;
    return 0;
  }
  errno = ESPIPE;
  return -1;
}

// The text streams open now: a stream still open when the process ends (a
// journal kept for the whole host session) is the layer's, not lost.
std::mutex& openLock() {
  static std::mutex m;
  return m;
}
std::set<void*>& openStreams() {
  static auto* s = new std::set<void*>;
  return *s;
}
void opened(void* cookie) {
  std::lock_guard<std::mutex> guard(openLock());
  openStreams().insert(cookie);
}
void closed(void* cookie) {
  std::lock_guard<std::mutex> guard(openLock());
  openStreams().erase(cookie);
}

int writerClose(void* cookie) {
  closed(cookie);
  auto* w = static_cast<TextWriter*>(cookie);
  int rc = ::close(w->fd);
  delete w;
  return rc;
}

FILE* openTextRead(const std::string& path) {
  FILE* raw = std::fopen(path.c_str(), "rb");
  if (!raw) return nullptr;
  auto* r = new TextReader;
  std::string& bytes = r->data;
  {
    std::lock_guard<std::mutex> guard(spareLock());
    bytes.swap(spareText());
  }
  bytes.clear();
  struct stat st;
  if (fstat(fileno(raw), &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, raw)) > 0) bytes.append(buf, n);
  std::fclose(raw);
  // Text mode, in place: a Ctrl-Z ends the text and CR LF reads as LF.
  size_t end = bytes.find('\x1A');
  if (end == std::string::npos) end = bytes.size();
  char* text = &bytes[0];
  size_t out = 0;
  for (size_t at = 0; at < end;) {
    const void* cr = std::memchr(text + at, '\r', end - at);
    const size_t stop = cr ? static_cast<size_t>(static_cast<const char*>(cr) - text) : end;
    if (out != at) std::memmove(text + out, text + at, stop - at);
    out += stop - at;
    at = stop;
    if (at < end) {
      if (at + 1 >= end || text[at + 1] != '\n') text[out++] = '\r';
      ++at;
    }
  }
  bytes.resize(out);
  cookie_io_functions_t io{readerRead, nullptr, readerSeek, readerClose};
  FILE* f = fopencookie(r, "r", io);
  if (!f) delete r;
  return f;
}

FILE* openTextWrite(const std::string& path, bool append) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0666);
  if (fd < 0) return nullptr;
  auto* w = new TextWriter;
  w->fd = fd;
  cookie_io_functions_t io{nullptr, writerWrite, writerSeek, writerClose};
  FILE* f = fopencookie(w, append ? "a" : "w", io);
  if (!f) {
    ::close(fd);
    delete w;
  } else {
    opened(w);
  }
  return f;
}

}  // namespace

bool win::diskFullAt(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : hostPath.substr(0, slash);
  struct stat st;
  return ::stat((folder + "/" + kDiskFullMarker).c_str(), &st) == 0;
}

FILE* win_fopen(const char* path, const char* mode) {
  if (!path || !mode || !*mode) {
    errno = EINVAL;
    return nullptr;
  }
  std::string host = win::hostPath(path);
  std::string m(mode);
  bool binary = m.find('b') != std::string::npos;
  bool update = m.find('+') != std::string::npos;
  std::string plain;
  for (char c : m)
    if (c != 't' && c != 'b') plain += c;
  if ((update || (!plain.empty() && (plain[0] == 'w' || plain[0] == 'a'))) && win::diskFullAt(host)) {
    errno = ENOSPC;
    return nullptr;
  }
  if (binary || update) return std::fopen(host.c_str(), (plain + "b").c_str());
  switch (plain[0]) {
    case 'r':
      return openTextRead(host);
    case 'w':
      return openTextWrite(host, false);
    case 'a':
      return openTextWrite(host, true);
    default:
      errno = EINVAL;
      return nullptr;
  }
}

int win_stat(const char* path, struct stat* out) { return ::stat(win::hostPath(path).c_str(), out); }

int win_utime(const char* path, const struct utimbuf* times) {
  return ::utime(win::hostPath(path).c_str(), times);
}

int win_rename(const char* from, const char* to) {
  std::string src = win::hostPath(from);
  std::string dst = win::hostPath(to);
#ifdef SYS_renameat2
  long rc = syscall(SYS_renameat2, AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), 1 /* RENAME_NOREPLACE */);
  if (rc == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  struct stat st;
  if (::lstat(dst.c_str(), &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(src.c_str(), dst.c_str());
}

int win_remove(const char* path) { return ::remove(win::hostPath(path).c_str()); }

int win_mkdir(const char* path) { return ::mkdir(win::hostPath(path).c_str(), 0777); }

int win_rmdir(const char* path) { return ::rmdir(win::hostPath(path).c_str()); }

int _fileno(FILE* stream) { return stream ? ::fileno(stream) : (errno = EINVAL, -1); }

int _write(int fd, const void* buffer, unsigned int count) {
  const char* bytes = static_cast<const char*>(buffer);
  for (unsigned int done = 0; done < count;) {
    const ssize_t n = ::write(fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    done += static_cast<unsigned int>(n);
  }
  return static_cast<int>(count);
}
