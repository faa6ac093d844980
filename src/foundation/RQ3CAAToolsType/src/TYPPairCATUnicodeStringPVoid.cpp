/*
 * Builds, empties and logs a pair made of a text key and an embedded object holder. The holder is
 * a member, so it is created and destroyed together with its pair.
 */
#include "TYPPairCATUnicodeStringPVoid.h"

#include "MemoryTypeDebugLogFile.h"

CATImplementClass(TYPPairCATUnicodeStringPVoid, Implementation, CATBaseUnknown, CATnull);

const CATUnicodeString TYPPairCATUnicodeStringPVoid::_CteCLASS_NAME("TYPPairCATUnicodeStringPVoid::");

TYPPairCATUnicodeStringPVoid::TYPPairCATUnicodeStringPVoid(const CATUnicodeString& key,
                                                           const CATUnicodeString& className, void* object)
    : _key(key), _object(className, object) {}

// Only the key is emptied here; the holder's own destructor runs after this body and marks its tag
// as released.
TYPPairCATUnicodeStringPVoid::~TYPPairCATUnicodeStringPVoid() { _key = CATUnicodeString(); }

HRESULT TYPPairCATUnicodeStringPVoid::printDebugInfo() {
  MemoryTypeDebugLogFile* log = MemoryTypeDebugLogFile::getInstance();
  const char* name = IsA();
  log->writeMsg("%s : identifier -> %s / address -> %p", name, get_identifier().CastToCharPtr(),
                static_cast<void*>(this));
  log->writeMsg("%s : _key -> %s", name, _key.CastToCharPtr());
  // This is the address of the embedded holder, not of the stored object, which the holder logs
  // itself.
  log->writeMsg("%s : _object -> %p", name, static_cast<void*>(&_object));
  return 0;
}
