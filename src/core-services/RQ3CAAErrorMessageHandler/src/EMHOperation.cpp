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
}

// Each record's step asks the journal itself: the frame's own look at the
// level skips the step only where a journal at level "NO" is there.
void EMHOperation::writeBegin(const char* info) {
  JNLManager* const journal = JNLManager::getInstance();
  if (journal->get_journal_level() == JNLManager::_CteLEVEL_NO) return;
  // The journal takes the name in its two parts: the context is built only for a report.
  // The prefix's length is the string's own: a zero inside it, the one place
  // where a C text would end sooner, is a character the journal escapes, so
  // its records then measure the prefix as a C text.
  _prefix_size = static_cast<size_t>(_prefix->GetLengthInByte());
  if (_built)
    journal->writeFunctionBegin(_context.CastToCharPtr(), info ? info : "");
  else
    journal->writeOperationBegin(_prefix->CastToCharPtr(), _prefix_size, _name, _name_size, info ? info : "",
                                 _plain);
}

// The end record, in both of its callers: a frame's end is one call deep.
void EMHOperation::endRecord(JNLManager* journal, int failcode) const {
  // A frame whose begin record was not written (the journal opened since) measures its prefix now.
  if (_plain < 0) _prefix_size = static_cast<size_t>(_prefix->GetLengthInByte());
  if (_built)
    journal->writeFunctionEnd(_context.CastToCharPtr(), failcode);
  else
    journal->writeOperationEnd(_prefix->CastToCharPtr(), _prefix_size, _name, _name_size, failcode, _plain);
}

void EMHOperation::writeEnd(int failcode) const {
  JNLManager* const journal = JNLManager::getInstance();
  if (journal->get_journal_level() != JNLManager::_CteLEVEL_NO) endRecord(journal, failcode);
}

void EMHOperation::writeEndOf(int result) const {
  JNLManager* const journal = JNLManager::getInstance();
  if (journal->get_journal_level() == JNLManager::_CteLEVEL_NO) return;
  if (_options & kReturnRecord) journal->writeReturn("%d", result);
  endRecord(journal, (_options & kNoResult) ? -1 : result);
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
