#include "EMHOperation.h"

#include "EMHManager.h"
#include "JNLManager.h"
#include "RQ3CAADebugOptions.h"

namespace {

bool debugMode() { return RQ3CAADebugOptions::getDebugModeValue() != 0; }

}  // namespace

EMHOperation::EMHOperation(const CATUnicodeString& prefix, const char* operation, int options,
                           const char* info)
    : _context(prefix + operation),
      _options(options),
      _traced(!(options & kUntraced) && (!(options & kQuiet) || debugMode())) {
  if (_traced) JNLManager::getInstance()->writeFunctionBegin(_context.CastToCharPtr(), info ? info : "");
}

EMHOperation::~EMHOperation() {
  if (_traced && !_ended) JNLManager::getInstance()->writeFunctionEnd(_context.CastToCharPtr(), -1);
}

void EMHOperation::fail(int code, const CATUnicodeString& argument) const {
  EMHManager::getInstance()->writeMsg(_context, code, argument);
}

void EMHOperation::finish(int result) {
  if (_ended) return;
  _ended = true;
  if (!_traced) return;
  JNLManager* journal = JNLManager::getInstance();
  if (_options & kReturnRecord) journal->writeReturn("%d", result);
  journal->writeFunctionEnd(_context.CastToCharPtr(), (_options & kNoResult) ? -1 : result);
}
