// The journal records and error reports of the operations of RQ3CAAToolsCommon
// ("RQ3CAAToolsCommon::" + operation).
#pragma once

#include "CATUnicodeString.h"
#include "EMHManager.h"
#include "JNLManager.h"
#include "RQ3CAAToolsCommon.h"
#include "WinTypes.h"

namespace rq3tools {

class Trace {
 public:
  explicit Trace(const char* operation) : _context(RQ3CAAToolsCommon::_CteCLASS_NAME + operation) { begin(); }
  // For the tool classes other than RQ3CAAToolsCommon: prefix is their "Class::".
  Trace(const CATUnicodeString& prefix, const char* operation) : _context(prefix + operation) { begin(); }
  // An operation left without end() still gets its end record.
  ~Trace() {
    if (!_ended) JNLManager::getInstance()->writeFunctionEnd(_context.CastToCharPtr(), -1);
  }
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;
  // The end record, without a result code (-1) unless withCode.
  HRESULT end(HRESULT rc, bool withCode = false) {
    if (!_ended) JNLManager::getInstance()->writeFunctionEnd(_context.CastToCharPtr(), withCode ? rc : -1);
    _ended = true;
    return rc;
  }
  void error(int code, const CATUnicodeString& argument) const {
    EMHManager::getInstance()->writeMsg(_context, code, argument);
  }
  const CATUnicodeString& context() const { return _context; }

 private:
  CATUnicodeString _context;
  bool _ended = false;
  void begin() { JNLManager::getInstance()->writeFunctionBegin(_context.CastToCharPtr()); }
};

inline JNLManager* journal() { return JNLManager::getInstance(); }

// The object's interface through QueryInterface (so that an object refusing it
// answers none), counted by the handle.
template <class I>
CATVarHandle<I> query(CATBaseUnknown* object) {
  CATVarHandle<I> handle;
  if (object) handle = CATBaseUnknown_var(object);
  return handle;
}

}  // namespace rq3tools
