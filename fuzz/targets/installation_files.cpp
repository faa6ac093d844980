// The files of the installation's env folder, as the add-in session and the
// start-up of a command read them: the variable file "klix_var_env.xml", the
// client list "client_env", the host description "catia_env" and the forbidden
// characters "characters_list".
//
// Input: one byte choosing the file, then its bytes.
#include "CATListOfCATUnicodeString.h"
#include "FuzzCoreWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::coreServices();
  rq3fuzz::Input in(data, size);
  const int which = in.pick(4);
  const std::string bytes = in.rest();
  rq3test::Installation& install = rq3fuzz::installation();
  const char* const names[] = {"klix_var_env.xml", "client_env", "catia_env", "characters_list"};
  const std::string file = install.envDir() + "/" + names[which];
  const std::string before = rq3test::readFile(file);
  rq3fuzz::writeFile(file, bytes);

  if (which == 0 || which == 1) {
    // As at host start: the whole configuration read again.
    RQ3CAAEnvConfig::removeInstance();
    RQ3CAAEnvConfig* config = RQ3CAAEnvConfig::getInstance();
    config->init();
    config->QVHostedClientDefined();
    CATListValCATUnicodeString keys;
    config->getAllVarEnvConfigs(keys);
    if (!config->isValidVarEnv()) {
      // After a failed read only the second folder's name may be left.
      for (int i = 1; i <= keys.Size(); ++i)
        RQ3_FUZZ_CHECK(keys[i] == "Klix_env_dir", keys[i].CastToCharPtr());
    }
    if (which == 0) {
      rq3fuzz::freshConfiguration();
      ENVManagerTestPeer::readVariables();
    }
  } else if (which == 2) {
    CATUnicodeString items[4];
    ENVManagerTestPeer::readCatiaEnv(items);
  } else {
    ENVManagerTestPeer::readForbiddenCharacters();
  }

  // The installation as it was, for the next input.
  rq3fuzz::writeFile(file, before);
  if (which <= 1) {
    RQ3CAAEnvConfig::removeInstance();
    RQ3CAAEnvConfig::getInstance()->init();
  }
  rq3fuzz::freshConfiguration();
  return 0;
}
