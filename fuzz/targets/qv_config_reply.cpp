// The companion's reply with the web client's configuration ("qv_url=...
// __param__token_prefix=...__param__tokens=t1 t2"), as the web-client manager
// parses it, after the client's URL decoding.
#include "FuzzWorld.h"
#include "QVManager.h"
#include "UTILString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QVManager* manager = QVManager::createInstance();
  rq3fuzz::Input in(data, size);
  const bool decoded = in.pick(2) == 1;
  const std::string bytes = rq3fuzz::cString(in.rest());
  const CATUnicodeString reply =
      decoded ? UTILString::decode(bytes.c_str()) : CATUnicodeString(bytes.c_str());
  RQ3_FUZZ_CHECK(manager != nullptr, "no manager");
  RQ3_FUZZ_CHECK(manager->setConfigurations(reply) == 0, bytes);
  // The next input starts without a configuration.
  manager->setConfigurations(
      "qv_url=__param__toolbar_url=__param__token_prefix=__param__active_token=__param__tokens=");
  return 0;
}
