// The run of a one-operation command (RQ3CAACmdBaseCommandCAA::execute) that
// hands its work to a worker, as the commands that ask the companion for one
// piece of work go: the start-up sequence (temporary directories, command
// identifier, lock identifier, configuration), the process log and the
// journal's frame, the worker made and started, and the end (the progress
// window's client removed, the end record, the journal and the process log
// closed, the companion unlocked as the command's rule says, the worker
// destroyed). What differs between the commands is their rules. A command
// whose execute is just that run is declared in its public header
//
//   RQ3CAACMD_DECLARE_RUN_COMMAND(RQ3CAACmdUserSettingsMain);
//
// and defined in one source with its rules, its worker's class and the
// worker's start, an expression of worker, lock and failFlag:
//
//   const RQ3CAACmdRun::Rules kRules = {67, RQ3CAACmdRun::kTimeLock, RQ3CAACmdRun::kTellStartUp,
//                                       RQ3CAACmdRun::kUnlockOnWorkerFailure, "UserSettingsProcess.log",
//                                       5201, 5201, "p_user_settings_factory", "startUserSettingsFactory"};
//   RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdUserSettingsMain, kRules, RQ3CAACmdUserSettingsFactory,
//                                worker.startUserSettingsFactory(lock))
//
// Reports go to the error catalogue under the command's context (its class
// prefix and "execute"): a failed clock ("UTILTime::getTimestamp") and a
// failed start-up ("ENVManager::load") with the failure code, a worker that
// cannot be made with the allocation code and text, a negative start result
// with the failure code and the start's name. A command without codes
// (failure code 0) reports nothing, and journals a worker that cannot be made
// as "Error: <allocation text> is failed.". A worker that cannot be made
// counts as a failed one for every unlock rule: nothing was asked of the
// companion that would give the lock back. Host user-interface thread only.
#pragma once

#include <memory>
#include <new>

#include "CATUnicodeString.h"
#include "RQ3CAACmdBaseCommandCAA.h"
#include "WinTypes.h"

class EMHOperation;

class RQ3CAACmdRun {
 public:
  // The lock identifier of Rules::lock that is the current time in seconds;
  // -1 makes the start-up send the running report only, -2 nothing.
  static const long kTimeLock = 0;

  enum Option {
    kCheckTemp = 1,       // missing TEMP or TMP (message 11181) end the command first, with 0
    kTellClock = 2,       // message 11102 when the clock fails
    kTellStartUp = 4,     // message 11102 when the start-up sequence fails
    kRunLock = 8,         // after the start-up the lock is the run's (PROCManager::getLockIdentifier)
    kUntraced = 16,       // no begin and end records of execute
    kQuietProgress = 32,  // the progress window's client made and disabled before the worker
    kKeepJournal = 64,    // the journal and the process log are left open
  };
  // When the companion is unlocked of the command's lock at the end.
  enum Unlock {
    kNeverUnlock,
    kUnlockAfterStartUp,     // in every case once the start-up sequence succeeded
    kUnlockAlways,           // also after a failed clock (lock 0) or start-up
    kUnlockOnFailure,        // after a failed clock, start-up, worker or start
    kUnlockOnWorkerFailure,  // after a worker that cannot be made or whose start fails
    kUnlockOnFailFlag,       // when the worker's fail flag is set, or it cannot be made
  };
  struct Rules {
    int command;
    long lock;  // kTimeLock, -1 or -2
    int options;
    Unlock unlock;
    const char* processLog;  // a file of the temporary directory; null for none
    int failureCode;         // 0: no reports
    int allocationCode;
    const char* allocation;  // the argument of a worker that cannot be made
    const char* start;       // named when the start's result is negative; null: not reported
    // Before the worker is made; false: no worker runs, and the run ends as
    // it would after one that succeeded.
    bool (*beforeWorker)() = nullptr;
  };

  RQ3CAACmdRun(const CATUnicodeString& classPrefix, const Rules& rules);
  ~RQ3CAACmdRun();
  RQ3CAACmdRun(const RQ3CAACmdRun&) = delete;
  RQ3CAACmdRun& operator=(const RQ3CAACmdRun&) = delete;

  // The whole run with a worker of that class, started by start(worker, lock,
  // failFlag) (the flag starts clear). The start's result; 0 when the run
  // ended before the worker for missing temporary directories or beforeWorker;
  // the failure otherwise.
  template <class Worker, class Start>
  HRESULT execute(Start start) {
    if (!beginRun()) return _result;
    std::unique_ptr<Worker> worker;
    if (readyForWorker()) {
      worker.reset(new (std::nothrow) Worker);
      if (worker)
        started(start(*worker, _lock, _fail_flag));
      else
        workerMissing();
    }
    endRun();
    return _result;
  }

  // The lock identifier of the run (0 before it was taken).
  long lock() const { return _lock; }

 private:
  // Steps 1 to 4: false when the run ended there.
  bool beginRun();
  bool readyForWorker();
  void workerMissing();
  void started(HRESULT rc);
  void endRun();
  bool mustUnlock() const;
  void report(int code, const char* argument) const;

  CATUnicodeString _prefix;
  Rules _rules;
  std::unique_ptr<EMHOperation> _frame;
  long _lock = 0;
  HRESULT _result = 0;
  unsigned char _fail_flag = 0;
  bool _started_up = false;  // the start-up sequence succeeded
  bool _failed = false;      // a clock, start-up, worker or start failure
  bool _worker_failed = false;
};

#define RQ3CAACMD_DECLARE_RUN_COMMAND(Class)                                    \
  class Class : public RQ3CAACmdBaseCommandCAA {                                \
    CATDeclareClass;                                                            \
                                                                                \
   public:                                                                      \
    static const CATUnicodeString _CteCLASS_NAME; /* the class name and "::" */ \
    Class(CATCommand* parent, const CATString& name);                           \
    ~Class() override;                                                          \
    HRESULT execute() override;                                                 \
  }

#define RQ3CAACMD_DEFINE_RUN_COMMAND(Class, RULES, Worker, START)                                    \
  CATImplementClass(Class, Implementation, RQ3CAACmdBaseCommandCAA, CATNull);                        \
  const CATUnicodeString Class::_CteCLASS_NAME(#Class "::");                                         \
  Class::Class(CATCommand* parent, const CATString& name) : RQ3CAACmdBaseCommandCAA(parent, name) {} \
  Class::~Class() = default;                                                                         \
  HRESULT Class::execute() {                                                                         \
    return RQ3CAACmdRun(_CteCLASS_NAME, RULES)                                                       \
        .execute<Worker>([](Worker& worker, long lock, unsigned char& failFlag) -> HRESULT {         \
          (void)lock;                                                                                \
          (void)failFlag;                                                                            \
          return START;                                                                              \
        });                                                                                          \
  }
