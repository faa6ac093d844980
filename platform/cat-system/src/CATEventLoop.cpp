/*
 * Runs posted functions and delayed releases in order of due time, on one thread once the loop is
 * bound. Other threads may post: a mutex guards the queue, and a condition variable wakes a
 * waiting run. Tasks are taken out under the lock but run and disposed of outside it, so they can
 * call back into the loop. Time is counted in milliseconds, from a steady clock or from a manual
 * one that moves only when told.
 */
#include "CATEventLoop.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "CATBaseUnknown.h"
#include "ProcessThreadsApi.h"
#include "WinDesktop.h"

namespace catloop {

namespace {

typedef std::chrono::steady_clock Clock;
// Pairs compare by due time first, then by arrival: (100, 7) runs before (100, 8), and both before
// (105, 3).
typedef std::pair<int64_t, uint64_t> Key;  // due time, arrival

struct Task {
  TaskId id = 0;
  std::function<void()> fn;
  // When set, running the task means releasing this object, and fn is not used.
  CATBaseUnknown* destroy = nullptr;
};

struct Loop {
  std::mutex mutex;
  std::condition_variable posted;
  std::map<Key, Task> queue;
  // Finds a task's place in the queue by its id. Both maps change together under the mutex, which
  // cancel relies on when it uses the key unchecked.
  std::map<TaskId, Key> byId;
  uint64_t arrivals = 0;
  TaskId nextId = 1;
  bool bound = false;
  DWORD windowThread = 0;  // the thread's number for the window layer
  std::thread::id thread;
  bool manual = false;
  int64_t manualNow = 0;
  Clock::time_point origin = Clock::now();

  // The caller must hold the mutex, as for add and takeAll.
  int64_t nowLocked() const {
    if (manual) return manualNow;
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - origin).count();
  }

  TaskId add(int64_t due, Task task) {
    task.id = nextId++;
    Key key(due, arrivals++);
    byId[task.id] = key;
    TaskId id = task.id;
    queue.emplace(key, std::move(task));
    return id;
  }

  // Removes every task; the caller disposes of them outside the lock.
  std::vector<Task> takeAll() {
    std::vector<Task> out;
    for (auto& kv : queue) out.push_back(std::move(kv.second));
    queue.clear();
    byId.clear();
    return out;
  }
};

Loop& loop() {
  static Loop* l = new Loop;
  return *l;
}

// Functions are dropped without being called, but releases still take place, so objects handed to
// destroyLater are not leaked.
void dispose(std::vector<Task>& tasks) {
  for (Task& t : tasks)
    if (t.destroy) t.destroy->Release();
  tasks.clear();
}

// Until a thread is bound, any thread may run the loop.
bool mayRun(Loop& l) { return !l.bound || l.thread == std::this_thread::get_id(); }

// Runs the first task due at or before `upTo`; false when there is none.
bool runOne(int64_t upTo) {
  Loop& l = loop();
  Task task;
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    if (l.queue.empty() || l.queue.begin()->first.first > upTo) return false;
    auto it = l.queue.begin();
    // Once moved out, the task is unknown to cancel, which returns false for a task that is
    // already running.
    task = std::move(it->second);
    l.byId.erase(task.id);
    l.queue.erase(it);
  }
  if (task.destroy)
    task.destroy->Release();
  else if (task.fn)
    task.fn();
  return true;
}

int64_t currentTime() {
  Loop& l = loop();
  std::lock_guard<std::mutex> lock(l.mutex);
  return l.nowLocked();
}

}  // namespace

// Due at the current time, so it runs after the tasks already due, and not within this call.
TaskId post(std::function<void()> task) {
  Loop& l = loop();
  TaskId id;
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    Task t;
    t.fn = std::move(task);
    id = l.add(l.nowLocked(), std::move(t));
  }
  l.posted.notify_all();
  return id;
}

TaskId schedule(int delayMs, std::function<void()> task) {
  Loop& l = loop();
  TaskId id;
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    Task t;
    t.fn = std::move(task);
    // A negative delay counts as 0.
    id = l.add(l.nowLocked() + std::max(0, delayMs), std::move(t));
  }
  l.posted.notify_all();
  return id;
}

bool cancel(TaskId task) {
  Loop& l = loop();
  Task dropped;
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    auto it = l.byId.find(task);
    if (it == l.byId.end()) return false;
    auto q = l.queue.find(it->second);
    dropped = std::move(q->second);
    l.queue.erase(q);
    l.byId.erase(it);
  }
  return true;  // the task's captures are released here, outside the lock
}

// The loop takes over one reference of the caller and gives it up when the task runs or is
// disposed of.
void destroyLater(CATBaseUnknown* object) {
  if (!object) return;
  Loop& l = loop();
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    Task t;
    t.destroy = object;
    l.add(l.nowLocked(), std::move(t));
  }
  l.posted.notify_all();
}

void bindToCurrentThread() {
  Loop& l = loop();
  std::vector<Task> old;
  DWORD previous = 0;
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    // Work queued before the binding does not run on the new thread; it is disposed of after the
    // lock is released.
    old = l.takeAll();
    l.bound = true;
    l.thread = std::this_thread::get_id();
    previous = l.windowThread;
    l.windowThread = GetCurrentThreadId();
  }
  // What other threads and processes do to this thread's windows comes through the loop.
  if (previous && previous != GetCurrentThreadId())
    win::desktop::setThreadPoster(previous, win::desktop::Poster());
  win::desktop::setThreadPoster(GetCurrentThreadId(),
                                [](std::function<void()> work) { post(std::move(work)); });
  dispose(old);
}

bool onLoopThread() {
  Loop& l = loop();
  std::lock_guard<std::mutex> lock(l.mutex);
  return l.bound && l.thread == std::this_thread::get_id();
}

// The time is read again for each task, so tasks posted meanwhile run too. maxTasks stops one that
// keeps posting itself.
int runUntilIdle(int maxTasks) {
  Loop& l = loop();
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    if (!mayRun(l)) return 0;
  }
  int n = 0;
  while (n < maxTasks && runOne(currentTime())) ++n;
  return n;
}

int runFor(int milliseconds) {
  Loop& l = loop();
  bool manual;
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    if (!mayRun(l)) return 0;
    manual = l.manual;
  }
  const int64_t target = currentTime() + std::max(0, milliseconds);
  int n = 0;
  // Bounded, as in runUntilIdle: a task that posts itself again must not hold the loop forever.
  const int limit = 1000000;
  // The manual clock jumps from one due time to the next without waiting. From 0 with tasks at 30
  // and 80, runFor(50) moves to 30, runs the first, then stops at 50 with the second still queued.
  if (manual) {
    while (n < limit) {
      while (n < limit && runOne(currentTime())) ++n;
      std::lock_guard<std::mutex> lock(l.mutex);
      if (!l.queue.empty() && l.queue.begin()->first.first <= target) {
        // The clock never goes back here, even if a task has advanced it past this due time.
        l.manualNow = std::max(l.manualNow, l.queue.begin()->first.first);
        continue;
      }
      l.manualNow = std::max(l.manualNow, target);
      break;
    }
    return n;
  }
  while (n < limit) {
    while (n < limit && runOne(currentTime())) ++n;
    // Held from the look at the queue until the wait begins, so a task posted in between cannot be
    // missed.
    std::unique_lock<std::mutex> lock(l.mutex);
    const int64_t now = l.nowLocked();
    if (now >= target) break;
    int64_t until = target;
    if (!l.queue.empty()) until = std::min(until, l.queue.begin()->first.first);
    if (until > now) l.posted.wait_for(lock, std::chrono::milliseconds(until - now));
  }
  return n;
}

bool runUntil(const std::function<bool()>& done, int timeoutMs) {
  Loop& l = loop();
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    if (!mayRun(l)) return done();
  }
  // Measured on the real clock even in manual mode, where the loop's own time may stand still.
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  while (true) {
    if (done()) return true;
    if (runOne(currentTime())) continue;
    if (Clock::now() >= deadline) return done();
    std::unique_lock<std::mutex> lock(l.mutex);
    // Waits at most 5 ms at a time, because the condition may come true without a task being
    // posted. A task due in 2 ms shortens the wait to 2 on the real clock.
    int64_t wait = 5;
    if (!l.manual && !l.queue.empty())
      wait = std::max<int64_t>(0, std::min<int64_t>(wait, l.queue.begin()->first.first - l.nowLocked()));
    if (wait > 0) l.posted.wait_for(lock, std::chrono::milliseconds(wait));
  }
}

void useManualClock(bool manual) {
  Loop& l = loop();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (manual == l.manual) return;
  // The time goes on from where the other clock stood, so that due times keep their order.
  const int64_t now = l.nowLocked();
  // If the loop stands at 400, the manual clock starts at 400, or the origin is set 400 ms back so
  // that the real clock also reads 400.
  l.manual = manual;
  if (manual)
    l.manualNow = now;
  else
    l.origin = Clock::now() - std::chrono::milliseconds(now);
}

bool manualClock() {
  Loop& l = loop();
  std::lock_guard<std::mutex> lock(l.mutex);
  return l.manual;
}

int64_t now() { return currentTime(); }

// Only moves the manual clock; tasks that become due wait for the next run.
void advance(int milliseconds) {
  Loop& l = loop();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (l.manual) l.manualNow += std::max(0, milliseconds);
}

size_t pending() {
  Loop& l = loop();
  std::lock_guard<std::mutex> lock(l.mutex);
  return l.queue.size();
}

// Empties the queue and returns to the real clock. The thread binding and the id counter stay, so
// an old id cannot cancel a newer task.
void reset() {
  Loop& l = loop();
  std::vector<Task> old;
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    old = l.takeAll();
    // Read before the manual mode is switched off, so time continues from the manual value.
    const int64_t now = l.nowLocked();
    l.manual = false;
    l.origin = Clock::now() - std::chrono::milliseconds(now);
  }
  // Outside the lock, since a destructor run here may post again.
  dispose(old);
}

}  // namespace catloop
