/*
 * Registers the root object's two extensions and holds the process's reference to the root object.
 * Registration has to run before the manager instantiates the late type; get then lends the
 * pointer that set stored.
 */
#include "QVRootObject.h"

#include "CATDictionary.h"
#include "QVCreateRootObjInstance.h"
#include "QVDebugLogFile.h"
#include "QVRootObjectHandle.h"
#include "QVUIActivateRootObj.h"

CATImplementClass(QVRootObject, Implementation, CATBaseUnknown, CATNull);

QVRootObject::QVRootObject() { QVDebugLogFile::getInstance()->writeMsg("%s", "QVRootObject::QVRootObject"); }

QVRootObject::~QVRootObject() {
  QVDebugLogFile::getInstance()->writeMsg("%s", "QVRootObject::~QVRootObject");
}

void RQ3CAAQuillViewRegistration() {
  CATDictionaryAdd("QVRootObject", "CATICreateInstance", "QVCreateRootObjInstance",
                   &CreateTIECATICreateInstanceQVCreateRootObjInstance);
  CATDictionaryAdd("QVRootObject", "CATIUIActivate", "QVUIActivateRootObj",
                   &CreateTIECATIUIActivateQVUIActivateRootObj);
}

namespace qvroot {

namespace {
CATBaseUnknown* holder = nullptr;
}  // namespace

CATBaseUnknown* get() { return holder; }

void set(CATBaseUnknown* object) {
  // The new pointer is in place before the old object is released, so code run by that release
  // does not get the old one from get().
  CATBaseUnknown* old = holder;
  holder = object;
  if (old) old->Release();
}

void release() { set(nullptr); }

}  // namespace qvroot
