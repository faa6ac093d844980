#include "TYPPairIntPVoid.h"

#include "MemoryTypeDebugLogFile.h"
#include "TYPErrorLog.h"
#include "TYPPVoid.h"

CATImplementClass(TYPPairIntPVoid, Implementation, CATBaseUnknown, CATnull);

const CATUnicodeString TYPPairIntPVoid::_CteCLASS_NAME("TYPPairIntPVoid::");

TYPPairIntPVoid::TYPPairIntPVoid(int key, TYPPVoid* object) : _key(key), _object(object) {}

TYPPairIntPVoid::~TYPPairIntPVoid() {
  _key = 0;
  delete _object;
  _object = nullptr;
}

void* TYPPairIntPVoid::get_object() const {
  if (!_object) {
    TYPWriteError(_CteCLASS_NAME, "get_object", "Error - Pair is null");
    return nullptr;
  }
  return _object->get_object();
}

CATUnicodeString TYPPairIntPVoid::getObjectClassName() const {
  if (!_object) {
    TYPWriteError(_CteCLASS_NAME, "getObjectClassName", "Error - Pair is null");
    return CATUnicodeString();
  }
  return _object->get_class_name();
}

HRESULT TYPPairIntPVoid::printDebugInfo() {
  MemoryTypeDebugLogFile* log = MemoryTypeDebugLogFile::getInstance();
  const char* name = IsA();
  log->writeMsg("%s : identifier ->  %s / address -> %p", name, get_identifier().CastToCharPtr(),
                static_cast<void*>(this));
  log->writeMsg("%s : _key ->  %d", name, _key);
  log->writeMsg("%s : _object ->   %p", name, static_cast<void*>(_object));
  return 0;
}
