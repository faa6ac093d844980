#include "ENVCATIASession.h"

#include <cstdio>

#include "CATIABase.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "WinError.h"

CATImplementClass(ENVCATIASession, Implementation, CATBaseUnknown, CATnull)

    ENVCATIASession* ENVCATIASession::_p_instance = nullptr;

namespace {

const char* const kStoredClass = "CATIABase";

}  // namespace

// Makes the store when the library is loaded and removes it when the library
// is unloaded.
class ENVCATIASessionLifeCycleManager : public CATBaseUnknown {
  CATDeclareClass;

 public:
  ENVCATIASessionLifeCycleManager() { ENVCATIASession::createInstance(); }
  ~ENVCATIASessionLifeCycleManager() override { ENVCATIASession::destroyInstance(); }
};

CATImplementClass(ENVCATIASessionLifeCycleManager, Implementation, CATBaseUnknown, CATnull)

    namespace {
  // Lives as long as the library: in the same unit as the store, so it is linked
  // whenever the store is.
  ENVCATIASessionLifeCycleManager theLifeCycleManager;

}  // namespace

ENVCATIASession::ENVCATIASession(bool withStore)
    : _p_stored_objects(withStore ? new TYPMapCATUnicodeStringPVoid("MAP_ENV_SESSION_STORED_OBJECTS")
                                  : nullptr) {}

ENVCATIASession::~ENVCATIASession() {
  releaseStoredObjects();
  if (_p_instance == this) _p_instance = nullptr;
}

ENVCATIASession* ENVCATIASession::createInstance() {
  if (!_p_instance) _p_instance = new ENVCATIASession(true);
  return _p_instance;
}

// The instance always exists while the library is loaded; one made here gets
// a store too, so that the scripts' objects are still kept.
ENVCATIASession* ENVCATIASession::getInstance() {
  if (!_p_instance) {
    printf("Error : ENVCATIASession was not created\n");
    _p_instance = new ENVCATIASession(true);
  }
  return _p_instance;
}

HRESULT ENVCATIASession::destroyInstance() {
  if (_p_instance) {
    ENVCATIASession* instance = _p_instance;
    _p_instance = nullptr;
    instance->Release();
  }
  return S_OK;
}

void ENVCATIASession::releaseStoredObjects() {
  if (!_p_stored_objects) return;
  for (auto it = _p_stored_objects->beginIterator(); !it.end(); it.next())
    if (auto* object = static_cast<CATIABase*>(it.getObject())) object->Release();
  _p_stored_objects->clear();
  _p_stored_objects->Release();
  _p_stored_objects = nullptr;
}

// The identifier in decimal, a separator that no decimal number holds, then
// the name: (1, "2A") and (12, "A") are two keys.
CATUnicodeString ENVCATIASession::key(long id, const CATUnicodeString& name) {
  CATUnicodeString text;
  text.BuildFromNum(id);
  return text + ":" + name;
}

HRESULT ENVCATIASession::backupCATScriptObject(long id, const CATUnicodeString& name,
                                               const CATIABase* object) {
  if (!_p_stored_objects || !object) return E_FAIL;
  const CATUnicodeString k = key(id, name);
  if (auto* previous = static_cast<CATIABase*>(_p_stored_objects->find(k, kStoredClass))) {
    _p_stored_objects->erase(k);
    previous->Release();
  }
  auto* stored = const_cast<CATIABase*>(object);
  stored->AddRef();
  if (!_p_stored_objects->insert(k, stored, kStoredClass)) {
    stored->Release();
    return E_FAIL;
  }
  return S_OK;
}

HRESULT ENVCATIASession::recoverCATScriptObject(long id, const CATUnicodeString& name, CATIABase*& object) {
  object = nullptr;
  if (!_p_stored_objects) return E_FAIL;
  const CATUnicodeString k = key(id, name);
  if (auto* stored = static_cast<CATIABase*>(_p_stored_objects->find(k, kStoredClass))) {
    _p_stored_objects->erase(k);
    object = stored;  // the store's reference goes to the caller
  }
  return S_OK;
}
