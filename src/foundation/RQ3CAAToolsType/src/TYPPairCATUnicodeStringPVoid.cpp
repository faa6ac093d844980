#include "TYPPairCATUnicodeStringPVoid.h"

#include "MemoryTypeDebugLogFile.h"
#include "TYPErrorLog.h"
#include "TYPPVoid.h"

CATImplementClass(TYPPairCATUnicodeStringPVoid, Implementation, CATBaseUnknown, CATnull);

const CATUnicodeString TYPPairCATUnicodeStringPVoid::_CteCLASS_NAME("TYPPairCATUnicodeStringPVoid::");

TYPPairCATUnicodeStringPVoid::TYPPairCATUnicodeStringPVoid(const CATUnicodeString& key, TYPPVoid* object)
    : _key(key), _object(object) {}

TYPPairCATUnicodeStringPVoid::~TYPPairCATUnicodeStringPVoid() {
  _key = CATUnicodeString();
  delete _object;
  _object = nullptr;
}

void* TYPPairCATUnicodeStringPVoid::get_object() const {
  if (!_object) {
    TYPWriteError(_CteCLASS_NAME, "get_object", "Error - Pair is null");
    return nullptr;
  }
  return _object->get_object();
}

CATUnicodeString TYPPairCATUnicodeStringPVoid::getObjectClassName() const {
  if (!_object) {
    TYPWriteError(_CteCLASS_NAME, "getObjectClassName", "Error - Pair is null");
    return CATUnicodeString();
  }
  return _object->get_class_name();
}

HRESULT TYPPairCATUnicodeStringPVoid::printDebugInfo() {
  MemoryTypeDebugLogFile* log = MemoryTypeDebugLogFile::getInstance();
  const char* name = IsA();
  log->writeMsg("%s : identifier -> %s / address -> %p", name, get_identifier().CastToCharPtr(),
                static_cast<void*>(this));
  log->writeMsg("%s : _key -> %s", name, _key.CastToCharPtr());
  log->writeMsg("%s : _object -> %p", name, static_cast<void*>(_object));
  return 0;
}
