// The message catalogues of the message dialogs (".CATNls" files: Key = "Text";),
// read at every message: the texts with their placeholders filled, the
// language code, a command's title.
//
// Input: one byte choosing the catalogue, one choosing a message number, then
// the file.
#include "CATMsgCatalog.h"
#include "FuzzCoreWorld.h"
#include "RQ3CAAIHMMessageDialog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::coreServices();
  rq3fuzz::Input in(data, size);
  const char* const catalogues[] = {"RQ3CAAIHMMessageDialog", "RQ3CAAIHMNoLocalization",
                                    "RQ3CAAIHMMessageStatus"};
  const char* const catalogue = catalogues[in.pick(3)];
  const int id = 11100 + in.pick(200);
  const std::string bytes = in.rest();
  rq3test::Installation& install = rq3fuzz::installation();
  const std::string file = install.catalogDir() + "/" + catalogue + ".CATNls";
  const std::string before = rq3test::readFile(file);
  rq3fuzz::writeFile(file, bytes);

  CATUnicodeString arguments[] = {"one", "/p2", "%1", "three"};
  RQ3CAAIHMMessageDialog::getMessage(id, arguments, 4);
  RQ3CAAIHMMessageDialog::getMessage(id, arguments, 0);
  CATUnicodeString language;
  RQ3CAAIHMMessageDialog::getCurrentLocalization(language);
  CATUnicodeString title;
  RQ3CAAIHMMessageDialog::getTitle(title, 9);
  // The first key of the file, asked for by name with the host's parameters.
  std::string key = bytes.substr(0, bytes.find_first_of(" =\r\n"));
  key = rq3fuzz::cString(key);
  if (!key.empty()) CATMsgCatalog::BuildMessage(catalogue, key.c_str(), arguments, 4, "default /p1");

  rq3fuzz::writeFile(file, before);
  return 0;
}
