#include "EMHOperation.h"

#include <cstring>

#include "EMHManager.h"
#include "JNLManager.h"
#include "RQ3CAADebugOptions.h"

namespace {

bool debugMode() { return RQ3CAADebugOptions::getDebugModeValue() != 0; }

// Copies n bytes (1 <= n <= 64) with two overlapping moves of the widest size
// that fits, reading nothing past them: a frame copies a name that is no
// literal, mostly 15 to 40 bytes, which a copy of variable length walks in
// 8-byte steps.
inline void copyName(char* to, const char* from, size_t n) {
  if (n >= 32) {
    std::memcpy(to, from, 32);
    std::memcpy(to + n - 32, from + n - 32, 32);
  } else if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

}  // namespace

EMHOperation::EMHOperation(const CATUnicodeString& prefix, Name operation, int options, const char* info)
    : _prefix(&prefix),
      _name(operation._text),
      _name_size(operation._length),
      _options(options),
      _traced(!(options & kUntraced) && (!(options & kQuiet) || debugMode())) {
  if (!operation._literal) keepName(operation._text);
  if (_traced && journalWrites()) writeBegin(info);
}

bool EMHOperation::journalWrites() {
  return JNLManager::getInstance()->get_journal_level() != JNLManager::_CteLEVEL_NO;
}

// Out of the constructor, as writeEnd is out of the destructor: most frames
// take neither step and then save fewer registers.
void EMHOperation::keepName(const char* operation) {
  if (!operation) operation = "";
  const size_t length = std::strlen(operation);
  static_assert(kOperationRoom <= 64, "copyName moves at most 64 bytes");
  if (length < kOperationRoom) {
    copyName(_operation, operation, length + 1);
    _name = _operation;
    _name_size = length;
    return;
  }
  _operation[0] = 0;
  _name = _operation;
  _name_size = 0;
  _context = *_prefix + operation;
  _built = true;
}

void EMHOperation::writeBegin(const char* info) {
  // The journal takes the name in its two parts: the context is built only for a report.
  _prefix_size = std::strlen(_prefix->CastToCharPtr());
  if (_built)
    JNLManager::getInstance()->writeFunctionBegin(_context.CastToCharPtr(), info ? info : "");
  else
    JNLManager::getInstance()->writeOperationBegin(_prefix->CastToCharPtr(), _prefix_size, _name, _name_size,
                                                   info ? info : "", _plain);
}

void EMHOperation::writeEnd(int failcode) const {
  // A frame whose begin record was not written (the journal opened since) measures its prefix now.
  if (_plain < 0) _prefix_size = std::strlen(_prefix->CastToCharPtr());
  if (_built)
    JNLManager::getInstance()->writeFunctionEnd(_context.CastToCharPtr(), failcode);
  else
    JNLManager::getInstance()->writeOperationEnd(_prefix->CastToCharPtr(), _prefix_size, _name, _name_size,
                                                 failcode, _plain);
}

void EMHOperation::writeEndOf(int result) const {
  if (_options & kReturnRecord) JNLManager::getInstance()->writeReturn("%d", result);
  writeEnd((_options & kNoResult) ? -1 : result);
}

const CATUnicodeString& EMHOperation::context() const {
  if (!_built) {
    _context = *_prefix + _name;
    _built = true;
  }
  return _context;
}

void EMHOperation::fail(int code, const CATUnicodeString& argument) const {
  EMHManager::getInstance()->writeMsg(context(), code, argument);
}
