// The journal records and error reports of the CATIA-side model: the context
// of every record is the class context ("RQ3CAAVekDocument::") followed by the
// operation's name.
#pragma once

#include "CATUnicodeString.h"
#include "EMHManager.h"
#include "JNLManager.h"
#include "RQ3CAADebugOptions.h"

namespace rq3vek {

// The model's error codes: a null input argument, a null object, a failed
// call, a parent of the wrong class, an occurrence in the context of its own
// item, an item without default document, an instance name with line breaks.
const int kNullArgument = 2001;
const int kNullObject = 2002;
const int kFailedCall = 2003;
const int kWrongParent = 2005;
const int kOwnContext = 2006;
const int kNoDefaultDocument = 2008;
const int kNameWithLineBreaks = 2010;

inline JNLManager* journal() { return JNLManager::getInstance(); }

// DEBUG_MODE: some records are written only then.
inline bool debugMode() { return RQ3CAADebugOptions::getDebugModeValue() != 0; }

class Trace {
 public:
  // quiet: begin and end records only in debug mode.
  Trace(const CATUnicodeString& prefix, const char* operation, bool quiet = false)
      : _context(prefix + operation), _written(!quiet || debugMode()) {
    if (_written) journal()->writeFunctionBegin(_context.CastToCharPtr());
  }
  ~Trace() {
    if (_written && !_ended) journal()->writeFunctionEnd(_context.CastToCharPtr(), -1);
  }
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // The end record with the result, which it returns.
  template <class R>
  R end(R rc) {
    if (_written && !_ended) journal()->writeFunctionEnd(_context.CastToCharPtr(), static_cast<int>(rc));
    _ended = true;
    return rc;
  }
  void error(int code, const CATUnicodeString& argument) const {
    EMHManager::getInstance()->writeMsg(_context, code, argument);
  }
  const CATUnicodeString& context() const { return _context; }

 private:
  CATUnicodeString _context;
  bool _written;
  bool _ended = false;
};

}  // namespace rq3vek
