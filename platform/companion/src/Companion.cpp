/*
 * Runs a scripted TCP server on the loopback address: one thread polls the sockets, cuts what
 * arrives into messages, records them and plays back the first matching rule. A message goes from
 * readFrom to received, which queues an Action; runDueActions does its file work and hook and
 * turns it into an Outgoing, which sendDue writes and finishOutgoing completes. Callers' threads
 * share rules, record and settings with the server under State::mutex and wait on State::changed,
 * while sockets and queued actions belong to the server thread. The constructor binds the port,
 * listen starts the thread, and stop must join it before the State goes away. Helpers at the end
 * pick a port that no other test process has claimed and read a record file back.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "CompanionStandIn.h"
#include "Inbound.h"
#include "Scenario.h"

namespace companion {

namespace {

// Steady, so that a change of the wall clock neither shortens nor stretches delays and idle
// limits.
typedef std::chrono::steady_clock Clock;

const char* const kParam = "__param__";
const char* const kRelayPrefix = "Msg@QV2:";
const char* const kRelayEnd = "<EOF>";
const char* const kProgressPrefix = "msg@PB:";
// Begins with the shorter prefix above: the short one decides the channel, this longer one
// separates messages and is cut from the payload.
const char* const kProgressHead = "msg@PB:from=CATIA::";

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Whether the text could still become the prefix (a message cut after a few bytes).
bool couldStart(const std::string& s, const std::string& prefix) {
  // Strictly shorter, since a complete prefix is startsWith's case. "Msg" could still become
  // "Msg@QV2:", while "Mask" could not.
  return s.size() < prefix.size() && prefix.compare(0, s.size(), s) == 0;
}

// What one rule does. A match copies it whole into an Action, so later edits or clearRules do not
// change a request already queued.
struct RuleData {
  std::string word;
  std::string reply;
  bool close = false;
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> removals;
  int delayMs = 0;
  int times = -1;  // -1: unlimited
  bool stop = false;
  std::function<void(const Request&)> hook;
  // Filler bytes that follow the reply text. They are made chunk by chunk while sending, so a huge
  // reply needs no huge string.
  size_t fillCount = 0;
  char fill = 'x';
  size_t piece = 0;  // 0: as fast as the connection takes the bytes
  int intervalMs = 0;
  bool reset = false;
  std::vector<std::string> inbound;
};

// A reply on its way out, and what follows it.
struct Outgoing {
  // True while a reply is on its way; the connection's next action waits until it is false again.
  bool active = false;
  std::string text;
  size_t fillLeft = 0;
  char fill = 'x';
  size_t piece = 0;
  int intervalMs = 0;
  // The earliest time of the next send; a trickled reply moves it on after each piece.
  Clock::time_point due;
  bool close = false;
  bool reset = false;
  bool stop = false;
  std::vector<std::string> inbound;  // set on the inbound field once the reply is out
  size_t left() const { return text.size() + fillLeft; }
};

// A recorded message, or an event of the handler file, with the rule chosen for it and the time
// from which that may run.
struct Action {
  Clock::time_point due;
  RuleData rule;
  bool hasRule = false;
  Request request;
};

// The server thread's view of one client. Its public counterpart is connections[id - 1], which
// stays after this one is erased.
struct Connection {
  int fd = -1;
  int id = 0;
  bool detected = false;
  Channel channel = Channel::Request;
  // Bytes not yet delivered as a message: a start too short to tell the channel, or a relay or
  // progress message whose end has not come.
  std::string buffer;
  // The client's end was seen. The socket stays until queued actions have run, so files and hooks
  // still happen for a client that left early.
  bool peerClosed = false;
  std::deque<Action> actions;
  Outgoing out;
  Clock::time_point lastActivity;
};

// Ends a connection with a reset rather than an orderly close.
void abortive(int fd) {
  // Linger switched on with a time of zero makes the following close drop unsent data and send a
  // reset.
  linger l{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

// Without this flag a program started by this process would inherit the socket and could keep the
// port or connection open after it is closed here.
void setCloseOnExec(int fd) {
  int flags = ::fcntl(fd, F_GETFD);
  if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}

bool sendAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would by default end the whole process.
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The names form the second column of the record file; channelFromName must know each of them, as
// it takes any other name for a request.
std::string channelName(Channel c) {
  switch (c) {
    case Channel::Relay:
      return "relay";
    case Channel::ProgressBar:
      return "progress";
    case Channel::Inbound:
      return "inbound";
    default:
      return "request";
  }
}

Channel channelFromName(const std::string& s) {
  if (s == "relay") return Channel::Relay;
  if (s == "progress") return Channel::ProgressBar;
  if (s == "inbound") return Channel::Inbound;
  return Channel::Request;
}

}  // namespace

// ---- Request ------------------------------------------------------------------------

std::string Request::param(const std::string& key) const {
  // With duplicate keys the first one wins. A missing key and an empty value both give an empty
  // string; hasParam tells them apart.
  for (const auto& kv : params)
    if (kv.first == key) return kv.second;
  return std::string();
}

bool Request::hasParam(const std::string& key) const {
  for (const auto& kv : params)
    if (kv.first == key) return true;
  return false;
}

// Used for live messages and for lines read back from a record file, so both give the same Request
// for the same text.
Request parseMessage(const std::string& text, Channel channel, int connection) {
  Request r;
  r.text = text;
  r.channel = channel;
  r.connection = connection;
  switch (channel) {
    case Channel::Request: {
      r.payload = text;
      // For "CheckCommand__param__process_id=7__param__flag" the marker is found at 12, giving the
      // word "CheckCommand"; the first pair starts at 21 and ends at 33, giving process_id = "7",
      // and the last gives flag with an empty value. Without a marker the whole text is the word.
      size_t at = text.find(kParam);
      r.word = text.substr(0, at);
      const size_t step = std::strlen(kParam);
      while (at != std::string::npos) {
        size_t start = at + step;
        size_t next = text.find(kParam, start);
        std::string pair = text.substr(start, next == std::string::npos ? std::string::npos : next - start);
        // Split at the first "=", so a value may itself contain "=".
        size_t eq = pair.find('=');
        if (eq == std::string::npos)
          r.params.emplace_back(pair, std::string());
        else
          r.params.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
        at = next;
      }
      break;
    }
    case Channel::Relay: {
      // The end mark is absent when the client closed in the middle of a message; the text is then
      // taken whole.
      const std::string end = kRelayEnd;
      r.payload = text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0
                      ? text.substr(0, text.size() - end.size())
                      : text;
      r.word = r.payload;
      break;
    }
    case Channel::Inbound:
      r.payload = text;
      r.word = text;
      break;
    case Channel::ProgressBar: {
      std::string body = text;
      // "msg@PB:from=CATIA::50;" becomes "50". At most one closing ";" is cut, and a text without
      // the full head keeps its beginning.
      if (startsWith(body, kProgressHead)) body = body.substr(std::strlen(kProgressHead));
      if (!body.empty() && body.back() == ';') body.pop_back();
      r.payload = body;
      r.word = body;
      break;
    }
  }
  return r;
}

// ---- The server's state ------------------------------------------------------------------

struct Companion::State {
  // Guards what callers and the server thread share. It is not recursive: hooks, inbound sends and
  // file writes run without it because they lock it themselves or may call back into the
  // companion.
  mutable std::mutex mutex;
  mutable std::condition_variable changed;

  // In the order of the on() calls. Rule handles are indexes into it, so a spent rule stays in
  // place with times at 0 instead of being removed.
  std::deque<RuleData> rules;
  RuleData fallback;
  int idleLimitMs = 30000;

  std::vector<Request> record;
  // Entry i belongs to connection id i + 1. Nothing is ever removed, because lookups by id depend
  // on it.
  std::vector<ConnectionInfo> connections;
  std::string recordPath;

  // Bytes from Companion::send wait here for the server thread, which alone writes to and closes
  // the clients' sockets.
  std::vector<std::pair<int, std::string>> pushes;  // connection, bytes
  bool stopping = false;
  bool listening = false;
  bool acceptPaused = false;
  unsigned long rounds = 0;  // of the server loop, so that a change is known to be seen
  bool readPaused = false;
  std::vector<int> fillers;      // the companion's own connections filling its listen queue
  std::vector<int> fillerPorts;  // their local ports, to know them when accepted

  int listener = -1;
  // A pipe polled along with the sockets: a byte written to wake[1] ends the poll early.
  int wake[2] = {-1, -1};
  std::thread thread;
  std::string directory;

  std::map<int, Connection> open;  // by id; the server thread's own
  int nextId = 1;

  // The inbound field.
  std::string handlerPath;
  size_t handlerLines = 0;    // the lines that were there already
  std::deque<Action> events;  // the server thread's own: actions of no connection

  // The questions whether the scenario is over: their socket, those taken
  // this round (the server thread's own), and what the program holds it for.
  int questionListener = -1;
  std::string questionPath;
  std::vector<int> questions;
  std::function<bool()> hold;

  // Sets a text on the field and records it. Outside the lock. The text is
  // recorded before it is set: the add-in may answer it on another connection
  // before the set returns, and the record keeps the order the companion acted
  // in. A text the field did not take leaves the record again.
  bool sendInbound(const std::string& text) {
    std::string path;
    {
      std::lock_guard<std::mutex> lock(mutex);
      path = handlerPath;
    }
    const std::vector<std::string> lines = detail::handlerLines(path);
    // The newest line of the handler file names the current field. Without a usable one nothing is
    // recorded and the call returns false.
    const uintptr_t field = lines.empty() ? 0 : detail::fieldOf(lines.back());
    if (!field) return false;
    // Connection 0 stands for no connection. The exact line is kept because it is searched for
    // again if the field refuses the text.
    const std::string line =
        std::to_string(0) + '\t' + channelName(Channel::Inbound) + '\t' + escapeText(text) + '\n';
    std::string file;
    {
      std::lock_guard<std::mutex> lock(mutex);
      record.push_back(parseMessage(text, Channel::Inbound, 0));
      file = recordPath;
      if (!file.empty()) {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        out << line;
      }
    }
    changed.notify_all();
    const bool sent = detail::setFieldText(field, text);
    std::lock_guard<std::mutex> lock(mutex);
    if (!sent) {
      // Searched from the back: the same text may have been sent before, and the latest entry is
      // the one to withdraw. Other messages may have been added after it meanwhile.
      for (size_t i = record.size(); i-- > 0;)
        if (record[i].channel == Channel::Inbound && record[i].text == text) {
          record.erase(record.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
      if (!file.empty()) {
        std::string all;
        readWholeFile(file, all);
        const size_t at = all.rfind(line);
        // A match counts only at the start of a line, so the tail of a longer line is not cut out.
        if (at != std::string::npos && (at == 0 || all[at - 1] == '\n')) {
          all.erase(at, line.size());
          std::ofstream out(file, std::ios::binary | std::ios::trunc);
          out << all;
        }
      }
    }
    changed.notify_all();
    return sent;
  }

  // A new line in the handler file: the rules of the field's event act.
  void watchHandlerFile() {
    std::string path;
    size_t known;
    {
      std::lock_guard<std::mutex> lock(mutex);
      bool watched = false;
      // A rule whose uses are spent still counts here, so the known line count keeps up. With no
      // such rule at all the count is left for waitForInboundField.
      for (const RuleData& r : rules) watched = watched || r.word == kInboundFieldRecorded;
      if (!watched || handlerPath.empty()) return;
      path = handlerPath;
      known = handlerLines;
    }
    const size_t now = detail::handlerLines(path).size();
    if (now <= known) return;
    Action action;
    action.request = parseMessage(kInboundFieldRecorded, Channel::Inbound, 0);
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Several lines added since the last look make one event: with 1 known and 3 found, one
      // action is queued and 3 become known.
      handlerLines = now;
      for (RuleData& rule : rules)
        if (rule.word == kInboundFieldRecorded && rule.times != 0) {
          if (rule.times > 0) --rule.times;
          action.rule = rule;
          action.hasRule = true;
          break;
        }
    }
    if (!action.hasRule) return;
    action.due = Clock::now() + std::chrono::milliseconds(action.rule.delayMs);
    events.push_back(std::move(action));
  }

  // The parts of a rule that need no connection.
  void act(const RuleData& rule, const Request& request) {
    // Removals come first, then files, then the hook: a name in both lists ends up written, and
    // the hook finds the files in place.
    for (const std::string& name : rule.removals) {
      std::error_code ec;
      std::filesystem::remove(filePath(name), ec);
    }
    for (const auto& [name, bytes] : rule.files) writeFileNow(name, bytes);
    if (rule.hook) rule.hook(request);
  }

  void resetFallback() {
    // By default a request without a rule gets no bytes and its connection is closed, so the
    // client is not left waiting.
    fallback = RuleData();
    fallback.close = true;
  }

  // Wakes the server thread so that a change made by another thread takes effect at once, not at
  // the end of a poll of up to 100 ms.
  void poke() {
    if (wake[1] >= 0) {
      char c = 1;
      ssize_t r = ::write(wake[1], &c, 1);
      (void)r;
    }
  }

  std::string filePath(const std::string& name) const {
    // An absolute name is used as it is. For others the lock is taken to read the directory, so
    // the caller must not hold it.
    if (!name.empty() && name[0] == '/') return name;
    std::string dir;
    {
      std::lock_guard<std::mutex> lock(mutex);
      dir = directory;
    }
    return dir.empty() ? name : dir + "/" + name;
  }

  // Written beside and put in place at once: a reader never finds half a file.
  void writeFileNow(const std::string& name, const std::string& bytes) const {
    std::string path = filePath(name);
    std::filesystem::path p(path);
    std::error_code ec;
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    const std::string beside = path + ".writing";
    {
      // The inner block closes the stream before the rename, so the bytes are written out when the
      // file gets its final name.
      std::ofstream out(beside, std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    std::filesystem::rename(beside, path, ec);
    if (ec) std::filesystem::remove(beside, ec);
  }

  // ---- the server thread ----

  void run() {
    while (true) {
      std::vector<std::pair<int, std::string>> toPush;
      {
        std::lock_guard<std::mutex> lock(mutex);
        // Looked at once per round, so a stop requested by a rule takes effect after that round's
        // sends and closes.
        if (stopping) break;
        toPush.swap(pushes);
        ++rounds;
        changed.notify_all();
      }
      for (auto& [id, bytes] : toPush) {
        // The connection may have closed since the bytes were queued; they are then dropped.
        auto it = open.find(id);
        if (it != open.end()) sendAll(it->second.fd, bytes);
      }

      bool acceptNow, readNow;
      int asked;
      {
        // Copied under the lock so that the poll below can wait without holding it. Each round
        // keeps to the values it started with.
        std::lock_guard<std::mutex> lock(mutex);
        acceptNow = !acceptPaused;
        readNow = !readPaused;
        asked = questionListener;
      }
      std::vector<pollfd> fds;
      // The order of the entries matters below: the wake pipe, then the listener and the question
      // socket if they are polled, then the connections, whose entries run parallel to ids.
      fds.push_back({wake[0], POLLIN, 0});
      const bool polled = listener >= 0 && acceptNow;
      if (polled) fds.push_back({listener, POLLIN, 0});
      if (asked >= 0) fds.push_back({asked, POLLIN, 0});
      std::vector<int> ids;
      auto now = Clock::now();
      for (auto& [id, c] : open) {
        short events = 0;
        // A connection whose peer has closed stays readable for good, and asking for it again
        // would make the loop spin. The same goes for a writable socket whose next piece is not
        // yet due.
        if (!c.peerClosed && readNow) events |= POLLIN;
        if (c.out.active && c.out.due <= now) events |= POLLOUT;
        if (events && c.fd >= 0) {
          fds.push_back({c.fd, events, 0});
          ids.push_back(id);
        }
      }
      // An upper limit even when nothing is due: the handler file and the idle limit have no
      // descriptor that could wake the poll.
      int timeout = 100;
      auto until = [&](Clock::time_point due) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
        // Something due in 30 ms shortens the wait to 30; something overdue by 5 gives 0, not a
        // negative value, which poll would take as no limit.
        timeout = std::max(0, std::min<int>(timeout, static_cast<int>(left)));
      };
      for (auto& [id, c] : open) {
        if (c.out.active)
          until(c.out.due);
        else if (!c.actions.empty())
          until(c.actions.front().due);
      }
      if (!events.empty()) until(events.front().due);
      int r = ::poll(fds.data(), fds.size(), timeout);
      if (r < 0 && errno != EINTR) break;
      if (r > 0) {
        if (fds[0].revents) {
          char buf[64];
          // Empties the pipe. The read end does not block, so a read after exactly 64 bytes fails
          // and ends the loop.
          while (::read(wake[0], buf, sizeof buf) == static_cast<ssize_t>(sizeof buf)) {
          }
        }
        size_t index = 1;
        if (polled) {
          if (fds[1].revents & POLLIN) accept();
          index = 2;
        }
        // The index moves past the question entry only if there is one, because the left operand
        // is tested first. After this line it points at the first connection.
        if (asked >= 0 && (fds[index++].revents & POLLIN)) takeQuestions(asked);
        for (size_t i = 0; i < ids.size(); ++i) {
          const short revents = fds[index + i].revents;
          // Errors and hang-ups also go to readFrom, whose recv reports them and marks the peer as
          // closed.
          if (revents & (POLLIN | POLLERR | POLLHUP)) readFrom(ids[i]);
        }
      }
      // These steps follow the reading, so a message whose rule has no delay is acted upon and its
      // reply begun in the same round.
      watchHandlerFile();
      runDueActions();
      sendDue();
      closeFinished();
      answerQuestions();
    }
    // Stopping: everything closes.
    for (auto& [id, c] : open) closeConnection(c, true);
    open.clear();
    closeListener();
    stopQuestions();
    // Cleared last, so whoever sees the companion no longer listening also finds its sockets
    // closed.
    std::lock_guard<std::mutex> lock(mutex);
    listening = false;
    changed.notify_all();
  }

  // ---- the questions whether the scenario is over ----

  void takeQuestions(int fd) {
    int question;
    while ((question = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0)
      questions.push_back(question);
  }

  // Answered at the end of a round: whatever was readable when it began has
  // been read and acted upon, or is still on its way.
  void answerQuestions() {
    if (questions.empty()) return;
    const char* answer = scenarioOver() ? detail::kScenarioOver : detail::kScenarioGoing;
    for (int question : questions) {
      // Does not block: an asker that does not read cannot hold up the server.
      ssize_t sent = ::send(question, answer, std::strlen(answer), MSG_NOSIGNAL | MSG_DONTWAIT);
      (void)sent;
      ::close(question);
    }
    questions.clear();
  }

  // True when nothing is left to happen: no event, push, action or reply pending, no unread bytes
  // or waiting connection, no handler line a live rule would act on, and no hold by the program.
  bool scenarioOver() {
    if (!events.empty()) return false;
    std::function<bool()> holding;
    std::string path;
    size_t known = 0;
    bool watched = false;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (!pushes.empty()) return false;
      holding = hold;
      path = handlerPath;
      known = handlerLines;
      // Unlike in watchHandlerFile, spent rules do not count: a new line would set off nothing.
      for (const RuleData& r : rules) watched = watched || (r.word == kInboundFieldRecorded && r.times != 0);
    }
    // Bytes or connections that came since the round began.
    std::vector<pollfd> waiting;
    if (listener >= 0) waiting.push_back({listener, POLLIN, 0});
    for (auto& [id, c] : open) {
      if (c.fd < 0) continue;
      if (!c.actions.empty() || c.out.active) return false;
      // A closed peer would always look readable and keep the scenario from ever being over.
      if (!c.peerClosed) waiting.push_back({c.fd, POLLIN, 0});
    }
    if (!waiting.empty() && ::poll(waiting.data(), waiting.size(), 0) > 0) return false;
    if (watched && !path.empty() && detail::handlerLines(path).size() > known) return false;
    // Called after the lock is released, so the function may ask the companion itself.
    return !(holding && holding());
  }

  // Questions still waiting are closed without an answer. Both the end of the server thread and
  // stop() may call this; the second finds -1 and leaves.
  void stopQuestions() {
    for (int question : questions) ::close(question);
    questions.clear();
    std::lock_guard<std::mutex> lock(mutex);
    if (questionListener < 0) return;
    ::close(questionListener);
    ::unlink(questionPath.c_str());
    questionListener = -1;
  }

  void closeListener() {
    if (listener >= 0) ::close(listener);
    listener = -1;
  }

  void accept() {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    int fd = ::accept(listener, reinterpret_cast<sockaddr*>(&peer), &length);
    if (fd < 0) return;
    setCloseOnExec(fd);
    {
      // One of the companion's own fillers: dropped unseen.
      std::lock_guard<std::mutex> lock(mutex);
      // A filler is known by the port it connected from, noted in fillBacklog. The entry is then
      // erased, since a real client may later get the same port. Fillers use up no id.
      const int port = ntohs(peer.sin_port);
      auto it = std::find(fillerPorts.begin(), fillerPorts.end(), port);
      if (it != fillerPorts.end()) {
        fillerPorts.erase(it);
        ::close(fd);
        return;
      }
    }
    Connection c;
    c.fd = fd;
    // The id and the entry in connections are made together, which keeps connections[id - 1]
    // right.
    c.id = nextId++;
    c.lastActivity = Clock::now();
    {
      std::lock_guard<std::mutex> lock(mutex);
      ConnectionInfo info;
      info.id = c.id;
      connections.push_back(info);
      changed.notify_all();
    }
    open[c.id] = std::move(c);
  }

  void readFrom(int id) {
    Connection& c = open[id];
    if (c.fd < 0 || c.peerClosed) return;
    char buf[65536];
    ssize_t n;
    do {
      // One read per round and connection. What does not fit stays in the socket and makes the
      // next poll return at once, so other connections get their turn.
      n = ::recv(c.fd, buf, sizeof buf, 0);
    } while (n < 0 && errno == EINTR);
    c.lastActivity = Clock::now();
    if (n <= 0) {
      c.peerClosed = true;
      // What is left without its end marker is still a message.
      if (!c.buffer.empty()) {
        std::string rest;
        // Moved out first, so the buffer is already empty when the message is delivered.
        rest.swap(c.buffer);
        received(c, rest);
      }
      return;
    }
    std::string chunk(buf, static_cast<size_t>(n));
    if (!c.detected) {
      // The channel is decided once, from the first bytes. "Ms" may still become the relay prefix
      // and is held; "Msg@QV2:" makes it a relay, and "Mask" a request.
      std::string start = c.buffer + chunk;
      if (startsWith(start, kProgressPrefix))
        c.channel = Channel::ProgressBar;
      else if (startsWith(start, kRelayPrefix))
        c.channel = Channel::Relay;
      else if (couldStart(start, kProgressPrefix) || couldStart(start, kRelayPrefix)) {
        c.buffer = start;
        return;
      } else
        c.channel = Channel::Request;
      c.detected = true;
      // The held bytes and the new ones go on as one chunk; the buffer is cleared so that they are
      // not counted twice.
      chunk = start;
      c.buffer.clear();
      std::lock_guard<std::mutex> lock(mutex);
      connections[static_cast<size_t>(c.id - 1)].channel = c.channel;
    }
    switch (c.channel) {
      case Channel::Request:
      case Channel::Inbound:  // never a connection's
        // Requests carry no end mark: whatever one read returns is taken as one message.
        received(c, chunk);
        break;
      case Channel::Relay: {
        c.buffer += chunk;
        const std::string end = kRelayEnd;
        size_t at;
        // One read may hold several messages; an unfinished rest stays in the buffer for the next
        // read.
        while ((at = c.buffer.find(end)) != std::string::npos) {
          std::string message = c.buffer.substr(0, at + end.size());
          c.buffer.erase(0, at + end.size());
          received(c, message);
        }
        break;
      }
      case Channel::ProgressBar: {
        c.buffer += chunk;
        // A message ends at a ";" followed by nothing or by the head of the next message.
        const std::string head = kProgressHead;
        size_t from = 0;
        size_t semi;
        while ((semi = c.buffer.find(';', from)) != std::string::npos) {
          std::string after = c.buffer.substr(semi + 1);
          // In "msg@PB:from=CATIA::a;b;msg@PB:from=CATIA::c;" the first ";" is followed by "b", so
          // it belongs to the text; the second is followed by the head, so "a;b" is one message
          // and "c" the next. A tail such as "ms" also ends a message, as it may be a head cut
          // short.
          if (after.empty() || startsWith(after, head) || couldStart(after, head)) {
            std::string message = c.buffer.substr(0, semi + 1);
            c.buffer.erase(0, semi + 1);
            received(c, message);
            from = 0;
          } else {
            from = semi + 1;
          }
        }
        break;
      }
    }
  }

  void received(Connection& c, const std::string& text) {
    Request request = parseMessage(text, c.channel, c.id);
    Action action;
    action.request = request;
    {
      std::lock_guard<std::mutex> lock(mutex);
      record.push_back(request);
      connections[static_cast<size_t>(c.id - 1)].messages++;
      if (!recordPath.empty()) {
        // Written under the lock, so the file has the order of the record, and closed each time,
        // so another process can read the line at once.
        std::ofstream out(recordPath, std::ios::binary | std::ios::app);
        out << c.id << '\t' << channelName(c.channel) << '\t' << escapeText(text) << '\n';
      }
      // The first rule of the word with uses left wins. After on("X").times(1) and a second
      // on("X"), the first request gets the first rule and the next one the second.
      for (RuleData& rule : rules)
        if (rule.word == request.word && rule.times != 0) {
          if (rule.times > 0) --rule.times;
          action.rule = rule;
          action.hasRule = true;
          break;
        }
      // Only requests fall back to the default; relay and progress messages without a rule are
      // just recorded.
      if (!action.hasRule && c.channel == Channel::Request) {
        action.rule = fallback;
        action.hasRule = true;
      }
      changed.notify_all();
    }
    if (!action.hasRule) return;
    // Counted from arrival, but a connection's actions run in order: one without delay behind one
    // of 500 ms waits for it.
    action.due = Clock::now() + std::chrono::milliseconds(action.rule.delayMs);
    c.actions.push_back(std::move(action));
  }

  void runDueActions() {
    auto now = Clock::now();
    bool stopAfter = false;
    for (auto& [id, c] : open) {
      // Stops at a reply still on its way, so replies on one connection do not mix and keep the
      // order of the requests.
      while (!c.out.active && !c.actions.empty() && c.actions.front().due <= now && c.fd >= 0) {
        Action a = std::move(c.actions.front());
        c.actions.pop_front();
        for (const std::string& name : a.rule.removals) {
          std::error_code ec;
          std::filesystem::remove(filePath(name), ec);
        }
        for (const auto& [name, bytes] : a.rule.files) writeFileNow(name, bytes);
        if (a.rule.hook) a.rule.hook(a.request);
        c.lastActivity = Clock::now();
        Outgoing& out = c.out;
        out = Outgoing();
        // With the client gone the files and the hook have still done their work, but nothing is
        // sent.
        out.text = c.peerClosed ? std::string() : a.rule.reply;
        out.fillLeft = c.peerClosed ? 0 : a.rule.fillCount;
        out.fill = a.rule.fill;
        out.piece = a.rule.piece;
        out.intervalMs = a.rule.intervalMs;
        out.due = now;
        out.close = a.rule.close;
        out.reset = a.rule.reset;
        out.stop = a.rule.stop;
        // A companion that stops takes no connection from here on: a client that
        // reads this reply finds nothing listening any more.
        if (a.rule.stop) closeListener();
        out.inbound = a.rule.inbound;
        out.active = true;
        // Nothing to send: finished here, so the connection's next action can run in this same
        // pass.
        if (out.left() == 0) {
          finishOutgoing(c);
          if (c.out.stop) stopAfter = true;
        }
      }
    }
    while (!events.empty() && events.front().due <= now) {
      Action a = std::move(events.front());
      events.pop_front();
      if (a.rule.stop) closeListener();
      act(a.rule, a.request);
      for (const std::string& text : a.rule.inbound) sendInbound(text);
      if (a.rule.stop) stopAfter = true;
    }
    // Set after the loops, so the other connections' due actions still run in this round; run()
    // then ends at the start of its next.
    if (stopAfter) {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
  }

  // What follows a reply sent whole (or one the client no longer takes).
  void finishOutgoing(Connection& c) {
    // The reply is copied and cleared before the follow-up work. Only the stop mark is put back,
    // because the callers read it after this returns.
    Outgoing done = c.out;
    c.out = Outgoing();
    c.out.stop = done.stop;
    // Must come before the close, which is what sends the reset.
    if (done.reset && c.fd >= 0) abortive(c.fd);
    if ((done.close || done.reset) && c.fd >= 0) {
      closeConnection(c, true);
      c.actions.clear();
    }
    // Sent after the reply and any close, so the add-in gets the text when the answer is already
    // out.
    for (const std::string& text : done.inbound) sendInbound(text);
  }

  // Sends what is due of each reply on its way, without blocking: a client
  // that reads nothing holds up its own connection only.
  void sendDue() {
    auto now = Clock::now();
    bool stopAfter = false;
    for (auto& [id, c] : open) {
      Outgoing& out = c.out;
      if (!out.active || out.due > now || c.fd < 0) continue;
      bool failed = false;
      while (out.left() > 0) {
        // With "hello", ten filler bytes and a piece of 4, the sends are "hell", "oxxx", "xxxx"
        // and "xxx", one per interval. A piece of 0 sends up to 65536 bytes at a time until the
        // socket is full.
        const size_t budget = out.piece ? out.piece : 65536;
        std::string chunk = out.text.substr(0, budget);
        if (chunk.size() < budget) chunk.append(std::min(out.fillLeft, budget - chunk.size()), out.fill);
        ssize_t n = ::send(c.fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        // The socket is full: the rest stays, and since its time has passed the next poll asks for
        // room to write.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
          failed = true;
          break;
        }
        size_t sent = static_cast<size_t>(n);
        // A send may take part of a chunk. Text goes first: if 3 bytes of "oxxx" went out, 1 comes
        // off the text and 2 off the filler.
        const size_t fromText = std::min(sent, out.text.size());
        out.text.erase(0, fromText);
        out.fillLeft -= sent - fromText;
        c.lastActivity = Clock::now();
        if (out.piece) {
          out.due = Clock::now() + std::chrono::milliseconds(out.intervalMs);
          break;
        }
      }
      if (failed) {
        // The client is gone: the rest of the reply is dropped.
        out.text.clear();
        out.fillLeft = 0;
      }
      if (out.left() == 0) {
        finishOutgoing(c);
        if (c.out.stop) stopAfter = true;
      }
    }
    if (stopAfter) {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
  }

  void closeConnection(Connection& c, bool byCompanion) {
    // Makes a second call harmless. The entry stays in open with fd -1 until closeFinished erases
    // it, so loops over open can call this while they run.
    if (c.fd < 0) return;
    {
      // Recorded first: a client that sees the close finds it in the record.
      std::lock_guard<std::mutex> lock(mutex);
      ConnectionInfo& info = connections[static_cast<size_t>(c.id - 1)];
      info.open = false;
      info.closedByCompanion = byCompanion;
      changed.notify_all();
    }
    ::close(c.fd);
    c.fd = -1;
  }

  void closeFinished() {
    int idleLimit;
    {
      std::lock_guard<std::mutex> lock(mutex);
      idleLimit = idleLimitMs;
    }
    auto now = Clock::now();
    for (auto it = open.begin(); it != open.end();) {
      Connection& c = it->second;
      // A connection with work queued or a reply on its way is kept, however long its delay; the
      // idle limit counts from its last read, action or send.
      if (c.fd >= 0 && c.actions.empty() && !c.out.active) {
        if (c.peerClosed)
          closeConnection(c, false);
        else if (now - c.lastActivity > std::chrono::milliseconds(idleLimit))
          closeConnection(c, true);
      }
      if (c.fd < 0)
        it = open.erase(it);
      else
        ++it;
    }
  }
};

// ---- Rule ----------------------------------------------------------------------------

namespace {

// Each call of a Rule chain locks on its own, so a rule is complete for messages that arrive after
// the last call. Index -1 means the fallback.
template <class F>
void editRule(Companion::State& s, int index, F f) {
  std::lock_guard<std::mutex> lock(s.mutex);
  if (index < 0)
    f(s.fallback);
  else if (static_cast<size_t>(index) < s.rules.size())  // a rule handle kept past clearRules() edits nothing
    f(s.rules[static_cast<size_t>(index)]);
}

}  // namespace

// Runs the body on the rule under the lock and returns the handle, so that calls can be chained.
#define RQ3_EDIT_RULE(body)                                      \
  editRule(*_owner->_state, _index, [&](RuleData& r) { body; }); \
  return *this

Rule& Rule::reply(const std::string& text) { RQ3_EDIT_RULE(r.reply = text); }
Rule& Rule::closeConnection() { RQ3_EDIT_RULE(r.close = true); }
// Also takes back the close: used on otherwise(), it leaves unmatched requests waiting on an open
// connection.
Rule& Rule::noReply() { RQ3_EDIT_RULE(r.reply.clear(); r.close = false); }
Rule& Rule::file(const std::string& name, const std::string& bytes) {
  RQ3_EDIT_RULE(r.files.emplace_back(name, bytes));
}
Rule& Rule::removeFile(const std::string& name) { RQ3_EDIT_RULE(r.removals.push_back(name)); }
Rule& Rule::delay(int milliseconds) { RQ3_EDIT_RULE(r.delayMs = std::max(0, milliseconds)); }
// A negative count becomes 0, a rule that does not match, and not -1, which would mean unlimited.
// The fallback's count is not looked at.
Rule& Rule::times(int n) { RQ3_EDIT_RULE(r.times = std::max(0, n)); }
Rule& Rule::stopServer() { RQ3_EDIT_RULE(r.stop = true); }
Rule& Rule::hook(std::function<void(const Request&)> fn) { RQ3_EDIT_RULE(r.hook = std::move(fn)); }
Rule& Rule::filledReply(size_t count, char fill) { RQ3_EDIT_RULE(r.fillCount = count; r.fill = fill); }
Rule& Rule::trickle(size_t bytes, int intervalMs) {
  RQ3_EDIT_RULE(r.piece = bytes; r.intervalMs = std::max(0, intervalMs));
}
Rule& Rule::reset() { RQ3_EDIT_RULE(r.reset = true); }
Rule& Rule::inbound(const std::string& text) { RQ3_EDIT_RULE(r.inbound.push_back(text)); }

#undef RQ3_EDIT_RULE

// ---- Companion -----------------------------------------------------------------------

Companion::Companion(const std::string& directory, int port, bool listenNow)
    : _directory(directory), _port(port), _state(new State) {
  State& s = *_state;
  s.directory = directory;
  s.resetFallback();
  // On this and the later failures the listener stays -1, which makes listen() return false.
  if (::pipe(s.wake) != 0) {
    s.wake[0] = s.wake[1] = -1;
    return;
  }
  setCloseOnExec(s.wake[0]);
  setCloseOnExec(s.wake[1]);
  ::fcntl(s.wake[0], F_SETFL, ::fcntl(s.wake[0], F_GETFL) | O_NONBLOCK);

  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return;
  setCloseOnExec(fd);
  // Lets a companion bind a port again while connections of an earlier one are still in their
  // closing wait.
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return;
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  // With port 0 the system chose one; this is the number clients must use.
  _port = ntohs(address.sin_port);
  s.listener = fd;
  if (listenNow) listen();
}

bool Companion::listen() {
  State& s = *_state;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // Starts the thread at most once. Later calls only report whether it is serving, and after
    // stop() there is no new start.
    if (s.listening || s.thread.joinable() || s.listener < 0 || s.stopping) return s.listening;
    if (::listen(s.listener, 64) != 0) return false;
    s.listening = true;
  }
  // The thread uses the State by reference, so the State must live until stop() has joined it.
  s.thread = std::thread([&s] { s.run(); });
  return true;
}

Companion::~Companion() {
  // Joined before the pipe is closed, since the server thread polls one end of it.
  stop();
  State& s = *_state;
  if (s.wake[0] >= 0) ::close(s.wake[0]);
  if (s.wake[1] >= 0) ::close(s.wake[1]);
}

bool Companion::listening() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->listening;
}

bool Companion::waitForRound(int timeoutMs) const {
  std::unique_lock<std::mutex> lock(_state->mutex);
  // A changed count means a new round has begun. A server that is not listening also ends the wait
  // with true, as no round would come.
  const unsigned long seen = _state->rounds;
  return _state->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [this, seen] { return _state->rounds != seen || !_state->listening; });
}

void Companion::setDirectory(const std::string& directory) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _directory = directory;
  _state->directory = directory;
}

Rule Companion::on(const std::string& word) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  RuleData r;
  r.word = word;
  _state->rules.push_back(r);
  return Rule(this, static_cast<int>(_state->rules.size()) - 1);
}

Rule Companion::otherwise() { return Rule(this, -1); }

void Companion::clearRules() {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->rules.clear();
  _state->resetFallback();
}

void Companion::setIdleLimit(int milliseconds) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->idleLimitMs = std::max(0, milliseconds);
}

bool Companion::send(int connection, const std::string& bytes) {
  {
    std::lock_guard<std::mutex> lock(_state->mutex);
    // Ids start at 1. A true result means the bytes were queued; the server thread sends them at
    // its next round if the connection is still open then.
    if (connection < 1 || connection > static_cast<int>(_state->connections.size())) return false;
    if (!_state->connections[static_cast<size_t>(connection - 1)].open || _state->stopping) return false;
    _state->pushes.emplace_back(connection, bytes);
  }
  _state->poke();
  return true;
}

void Companion::setHandlerFile(const std::string& path) {
  // Lines already in the file count as known, so only a field recorded after this call sets off a
  // rule or ends a wait.
  const size_t lines = detail::handlerLines(path).size();
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->handlerPath = path;
  _state->handlerLines = lines;
}

uintptr_t Companion::inboundField() const {
  std::string path;
  {
    std::lock_guard<std::mutex> lock(_state->mutex);
    path = _state->handlerPath;
  }
  const std::vector<std::string> lines = detail::handlerLines(path);
  return lines.empty() ? 0 : detail::fieldOf(lines.back());
}

bool Companion::waitForInboundField(int timeoutMs) {
  std::string path;
  size_t known;
  {
    std::lock_guard<std::mutex> lock(_state->mutex);
    path = _state->handlerPath;
    known = _state->handlerLines;
  }
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    const size_t now = detail::handlerLines(path).size();
    if (now > known) {
      std::lock_guard<std::mutex> lock(_state->mutex);
      // The server thread may have counted further lines meanwhile; the larger number keeps them
      // from being reported again.
      _state->handlerLines = std::max(_state->handlerLines, now);
      return true;
    }
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool Companion::sendInbound(const std::string& text) { return _state->sendInbound(text); }

bool Companion::answerScenarioQuestions() {
  State& s = *_state;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // A second call is harmless: the socket exists and stays as it is.
    if (s.questionListener >= 0) return true;
    if (s.stopping) return false;
    s.questionPath = detail::scenarioSocketPath(_port);
    s.questionListener = detail::listenForScenarioQuestions(s.questionPath);
    if (s.questionListener < 0) return false;
  }
  // The poll under way does not include the new socket; waking the thread starts a round that
  // does.
  s.poke();
  return true;
}

void Companion::holdScenarioWhile(std::function<bool()> acting) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->hold = std::move(acting);
}

void Companion::writeFile(const std::string& name, const std::string& bytes) const {
  _state->writeFileNow(name, bytes);
}

void Companion::stop() {
  State& s = *_state;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stopping = true;
    for (int fd : s.fillers) ::close(fd);
    s.fillers.clear();
  }
  s.poke();
  // A hook may call this on the server thread, which cannot join itself. The loop then ends by
  // itself, and a later stop() or the destructor joins it.
  if (s.thread.joinable() && std::this_thread::get_id() != s.thread.get_id()) s.thread.join();
  if (!s.thread.joinable() && s.listener >= 0) {
    // Bound but never served: no thread to close it.
    ::close(s.listener);
    s.listener = -1;
    std::lock_guard<std::mutex> lock(s.mutex);
    s.listening = false;
  }
  if (!s.thread.joinable()) s.stopQuestions();
}

void Companion::pauseAccepting(bool paused) {
  State& s = *_state;
  std::unique_lock<std::mutex> lock(s.mutex);
  s.acceptPaused = paused;
  // Returns once the server has begun a round with the new setting: a
  // connection that comes after a pause is not accepted.
  const unsigned long seen = s.rounds;
  // Released so that the server thread can begin new rounds. If the count was 7, round 7 may still
  // use the old setting, round 8 reads the new one, and 9 shows that 8 is over. A hook must not
  // call this, as it holds up the rounds waited for.
  lock.unlock();
  s.poke();
  lock.lock();
  if (s.thread.joinable() && !s.stopping)
    s.changed.wait_for(lock, std::chrono::seconds(5), [&] { return s.rounds >= seen + 2 || s.stopping; });
}

void Companion::pauseReading(bool paused) {
  {
    std::lock_guard<std::mutex> lock(_state->mutex);
    // Does not wait as pauseAccepting does: a round already under way may still read once.
    _state->readPaused = paused;
  }
  _state->poke();
}

int Companion::fillBacklog() {
  // Accepting stays paused on return, so the queue stays full until the caller resumes it.
  pauseAccepting(true);
  int count = 0;
  // Far more than any listen queue holds: the first connect that does not
  // complete at once finds it full.
  for (int attempt = 0; attempt < 4096; ++attempt) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) break;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(_port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    bool done = rc == 0;
    if (!done && errno == EINPROGRESS) {
      // A loopback connect completes at once while there is room; a second is
      // far more than a busy machine takes, and less than the first retry.
      pollfd p{fd, POLLOUT, 0};
      int error = 0;
      socklen_t length = sizeof error;
      // Writable alone does not mean connected; a failed connect is writable too, and SO_ERROR
      // tells the two apart.
      done = ::poll(&p, 1, 900) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
             error == 0;
    }
    if (!done) {
      ::close(fd);
      break;
    }
    sockaddr_in local{};
    socklen_t length = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    std::lock_guard<std::mutex> lock(_state->mutex);
    // Kept open to hold its place in the queue until stop(). The port lets accept() drop it unseen
    // once accepting resumes.
    _state->fillers.push_back(fd);
    _state->fillerPorts.push_back(ntohs(local.sin_port));
    ++count;
  }
  return count;
}

std::vector<Request> Companion::requests() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->record;
}

std::vector<std::string> Companion::words() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  std::vector<std::string> out;
  for (const Request& r : _state->record) out.push_back(r.word);
  return out;
}

size_t Companion::requestCount() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->record.size();
}

bool Companion::waitForRequests(size_t n, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(_state->mutex);
  // Counts the whole record, inbound texts included, from the start or the last clearRecord.
  return _state->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return _state->record.size() >= n; });
}

std::vector<ConnectionInfo> Companion::connections() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->connections;
}

bool Companion::waitForConnectionClosed(int connection, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(_state->mutex);
  return _state->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    // An id not given out yet counts as not closed, so the wait may begin before the client
    // connects.
    return connection >= 1 && connection <= static_cast<int>(_state->connections.size()) &&
           !_state->connections[static_cast<size_t>(connection - 1)].open;
  });
}

void Companion::recordTo(const std::string& path) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->recordPath = path;
}

void Companion::clearRecord() {
  std::lock_guard<std::mutex> lock(_state->mutex);
  // Connections keep their entries and message counts, and the record file is left alone.
  _state->record.clear();
}

// ---- Helpers ----------------------------------------------------------------------------

namespace {

// Claims the port for this process among the processes of this machine that
// pick ports here: a file named after it holding the claimer's process id,
// taken only when no living process holds it and given up when this process
// ends. Two test programs picking at once otherwise may both be handed the
// port that is free now, and the second companion to start cannot listen.
// No descriptor stays open: the tests check that none is left behind.
std::mutex claimsMutex;
// Never freed, so the list still exists when releaseClaims runs at exit, whatever static objects
// are gone by then.
std::vector<std::string>* claims = nullptr;
pid_t claimer = 0;

void releaseClaims() {
  std::lock_guard<std::mutex> hold(claimsMutex);
  if (claims && ::getpid() == claimer)  // a forked child ending leaves its parent's claims
    for (const std::string& file : *claims) ::unlink(file.c_str());
}

// True means the port may be used, which includes the cases where no claim can be made; false
// means another process holds it or the claim was lost twice.
bool claimPort(int port) {
  // One folder for the machine: tests point TEMP at folders of their own.
  const std::string folder = "/tmp/rq3-ports";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string file = folder + "/" + std::to_string(port);
  // The claim is written whole beside and then linked in place: another process never
  // finds it empty, which it would take for one whose holder is gone.
  const std::string pid = std::to_string(::getpid());
  const std::string beside = file + ".claim-" + pid;
  {
    const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const bool written = fd >= 0 && ::write(fd, pid.data(), pid.size()) == static_cast<ssize_t>(pid.size());
    if (fd >= 0) ::close(fd);
    if (!written) {
      ::unlink(beside.c_str());
      return true;  // a claim that cannot be written claims nothing: the bind decides
    }
  }
  // The second try follows the removal of a dead holder's file.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // link fails if the name exists, so of two processes claiming at once just one succeeds; a
    // rename would replace the other's claim.
    if (::link(beside.c_str(), file.c_str()) == 0) {
      ::unlink(beside.c_str());
      std::lock_guard<std::mutex> hold(claimsMutex);
      if (!claims) {
        claims = new std::vector<std::string>;
        claimer = ::getpid();
        std::atexit(releaseClaims);
      }
      claims->push_back(file);
      return true;
    }
    if (errno != EEXIST) {
      ::unlink(beside.c_str());
      return true;  // no claims on this machine: the bind alone decides
    }
    std::ifstream held(file);
    long holder = 0;
    // Signal 0 sends nothing and only tests whether the process exists; EPERM means it does, under
    // another user. Zero and negative numbers are excluded because kill takes them for groups of
    // processes.
    if ((held >> holder) && holder > 0 && (::kill(static_cast<pid_t>(holder), 0) == 0 || errno == EPERM)) {
      ::unlink(beside.c_str());
      return false;  // a living process holds it
    }
    ::unlink(file.c_str());  // its holder is gone
  }
  ::unlink(beside.c_str());
  return false;
}

}  // namespace

int freePort() {
  // Below the ephemeral range: connections never take these as their own ports.
  int low = 32768;
  {
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    int l = 0;
    if (range >> l && l > 2048) low = l;
  }
  // With a range starting at 32768, ports 20768 to 32767 are tried; with one starting at 10000,
  // the lower bound becomes 1024.
  const int first = std::max(1024, low - 12000);
  std::random_device seed;
  std::mt19937 pick(seed());
  std::uniform_int_distribution<int> any(first, low - 1);
  for (int attempt = 0; attempt < 200; ++attempt) {
    int port = any(pick);
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The bind only tests the port and is undone at once. The claim then keeps it from other
    // processes that pick ports here until the companion binds it.
    bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (free && claimPort(port)) return port;
  }
  // 0 tells the caller that no port was found in 200 tries.
  return 0;
}

std::vector<Request> readRecordFile(const std::string& path) {
  std::string all;
  readWholeFile(path, all);
  std::vector<Request> out;
  size_t start = 0;
  while (true) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) break;  // an unfinished last line is still being written
    std::string line = all.substr(start, end - start);
    start = end + 1;
    size_t t1 = line.find('\t');
    size_t t2 = t1 == std::string::npos ? std::string::npos : line.find('\t', t1 + 1);
    // Lines without two tabs are skipped. "3\trequest\tCheckCommand" has its tabs at 1 and 9 and
    // gives connection 3, the request channel and the text from 10 on.
    if (t2 == std::string::npos) continue;
    int connection = std::atoi(line.substr(0, t1).c_str());
    Channel channel = channelFromName(line.substr(t1 + 1, t2 - t1 - 1));
    out.push_back(parseMessage(unescapeText(line.substr(t2 + 1)), channel, connection));
  }
  return out;
}

}  // namespace companion
