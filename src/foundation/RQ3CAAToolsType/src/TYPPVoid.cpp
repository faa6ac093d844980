/*
 * Keeps an untyped object pointer beside a class-name text and supplies the shared marker text for
 * released objects.
 */
#include "TYPPVoid.h"

#include "MemoryTypeDebugLogFile.h"

CATImplementClass(TYPPVoid, Implementation, CATBaseUnknown, CATnull);

const CATUnicodeString& TYPReleasedText() {
  // Never destroyed: maps that are statics may be released after it would be.
  static const CATUnicodeString* text = new CATUnicodeString("OBJECT_RELEASED");
  return *text;
}

TYPPVoid::TYPPVoid(const CATUnicodeString& className, void* object)
    : _class_name(className), _object(object) {}

// Marks the holder as released and forgets the pointer; the object it pointed to is not deleted.
TYPPVoid::~TYPPVoid() {
  _class_name = TYPReleasedText();
  _object = nullptr;
}

HRESULT TYPPVoid::printDebugInfo() {
  MemoryTypeDebugLogFile* log = MemoryTypeDebugLogFile::getInstance();
  const char* name = IsA();
  log->writeMsg("%s : identifier -> %s / address -> %p", name, get_identifier().CastToCharPtr(),
                static_cast<void*>(this));
  log->writeMsg("%s : _class_name -> %s", name, _class_name.CastToCharPtr());
  // Prints the stored pointer's value without following it, so the object need not exist any more.
  log->writeMsg("%s : _object -> %p", name, _object);
  return 0;
}
