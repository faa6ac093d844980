// Document identifiers of stored documents (CATOmbDocIdFinder).
#include "CATDocEnvManager.h"
#include "CATIDocId.h"
#include "CATOmbDocIdFinder.h"
#include "ModelImpl.h"

// Identifier of a stored document. It answers from the three strings it was made with, so the
// document need not be loaded, and looks the environment up by the storage name at each call.
class CATModelDocId : public CATModelObject, public CATIDocId {
  CATDeclareClass;

 public:
  CATModelDocId(const CATUnicodeString& storage, const CATUnicodeString& name, const CATUnicodeString& type)
      : _storage(storage), _name(name), _type(type) {}
  HRESULT GetIdentifier(CATUnicodeString& storageName) override {
    storageName = _name;
    return S_OK;
  }
  HRESULT GetType(CATUnicodeString& type) override {
    type = _type;
    return S_OK;
  }
  HRESULT GetStorage(CATUnicodeString& storage) override {
    storage = _storage;
    return S_OK;
  }
  HRESULT GetDocEnvironment(CATIDocEnvironment*& environment) override {
    environment = CATDocEnvManager::GetEnvironment(_storage);
    return environment ? S_OK : E_FAIL;
  }

 private:
  CATUnicodeString _storage, _name, _type;
};

CATImplementClass(CATModelDocId, Implementation, CATBaseUnknown, CATNull);

HRESULT CATOmbDocIdFinder::RecoverDocId(const CATUnicodeString& storage, const CATUnicodeString& storageName,
                                        const CATUnicodeString& type, CATIDocId*& id) {
  id = nullptr;
  // Other storages than "File" are refused, and so are an empty type or name.
  if (storage != "File" || type.IsNull() || storageName.IsNull()) return E_FAIL;
  // The file must exist when the identifier is made; the identifier does not check again later.
  // The caller owns the new object, and id is null after a failure.
  if (!catmodel::impl::fileExists(catmodel::impl::physicalPath(storageName))) return E_FAIL;
  id = new CATModelDocId(storage, storageName, type);
  return S_OK;
}
