// The journal records and error reports of the command framework's
// operations: the context is the class's "Class::" followed by the operation.
#pragma once

#include "CATUnicodeString.h"
#include "EMHManager.h"
#include "JNLManager.h"
#include "WinTypes.h"

namespace rq3cmd {

class Trace {
 public:
  Trace(const CATUnicodeString& prefix, const char* operation) : _context(prefix + operation) {
    JNLManager::getInstance()->writeFunctionBegin(_context.CastToCharPtr());
  }
  // An operation left without end() still gets its end record.
  ~Trace() {
    if (!_ended) JNLManager::getInstance()->writeFunctionEnd(_context.CastToCharPtr(), -1);
  }
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // The end record, with the result as its return record.
  HRESULT end(HRESULT rc) {
    if (!_ended) JNLManager::getInstance()->writeFunctionEnd(_context.CastToCharPtr(), rc);
    _ended = true;
    return rc;
  }
  void error(int code, const CATUnicodeString& argument) const {
    EMHManager::getInstance()->writeMsg(_context, code, argument);
  }

 private:
  CATUnicodeString _context;
  bool _ended = false;
};

inline JNLManager* journal() { return JNLManager::getInstance(); }

// Error codes of the command framework.
const int kErrFileNotOpened = 4001;
const int kErrCallFailed = 4003;

}  // namespace rq3cmd
