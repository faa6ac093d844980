// The error catalogue "error_codes_catia.csv" of the installation (lines
// "code;severity;message;"), read when the error handler is made; then a few
// records written and the catalogue printed.
#include "EMHMapElement.h"
#include "FuzzCoreWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::coreServices();
  rq3fuzz::Input in(data, size);
  const int code = 3000 + in.pick(250) * 40;
  rq3test::Installation& install = rq3fuzz::installation();
  const std::string file = install.path("messages/syslog/error_codes_catia.csv");
  const std::string before = rq3test::readFile(file);
  rq3fuzz::writeFile(file, in.rest());

  EMHManager::removeInstance();
  EMHManager* handler = EMHManager::getInstance();
  rq3fuzz::dropJournal();
  RQ3_FUZZ_CHECK(handler != nullptr, "no error handler");
  CATUnicodeString text;
  handler->getElement(code, text);
  handler->getElement(9003, text);
  handler->writeMsg("fuzz::errors", 9003, "argument");
  CATUnicodeString arguments[] = {"one", "two", "three"};
  handler->writeMsg("fuzz::errors", code, arguments, 3);
  CATUnicodeString all;
  handler->print(&all);

  rq3fuzz::writeFile(file, before);
  EMHManager::removeInstance();
  EMHManager::getInstance();
  rq3fuzz::dropJournal();
  return 0;
}
