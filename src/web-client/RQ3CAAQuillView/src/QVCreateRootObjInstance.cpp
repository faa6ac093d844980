/*
 * Makes root objects for the host: the creation function hands out the factory and the factory
 * hands out QVRootObject instances. Both report a failed allocation through their result, since
 * neither new throws.
 */
#include "QVCreateRootObjInstance.h"

#include <new>

#include "QVDebugLogFile.h"
#include "QVRootObject.h"

CATImplementClass(QVCreateRootObjInstance, CodeExtension, CATBaseUnknown, QVRootObject);

namespace {

void trace(const char* operation) { QVDebugLogFile::getInstance()->writeMsg("%s", operation); }

}  // namespace

QVCreateRootObjInstance::QVCreateRootObjInstance() {
  trace("QVCreateRootObjInstance::QVCreateRootObjInstance");
}

QVCreateRootObjInstance::~QVCreateRootObjInstance() {
  trace("QVCreateRootObjInstance::~QVCreateRootObjInstance");
}

HRESULT QVCreateRootObjInstance::CreateInstance(void** object) {
  trace("QVCreateRootObjInstance::CreateInstance");
  // Without an output address nothing is made. Otherwise the output is nulled before the
  // allocation, so that E_OUTOFMEMORY leaves null behind.
  if (!object) return E_POINTER;
  *object = nullptr;
  QVRootObject* root = new (std::nothrow) QVRootObject;
  if (!root) return E_OUTOFMEMORY;
  *object = static_cast<CATBaseUnknown*>(root);
  return S_OK;
}

CATBaseUnknown* CreateTIECATICreateInstanceQVCreateRootObjInstance() {
  QVCreateRootObjInstance* factory = new (std::nothrow) QVCreateRootObjInstance;
  return factory ? static_cast<CATICreateInstance*>(factory) : nullptr;
}
