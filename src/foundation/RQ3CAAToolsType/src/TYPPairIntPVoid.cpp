/*
 * Builds, resets and logs a pair made of an int key and an embedded object holder that lives
 * exactly as long as the pair.
 */
#include "TYPPairIntPVoid.h"

#include "MemoryTypeDebugLogFile.h"

CATImplementClass(TYPPairIntPVoid, Implementation, CATBaseUnknown, CATnull);

const CATUnicodeString TYPPairIntPVoid::_CteCLASS_NAME("TYPPairIntPVoid::");

TYPPairIntPVoid::TYPPairIntPVoid(int key, const CATUnicodeString& className, void* object)
    : _key(key), _object(className, object) {}

TYPPairIntPVoid::~TYPPairIntPVoid() { _key = 0; }

HRESULT TYPPairIntPVoid::printDebugInfo() {
  MemoryTypeDebugLogFile* log = MemoryTypeDebugLogFile::getInstance();
  const char* name = IsA();
  // The extra blanks in these formats are part of the text that the instance test compares, so
  // keep them.
  log->writeMsg("%s : identifier ->  %s / address -> %p", name, get_identifier().CastToCharPtr(),
                static_cast<void*>(this));
  log->writeMsg("%s : _key ->  %d", name, _key);
  log->writeMsg("%s : _object ->   %p", name, static_cast<const void*>(&_object));
  return 0;
}
