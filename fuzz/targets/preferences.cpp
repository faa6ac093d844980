// The companion's preference file "klix_preferences.xml", read into the
// configuration at the start of a command; then a few getters read it back.
#include "FuzzCoreWorld.h"
#include "TYPVectorCATUnicodeString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::coreServices();
  rq3fuzz::Input in(data, size);
  const std::string file = rq3fuzz::tempFile("klix_preferences.xml");
  rq3fuzz::writeFile(file, in.rest());
  ENVManager* env = ENVManager::getInstance();
  ENVManagerTestPeer::readPreferences((env->getTempDirectory() + "klix_preferences.xml").CastToCharPtr());
  env->getCatiaJournalPref();
  env->getTempDirectory();
  env->isManagePublicationsOnSave();
  TYPVectorCATUnicodeString list;
  env->getOccmappCorproperties(list);
  env->getReadOnlyPropertiesOnCreate(list);
  // The next input starts from the defaults again.
  rq3fuzz::freshConfiguration();
  rq3fuzz::forgetHostRecords();
  return 0;
}
