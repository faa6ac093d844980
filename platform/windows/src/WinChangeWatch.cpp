// Folder change watches over inotify: one instance per watch, read without
// waiting, so that asking a watch costs one system call and no path walk.
// Linux tells a watch of a folder that the folder was removed only once nobody
// holds it any longer (an open file, a working folder), so the watch also
// hears the parent folder about the folder's own name: a folder removed or
// renamed away ends the watch at once, as Windows, which refuses to make it
// again while it is watched, never lets it be replaced unseen.
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "WinBase.h"
#include "WinError.h"
#include "WinHandle.h"
#include "WinPath.h"

namespace {

const DWORD kFilters = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME;
// The folder itself went: nothing will ever be told again.
const uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

struct ChangeWatch : win::KernelObject {
  ChangeWatch(int f, int w, int p, std::string n, DWORD filter)
      : fd(f),
        folder(w),
        parent(p),
        name(std::move(n)),
        files((filter & FILE_NOTIFY_CHANGE_FILE_NAME) != 0),
        folders((filter & FILE_NOTIFY_CHANGE_DIR_NAME) != 0) {}
  ~ChangeWatch() override { ::close(fd); }

  bool waitable() const override { return true; }
  bool wait(DWORD milliseconds) override {
    std::lock_guard<std::mutex> lock(mutex);
    if (readEvents()) return true;
    if (milliseconds == 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (true) {
      int timeout = -1;
      if (milliseconds != INFINITE) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        timeout = static_cast<int>(left.count());
      }
      pollfd ready{fd, POLLIN, 0};
      if (::poll(&ready, 1, timeout) < 0 && errno != EINTR) return false;
      if (readEvents()) return true;
    }
  }
  bool rearm() {
    std::lock_guard<std::mutex> lock(mutex);
    readEvents();
    if (gone) return false;
    signaled = false;
    return true;
  }

  // Reads what is queued; true when the watch is signaled then.
  bool readEvents() {
    // Nothing queued is the common answer: the queue's size is told without a read.
    int queued = 0;
    if (!gone && ::ioctl(fd, FIONREAD, &queued) == 0 && queued == 0) return signaled;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; !gone && (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->wd == parent) {
          if ((event->mask & IN_ISDIR) && event->len && name == event->name) gone = true;
          continue;
        }
        if (event->wd != folder) continue;
        if (event->mask & kFolderGone) gone = true;
        const bool isFolder = (event->mask & IN_ISDIR) != 0;
        if (event->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))
          signaled = signaled || (isFolder ? folders : files);
      }
    }
    return signaled || gone;
  }

  std::mutex mutex;
  const int fd, folder, parent;
  // The folder's name in its parent.
  const std::string name;
  const bool files, folders;
  bool signaled = false, gone = false;
};

}  // namespace

HANDLE FindFirstChangeNotificationW(LPCWSTR path, BOOL watchSubtree, DWORD filter) {
  if (!path || watchSubtree || filter == 0 || (filter & ~kFilters)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string host = win::hostPath(std::u16string(path));
  struct stat info;
  if (::stat(host.c_str(), &info) != 0) {
    win::setLastErrorOfPath(errno, host.c_str());
    return INVALID_HANDLE_VALUE;
  }
  if (!S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return INVALID_HANDLE_VALUE;
  }
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) {
    SetLastError(win::errorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  const uint32_t mask =
      IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
  const int folder = ::inotify_add_watch(fd, host.c_str(), mask);
  if (folder < 0) {
    win::setLastErrorOfPath(errno, host.c_str());
    ::close(fd);
    return INVALID_HANDLE_VALUE;
  }
  std::string name = host;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  const size_t slash = name.rfind('/');
  const std::string above = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
  name = slash == std::string::npos ? name : name.substr(slash + 1);
  // A watch of the root, or of a folder whose parent cannot be read, hears no parent.
  const int parent = name.empty() || name == "." || name == ".."
                         ? -1
                         : ::inotify_add_watch(fd, above.c_str(), IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR);
  return win::addHandle(std::make_shared<ChangeWatch>(fd, folder, parent, name, filter));
}

BOOL FindNextChangeNotification(HANDLE changeHandle) {
  auto watch = win::findHandleOf<ChangeWatch>(changeHandle);
  if (!watch || !watch->rearm()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL FindCloseChangeNotification(HANDLE changeHandle) {
  if (!win::findHandleOf<ChangeWatch>(changeHandle) || !win::closeHandle(changeHandle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
