// What the operations of the CATIA-side model share: their frame (EMHOperation,
// whose context is the class context "RQ3CAAVekDocument::" followed by the
// operation's name), the error codes and the journal.
#pragma once

#include "EMHOperation.h"
#include "JNLManager.h"
#include "RQ3CAADebugOptions.h"

namespace rq3vek {

// The model's error codes: a null input argument, a null object, a failed
// call, a parent of the wrong class, an occurrence in the context of its own
// item, an item without default document, an instance name with line breaks.
inline const int kNullArgument = 2001;
inline const int kNullObject = 2002;
inline const int kFailedCall = 2003;
inline const int kWrongParent = 2005;
inline const int kOwnContext = 2006;
inline const int kNoDefaultDocument = 2008;
inline const int kNameWithLineBreaks = 2010;

inline JNLManager* journal() { return JNLManager::getInstance(); }

// DEBUG_MODE: some records are written only then.
inline bool debugMode() { return RQ3CAADebugOptions::getDebugModeValue() != 0; }

}  // namespace rq3vek
