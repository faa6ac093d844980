// The desktop's own small transport between processes: a text set on a window
// of another process travels over a Unix socket named after that process's
// handle space. One request a connection: the handle in decimal and a line
// feed, then the text in UTF-8 up to the end of the stream; the answer is one
// byte, "1" when the window exists there, "0" when not.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "WinCodePage.h"
#include "WinDesktop.h"
#include "WinDesktopState.h"

namespace {

// Turned into a deadline once per exchange, so that serve's repeated waits share it and a peer
// sending byte by byte gets no extra time.
const int kWaitMs = 3000;

// Reads the flags first so that the others are kept. Without FD_CLOEXEC a program started by exec
// would inherit the descriptor and hold the socket open.
void closeOnExec(int fd) {
  const int flags = ::fcntl(fd, F_GETFD);
  if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}

// Listener and sender both build the name here, so they meet only when both get the same folder.
// With TMPDIR unset, user id 1000 and space 7 it is /tmp/rq3-desktop-1000/space-7.
std::string socketPath(int space) {
  return win::desktop::transportFolder() + "/space-" + std::to_string(space);
}

bool fillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // A path exactly as long as sun_path is refused too, because the copy below includes the
  // terminating zero.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Waits until the descriptor is readable or writable; false on time-out.
bool waitFor(int fd, short events, std::chrono::steady_clock::time_point until) {
  while (true) {
    // Worked out again on each pass, so a poll cut short by a signal goes on with the time that
    // remains instead of starting over.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
            .count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left));
    // A hang-up or an error on the descriptor also counts as ready; the recv that follows tells
    // which it was.
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
  }
}

// A connected socket to the space's process, or -1.
int connectTo(int space) {
  sockaddr_un address;
  if (!fillAddress(socketPath(space), address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  closeOnExec(fd);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// send may take only part of the bytes, so the loop goes on from what is done. MSG_NOSIGNAL makes
// a peer that has gone a plain failure instead of a SIGPIPE, which by default ends the process.
bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A non-negative fd means open. The lock guards the fields, but the thread works on copies of its
// descriptors and does not take the lock; closeToOtherProcesses relies on that when it joins the
// thread while holding it.
struct Listener {
  std::mutex lock;
  int fd = -1;
  // run polls the read end, index 0; closeToOtherProcesses writes to index 1.
  int wake[2] = {-1, -1};
  std::string path;
  std::thread thread;
};

// Allocated once and not destroyed: at exit the destructor of a still joinable std::thread would
// call std::terminate.
Listener& listener() {
  static Listener* l = new Listener;
  return *l;
}

std::mutex& observerLock() {
  static std::mutex m;
  return m;
}
// Read and replaced under observerLock. Not destroyed either, as the listener thread may still be
// running while the process exits.
std::function<void(HWND, const std::string&)>& observer() {
  static auto* o = new std::function<void(HWND, const std::string&)>;
  return *o;
}

// Handles one request from first byte to answer, on the listener's thread. The sender's end of
// stream ends the text, so nothing is parsed before the reading loop has ended.
void serve(int connection) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  std::string request;
  char buffer[4096];
  while (waitFor(connection, POLLIN, until)) {
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  // Only the first line feed separates: "42\na\nb" is handle 42 with the text "a\nb".
  const size_t end = request.find('\n');
  bool set = false;
  if (end != std::string::npos) {
    const std::string number = request.substr(0, end);
    char* stop = nullptr;
    const unsigned long long value = std::strtoull(number.c_str(), &stop, 10);
    // strtoull reads an empty number as 0 and stops quietly at a foreign character, so an empty
    // first line and one like "12x" are both turned down here.
    if (stop && *stop == '\0' && end > 0) {
      HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
      // Only this process's own windows: the listener is no relay to a third one.
      if (win::desktop::handleSpace(window) == win::desktop::handleSpace() && IsWindow(window)) {
        const std::string text = request.substr(end + 1);
        std::function<void(HWND, const std::string&)> observe;
        {
          // Copied under the lock but called outside it, so that an observer can itself call
          // setIncomingTextObserver without a deadlock.
          std::lock_guard<std::mutex> guard(observerLock());
          observe = observer();
        }
        // The observer runs before the text is set and gets the UTF-8 bytes as received.
        if (observe) observe(window, text);
        set = SetWindowTextW(window, win::utf8ToUtf16(text).c_str()) != FALSE;
      }
    }
  }
  writeAll(connection, set ? "1" : "0");
  ::close(connection);
}

// Serves one connection at a time; others wait in the socket's backlog meanwhile. Without a
// time-out in poll, an idle listener sleeps until a connection or the wake pipe stirs it.
void run(int fd, int wake) {
  while (true) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
    const int r = ::poll(fds, 2, -1);
    if (r < 0 && errno == EINTR) continue;
    // The wake pipe is looked at before the socket, so closing wins over a connection that is
    // already waiting.
    if (r < 0 || fds[1].revents) return;
    if (fds[0].revents & POLLIN) {
      const int connection = ::accept(fd, nullptr, nullptr);
      if (connection < 0) continue;
      closeOnExec(connection);
      serve(connection);
    }
  }
}

}  // namespace

namespace win {
namespace desktop {

std::string transportFolder() {
  std::string base = "/tmp";
  if (const char* tmp = std::getenv("TMPDIR"))
    if (*tmp) base = tmp;
  // A socket path must stay short.
  if (base.size() > 60) base = "/tmp";
  // The user id in the name and mode 0700 give each user a folder of their own.
  const std::string folder = base + "/rq3-desktop-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  return folder;
}

// Calling it again while open changes nothing and returns true. The fields are filled only after
// socket, bind, listen and pipe have all worked, and the thread starts last.
bool openToOtherProcesses() {
  Listener& l = listener();
  std::lock_guard<std::mutex> guard(l.lock);
  if (l.fd >= 0) return true;
  const std::string path = socketPath(handleSpace());
  sockaddr_un address;
  if (!fillAddress(path, address)) return false;
  // A socket file left by a process that has ended is taken over; a live one is not.
  const int other = connectTo(handleSpace());
  if (other >= 0) {
    ::close(other);
    return false;
  }
  ::unlink(path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  closeOnExec(fd);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return false;
  }
  if (::pipe(l.wake) != 0) {
    ::close(fd);
    ::unlink(path.c_str());
    return false;
  }
  closeOnExec(l.wake[0]);
  closeOnExec(l.wake[1]);
  l.fd = fd;
  l.path = path;
  l.thread = std::thread(run, fd, l.wake[0]);
  return true;
}

// Order matters: the byte makes run return, the join waits for it, and only then are its
// descriptors closed. A connection being served is finished first. Not to be called from the
// observer, which runs on the very thread joined here.
void closeToOtherProcesses() {
  Listener& l = listener();
  std::lock_guard<std::mutex> guard(l.lock);
  if (l.fd < 0) return;
  const char c = 1;
  const ssize_t written = ::write(l.wake[1], &c, 1);
  (void)written;
  if (l.thread.joinable()) l.thread.join();
  ::close(l.fd);
  ::close(l.wake[0]);
  ::close(l.wake[1]);
  l.fd = l.wake[0] = l.wake[1] = -1;
  ::unlink(l.path.c_str());
  l.path.clear();
}

// An empty function switches observing off.
void setIncomingTextObserver(std::function<void(HWND window, const std::string& text)> observe) {
  std::lock_guard<std::mutex> guard(observerLock());
  observer() = std::move(observe);
}

bool openedToOtherProcesses() {
  Listener& l = listener();
  std::lock_guard<std::mutex> guard(l.lock);
  return l.fd >= 0;
}

namespace detail {

// A failed send, a time-out or a connection closed without an answer also gives -1, not 0.
int sendTextToOtherProcess(HWND window, const std::u16string& text) {
  const int space = handleSpace(window);
  if (space <= 0) return -1;
  const int fd = connectTo(space);
  if (fd < 0) return -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  const std::string request =
      std::to_string(reinterpret_cast<uintptr_t>(window)) + "\n" + win::utf16ToUtf8(text);
  int result = -1;
  // Shutting down the write side marks the end of the text; without it serve would go on reading
  // until its deadline. The read side stays open for the answer.
  if (writeAll(fd, request) && ::shutdown(fd, SHUT_WR) == 0 && waitFor(fd, POLLIN, until)) {
    char answer = 0;
    if (::recv(fd, &answer, 1, 0) == 1) result = answer == '1' ? 1 : 0;
  }
  ::close(fd);
  return result;
}

}  // namespace detail
}  // namespace desktop
}  // namespace win
