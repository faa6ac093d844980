#include "EMHOperation.h"

#include <cstring>

#include "EMHManager.h"
#include "JNLManager.h"
#include "RQ3CAADebugOptions.h"
#include "UTILString.h"

const int* const EMHOperation::_journal_level = JNLManager::levelOfInstance();

bool EMHOperation::debugMode() { return RQ3CAADebugOptions::getDebugModeValue() != 0; }

bool EMHOperation::journalWrites() {
  return JNLManager::getInstance()->get_journal_level() != JNLManager::_CteLEVEL_NO;
}

// Out of the constructor, as writeEnd is out of the destructor: most frames
// take neither step and then save fewer registers.
void EMHOperation::keepName(const char* operation) {
  if (!operation) operation = "";
  const size_t length = std::strlen(operation);
  if (length < kOperationRoom) {
    UTILString::copyShort(_operation, operation, length + 1);
    _name = _operation;
    _name_size = length;
    return;
  }
  _operation[0] = 0;
  _name = _operation;
  _name_size = 0;
  _context = *_prefix + operation;
  _built = true;
  _prefix = &_context;
}

// The records take the frame's parts as they are: the journal asks its own
// level and measures the prefix, once per record.
void EMHOperation::writeBegin(const char* info) {
  JNLManager::beginFrame(*_prefix, _name, _name_size, info, _plain);
}

void EMHOperation::writeEnd(int failcode) const {
  JNLManager::endFrame(*_prefix, _name, _name_size, failcode, _plain);
}

void EMHOperation::writeEndOf(int result) const {
  if (_options & kReturnRecord) {
    JNLManager* const journal = JNLManager::getInstance();
    if (journal->get_journal_level() == JNLManager::_CteLEVEL_NO) return;
    journal->writeReturn("%d", result);
  }
  JNLManager::endFrame(*_prefix, _name, _name_size, (_options & kNoResult) ? -1 : result, _plain);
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
