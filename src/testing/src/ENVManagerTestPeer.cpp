/*
 * Gives tests a way into the configuration manager by forwarding to its own methods and private
 * members. Values are written and read through the manager's public-style accessors, while
 * hasFlag, hasKey and the write-access helpers look at its static maps directly and do not ask for
 * an instance. The start-up steps are plain pass-throughs, so a test sees the same result code the
 * manager returns.
 */
#include "ENVManagerTestPeer.h"

#include "ENVManager.h"
#include "RQ3CAAConstants.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"

namespace {

ENVManager* manager() { return ENVManager::getInstance(); }

}  // namespace

HRESULT ENVManagerTestPeer::text(const Text& key, const Text& value) {
  return manager()->setEnvironmentValue(key.value, value.value);
}

HRESULT ENVManagerTestPeer::flag(const Text& key, bool value) {
  // The overload is chosen by the argument's type, so this cast decides which kind of entry is
  // stored.
  return manager()->setEnvironmentValue(key.value, static_cast<unsigned char>(value));
}

HRESULT ENVManagerTestPeer::list(const Text& key, const std::vector<std::string>& values) {
  TYPVectorCATUnicodeString texts;
  for (const std::string& v : values) texts.push_back(CATUnicodeString(v.c_str()));
  return manager()->setEnvironmentValue(key.value, texts);
}

std::string ENVManagerTestPeer::get(const Text& key) {
  return manager()->getEnvironmentValue(key.value).CastToCharPtr();
}

bool ENVManagerTestPeer::flagValue(const Text& key) { return manager()->getEnvironmentFlag(key.value) != 0; }

std::vector<std::string> ENVManagerTestPeer::listValue(const Text& key) {
  TYPVectorCATUnicodeString list;
  manager()->getEnvironmentValueVectString(key.value, list);
  std::vector<std::string> out;
  for (int i = 0; i < list.size(); ++i) out.push_back(list[i].CastToCharPtr());
  return out;
}

bool ENVManagerTestPeer::hasFlag(const Text& key) {
  // The null check lets a test ask before the map exists and get false; the type name is part of
  // the lookup.
  return ENVManager::_p_internal_map && ENVManager::_p_internal_map->find(key.value, "CATBoolean") != nullptr;
}

bool ENVManagerTestPeer::hasKey(const Text& key) {
  TYPMapCATUnicodeStringPVoid* map = ENVManager::_p_internal_map;
  // The key is tried under each type name in turn, so an entry held under a fourth type name would
  // answer false.
  return map && (map->find(key.value, "CATUnicodeString") || map->find(key.value, "CATBoolean") ||
                 map->find(key.value, "TYPVectorCATUnicodeString"));
}

void ENVManagerTestPeer::partNumbersTypedIn(bool manual) {
  manager()->_catia_pn_manual_input = manual ? 1 : 0;
}

void ENVManagerTestPeer::bindExternalFileTypes() { manager()->setVarEnvNameForExternalFilePrefs(); }

void ENVManagerTestPeer::setCATIAIsUsingDLName() { manager()->setCATIAIsUsingDLName(); }

HRESULT ENVManagerTestPeer::setCacheDirectories() { return manager()->setCacheDirectories(); }

HRESULT ENVManagerTestPeer::readCatiaEnv(CATUnicodeString items[4]) {
  return manager()->readKLIXCatiaEnvFile(items);
}

HRESULT ENVManagerTestPeer::readForbiddenCharacters() { return manager()->initializeForbiddenCharacters(); }

HRESULT ENVManagerTestPeer::readVariables() { return manager()->initKlixVarEnv(); }

HRESULT ENVManagerTestPeer::readPreferences(const CATUnicodeString& path) {
  return manager()->readPropertiesFileXml(path, _CteXML_KLIX_PREFERENCES_BEGIN, _CteXML_KLIX_PREFERENCES_END);
}

void ENVManagerTestPeer::forgetWriteAccess() {
  // A reference to the static pointer, so that the null assigned at the end reaches the manager's
  // member and hasWriteAccessVerdicts answers false.
  TYPMapCATUnicodeStringPVoid*& map = ENVManager::_p_write_access_map;
  if (!map) return;
  // The map hands its objects back untyped, so they are deleted here as CATUnicodeString, before
  // clear() drops the pointers this loop needs.
  for (auto it = map->beginIterator(); !it.end(); it.next())
    delete static_cast<CATUnicodeString*>(it.getObject());
  map->clear();
  map->Release();
  map = nullptr;
}

bool ENVManagerTestPeer::hasWriteAccessVerdicts() { return ENVManager::_p_write_access_map != nullptr; }
