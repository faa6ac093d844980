// The import spreadsheet's option file ("<menu>", one option a line,
// "</menu>", then the document blocks), named by the configuration.
//
// Input: one byte choosing the option asked for, then the file.
#include "FuzzCoreWorld.h"
#include "RQ3CAAToolsSpreadsheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::coreServices();
  rq3fuzz::Input in(data, size);
  const int index = in.pick(16) - 2;
  const std::string file = rq3fuzz::path("import_spreadsheet.txt");
  rq3fuzz::writeFile(file, in.rest());
  ENVManagerTestPeer::text("Klix_import_spreadsheet_path", file);
  CATUnicodeString value = "stale";
  const HRESULT rc = RQ3CAAToolsSpreadsheet::getOptionValueFromImportSprdSht(index, value);
  if (FAILED(rc)) RQ3_FUZZ_CHECK(value.IsNull(), "a failure leaves no value");
  if (index < 1) RQ3_FUZZ_CHECK(FAILED(rc), "options are numbered from 1");
  RQ3_FUZZ_CHECK(value.SearchSubString("\n") < 0, "a value holds one line");
  return 0;
}
