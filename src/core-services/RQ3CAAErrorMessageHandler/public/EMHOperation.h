// The frame of one operation: its context (the class's "Class::" followed by the
// operation's name), the journal's begin record when it starts, exactly one end
// record when it ends, and its failure reports to the error handler under that
// context. It lives on the operation's stack, for the operation's run:
//
//   HRESULT RQ3CAACmdSaveFactory::initSaveProcessResources() {
//     EMHOperation op(_CteCLASS_NAME, "initSaveProcessResources");
//     if (!utility) return op.fail(kNullObject, "p_save_utility", E_FAIL);
//     if (FAILED(rc)) op.fail(kCallFailed, "verifySelection");   // reported, goes on
//     return op.end(rc);                                          // end record with rc
//   }
//
// An operation left without end() (an early return, an exception) still gets its
// end record, without result (-1), from the destructor. The options, combined
// with "|", fit the journal to what the operation's readers expect:
//   kQuiet         begin and end records only in debug mode (DEBUG_MODE), for
//                  operations that run too often to journal;
//   kUntraced      no record at all: the frame only names the reports' context;
//   kNoResult      the end record never carries the result (-1 whatever end gets);
//   kReturnRecord  the end record follows a return record of the result ("%d").
// A derived frame adds the checks of a family of operations (the scripting
// object's null inputs, failed queries, ...) on top of fail and end.
//
// Journal and handler never fail their caller. Host user-interface thread only.
#pragma once

#include "CATUnicodeString.h"

class EMHOperation {
 public:
  enum Option { kQuiet = 1, kUntraced = 2, kNoResult = 4, kReturnRecord = 8 };

  // The begin record (with the info text when not empty), unless the options leave it out.
  EMHOperation(const CATUnicodeString& prefix, const char* operation, int options = 0, const char* info = "");
  // The end record without result when end was not called.
  ~EMHOperation();
  EMHOperation(const EMHOperation&) = delete;
  EMHOperation& operator=(const EMHOperation&) = delete;

  // The end record with the result (-1 under kNoResult), which it returns. Only
  // the first end of a frame writes a record.
  template <class R>
  R end(R result) {
    finish(static_cast<int>(result));
    return result;
  }
  // Reports the failure under the frame's context (an empty argument is none);
  // the operation goes on.
  void fail(int code, const CATUnicodeString& argument = CATUnicodeString()) const;
  // Reports the failure and ends the operation with the result, which it returns.
  template <class R>
  R fail(int code, const CATUnicodeString& argument, R result) {
    fail(code, argument);
    return end(result);
  }

  // Built at its first use: a frame that journals nothing and reports nothing
  // allocates nothing, which counts in operations run per instance of a model.
  const CATUnicodeString& context() const;
  // The begin record was written, so the end record will be.
  bool traced() const { return _traced; }
  bool ended() const { return _ended; }

 private:
  void finish(int result);
  [[gnu::noinline]] void keepLongName(const char* operation);
  [[gnu::noinline]] void writeBegin(const char* info) const;
  void writeEnd(int failcode) const;

  // The operation's name is kept in the frame (a caller's text may not outlive
  // it); a longer name builds the context at once.
  static const size_t kOperationRoom = 64;
  CATUnicodeString _prefix;
  char _operation[kOperationRoom];
  mutable CATUnicodeString _context;
  mutable bool _built = false;
  int _options;
  bool _traced;
  bool _ended = false;
};
