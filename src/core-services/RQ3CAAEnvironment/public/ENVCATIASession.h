// The process-wide store in which the scripting interface keeps automation
// objects between two script calls, under an identifier and a name. The store
// holds a reference on every object it keeps: recovering an object hands that
// reference to the caller (who releases it), replacing or dropping one
// releases it.
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATIABase;
class TYPMapCATUnicodeStringPVoid;

class ENVCATIASession : public CATBaseUnknown {
  CATDeclareClass;

 public:
  // The instance with an empty store, made when none exists.
  static ENVCATIASession* createInstance();
  // The instance; without one, a line on the standard output and a new
  // instance with an empty store.
  static ENVCATIASession* getInstance();
  // Releases the stored objects, deletes the store and the instance; 0.
  static HRESULT destroyInstance();

  // Stores the object under the identifier and the name, replacing (and
  // releasing) what was stored there; E_FAIL without a store or for a null object.
  HRESULT backupCATScriptObject(long id, const CATUnicodeString& name, const CATIABase* object);
  // The stored object (counted for the caller) taken out of the store, or null;
  // E_FAIL without a store.
  HRESULT recoverCATScriptObject(long id, const CATUnicodeString& name, CATIABase*& object);

  ~ENVCATIASession() override;

 private:
  friend class ENVCATIASessionLifeCycleManager;
  explicit ENVCATIASession(bool withStore);
  ENVCATIASession(const ENVCATIASession&) = delete;
  ENVCATIASession& operator=(const ENVCATIASession&) = delete;

  static CATUnicodeString key(long id, const CATUnicodeString& name);
  void releaseStoredObjects();

  static ENVCATIASession* _p_instance;
  TYPMapCATUnicodeStringPVoid* _p_stored_objects;
};
