// The Show Information settings "user_settings" that the companion writes in
// the temporary directory (lines "name=value").
#include "FuzzWorld.h"
#include "IWSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::Input in(data, size);
  const std::string file = rq3fuzz::path("temp/user_settings");
  rq3fuzz::writeFile(file, in.rest());
  IWSettings* settings = IWSettings::createInstance();
  // Forgotten first, so that the file is read although its time may not have changed.
  settings->closeShowInformation();
  const HRESULT rc = settings->readSettingsFile(file.c_str());
  RQ3_FUZZ_CHECK(rc == S_OK, std::to_string(rc));
  RQ3_FUZZ_CHECK(settings->isActivated(), "applied");
  settings->closeShowInformation();
  RQ3_FUZZ_CHECK(!settings->isActivated(), "switched off");
  return 0;
}
