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

#include <cstddef>

#include "CATUnicodeString.h"

class EMHOperation {
 public:
  enum Option { kQuiet = 1, kUntraced = 2, kNoResult = 4, kReturnRecord = 8 };

  // The operation's name. A literal lives as long as the program and is kept
  // as it is; any other text (a caller's buffer may change or go before the
  // frame ends) is copied into the frame.
  class Name {
   public:
    // Measured where the literal is known: no scan at run time.
    template <size_t N>
    Name(const char (&literal)[N]) : _text(literal), _length(__builtin_strlen(literal)), _literal(true) {}
    template <size_t N>
    Name(char (&buffer)[N]) : _text(buffer) {}
    template <class Text, class = decltype(static_cast<const char*>(Text()))>
    Name(Text text) : _text(text) {}

   private:
    friend class EMHOperation;
    const char* _text;
    size_t _length = 0;
    bool _literal = false;
  };

  // The begin record (with the info text when not empty), unless the options
  // leave it out. The frame reads the prefix when it reports or journals: the
  // prefix (a class's constant) must outlive it, so a temporary is refused.
  // Inline: at a level that journals nothing a frame is a few stores.
  EMHOperation(const CATUnicodeString& prefix, Name operation, int options = 0, const char* info = "")
      : _prefix(&prefix),
        _name(operation._text),
        _name_size(operation._length),
        _options(options),
        _traced(!(options & kUntraced) && (!(options & kQuiet) || debugMode())) {
    if (!operation._literal) keepName(operation._text);
    if (_traced && *_journal_level != 0) writeBegin(info);
  }
  EMHOperation(CATUnicodeString&& prefix, Name operation, int options = 0, const char* info = "") = delete;
  // The end record without result when end was not called.
  ~EMHOperation() {
    if (_traced && !_ended && *_journal_level != 0) writeEnd(-1);
  }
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
  // The context's two parts, for a message that names it without a join.
  const CATUnicodeString& prefix() const { return *_prefix; }
  const char* name() const { return _name; }
  // The begin record was written, so the end record will be.
  bool traced() const { return _traced; }
  // Whether frames write their records: at level "NO" the journal takes
  // neither begin, end nor return records, so a look-up repeated only for the
  // records of the operations it runs may be left out there.
  static bool journalWrites();
  bool ended() const { return _ended; }

 private:
  void finish(int result) {
    if (_ended) return;
    _ended = true;
    if (_traced && *_journal_level != 0) writeEndOf(result);
  }
  static bool debugMode();
  [[gnu::noinline]] void keepName(const char* operation);
  [[gnu::noinline]] void writeBegin(const char* info);
  [[gnu::noinline]] void writeEndOf(int result) const;
  [[gnu::noinline]] void writeEnd(int failcode) const;

  // The journal's level, read at each step; no journal yet (-1) is asked in
  // the step, which creates it.
  static const int* const _journal_level;
  // A name longer than the room builds the context at once.
  static const size_t kOperationRoom = 64;
  // The prefix of the records and of the context; a name too long for the
  // room makes the context the records' prefix, with an empty name.
  const CATUnicodeString* _prefix;
  const char* _name;
  // The parts of the begin and end records, measured and looked through once.
  size_t _name_size;
  mutable signed char _plain = -1;
  mutable CATUnicodeString _context;
  mutable bool _built = false;
  int _options;
  bool _traced;
  bool _ended = false;
  char _operation[kOperationRoom];
};
