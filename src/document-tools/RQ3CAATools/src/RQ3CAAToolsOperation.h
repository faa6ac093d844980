// What the operations of the document tools share: their frame (EMHOperation,
// with RQ3CAAToolsCommon::_CteCLASS_NAME or the tool class's "Class::" as the
// prefix), the journal and the interface queries.
#pragma once

#include "CATUnicodeString.h"
#include "EMHOperation.h"
#include "JNLManager.h"
#include "RQ3CAAToolsCommon.h"
#include "WinTypes.h"

namespace rq3tools {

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
