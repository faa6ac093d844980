// The host's event loop: one queue of work, run in order on the thread that
// created the host (the host builder binds it, CATHostStandIn.h). Time-outs,
// posted messages, callbacks and delayed destructions all run from it, each
// when its time has come, in the order of their times and, for equal times, of
// their arrival.
//
// Nothing runs by itself: the test drives the loop (runUntilIdle, runFor,
// runUntil), as the host's message pump would. The clock is real, or manual:
// then time moves only through runFor and advance, and time-outs come out at
// exactly their times.
//
// Only post() may be called from another thread (as another process sends a
// message); everything else belongs to the loop's thread.
#pragma once

#include <cstdint>
#include <functional>

class CATBaseUnknown;

namespace catloop {

typedef uint64_t TaskId;  // 0: none

// Runs the task on the loop as soon as it is driven. Any thread.
TaskId post(std::function<void()> task);
// Runs the task once the delay has passed (a negative delay counts as 0).
TaskId schedule(int delayMs, std::function<void()> task);
// Drops a task that has not run yet; false when it ran already or is unknown.
bool cancel(TaskId task);
// Releases the object from the loop (the host's delayed destruction).
void destroyLater(CATBaseUnknown* object);

// The loop's thread: the caller becomes it. Drops any pending work (delayed
// destructions are carried out).
void bindToCurrentThread();
bool onLoopThread();

// Runs every task that is due, including those they add that are due too, and
// returns how many ran. At most maxTasks run (a task that posts itself again
// would never let the loop be idle).
int runUntilIdle(int maxTasks = 100000);
// Runs the loop for this long: with the real clock it waits for posts and
// time-outs until then; with the manual clock it moves the time forward from
// one time-out to the next. Returns how many tasks ran.
int runFor(int milliseconds);
// Runs the loop until done() is true (checked after each task and at least
// every few milliseconds) or until the real time-out passes; false on time-out.
bool runUntil(const std::function<bool()>& done, int timeoutMs = 10000);

void useManualClock(bool manual);
bool manualClock();
// The loop's time in milliseconds (its own origin).
int64_t now();
// Moves the manual clock forward without running anything.
void advance(int milliseconds);

// Tasks waiting, due or not.
size_t pending();
// Drops every pending task (carrying out delayed destructions) and goes back to
// the real clock.
void reset();

}  // namespace catloop
