// The companion's result file "results" of the temporary directory: its
// status line, the client line after ":ok", the data lines.
#include "EnumResultStatus.h"
#include "FuzzCoreWorld.h"
#include "RQ3CAAToolsCommon.h"
#include "TYPVectorCATUnicodeString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::coreServices();
  rq3fuzz::Input in(data, size);
  rq3fuzz::writeFile(rq3fuzz::tempFile("results"), in.rest());
  RQ3CAAToolsCommon tools;
  const EnumResultStatus status = tools.getResultStatus();
  EnumResultStatus again = RESULT_STATUS_OK;
  TYPVectorCATUnicodeString lines;
  const HRESULT rc = tools.getResultInfo(again, lines);
  RQ3_FUZZ_CHECK(SUCCEEDED(rc), "the file is there");
  RQ3_FUZZ_CHECK(status == again, "both readers see the same first line");
  RQ3_FUZZ_CHECK(
      status == RESULT_STATUS_OK || status == RESULT_STATUS_CANCELLED || status == RESULT_STATUS_ERROR,
      std::to_string(status));
  for (int i = 0; i < lines.size(); ++i) RQ3_FUZZ_CHECK(lines[i].SearchSubString("\n") < 0, "one line each");
  unsigned char ok = 0, hosted = 0;
  tools.readResultFileAndGetClient(ok, hosted);
  // ":ok" counts whatever its letter case; the hosted client only after it.
  if (status == RESULT_STATUS_OK) RQ3_FUZZ_CHECK(ok == 1, "ok");
  if (!ok) RQ3_FUZZ_CHECK(hosted == 0, "hosted without ok");
  return 0;
}
