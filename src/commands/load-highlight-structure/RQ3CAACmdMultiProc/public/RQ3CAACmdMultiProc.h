// The multi-process chains that the scripting object runs for the PDM side's
// status window: several workers of one subsystem in one call, each made for
// its step, stopping at the first failure. They run no command start-up of
// their own (no configuration load, no lock, no unlock); the caller has named
// the process log (UTILLog::initLogFileName).
//
//   RQ3CAACmdMultiProcCheckOutSDMain chain;
//   HRESULT rc = chain.activate(processId);
//
//   chain                       steps
//   check-out (51)              highlight, check-out, state details (update)
//   highlight parent (53)       highlight of the parents, state details (display)
//
// Every failure after the temporary-directory check leaves ":cancel" in
// "results" and sends "StateDetailsCommand" with the process identifier, so
// that the status window stops waiting. Errors 4902 (a worker that cannot be
// made) and 4903 (a failed step).
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdMultiProcMain : public RQ3CAACmdFactory {
 public:
  // The base and its initClassVariables, for the companion client of the failure path.
  RQ3CAACmdMultiProcMain();
  ~RQ3CAACmdMultiProcMain();

 protected:
  enum Step { kHighlight, kCheckOut, kStateDetails };
  // The chain's run: its steps in order (see above); the last result, 0 when
  // TEMP or TMP is missing.
  HRESULT run(const CATUnicodeString& context, int command, bool commandFirst, const Step* steps, int count,
              long processId);
};

class RQ3CAACmdMultiProcCheckOutSDMain : public RQ3CAACmdMultiProcMain {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdMultiProcCheckOutSDMain::"
  HRESULT activate(long processId);
};

class RQ3CAACmdMultiProcHighlightParentSDMain : public RQ3CAACmdMultiProcMain {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdMultiProcHighlightParentSDMain::"
  HRESULT activate(long processId);
};
