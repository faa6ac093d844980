// References to environment variables in configured values: "%NAME%" in paths
// (interpretVarEnv) and "${NAME}" in texts (replaceEnvironmentVarInString).
// A few variables are set, some of them referring to others or to themselves,
// so that an expansion that would not end is met too.
//
// Input: one byte choosing the form, then the text.
#include <stdlib.h>

#include "CATListOfCATUnicodeString.h"
#include "FuzzWorld.h"
#include "UTILEnvironment.h"
#include "UTILString.h"

namespace {

void setVariables() {
  static bool done = false;
  if (done) return;
  done = true;
  ::setenv("RQ3F_A", "a", 1);
  ::setenv("RQ3F_DIR", "C:\\\\work\\\\", 1);
  ::setenv("RQ3F_NEST", "%RQ3F_A%\\%RQ3F_DIR%", 1);
  ::setenv("RQ3F_SELF", "x%RQ3F_SELF%y", 1);
  ::setenv("RQ3F_PING", "%RQ3F_PONG%", 1);
  ::setenv("RQ3F_PONG", "%RQ3F_PING%", 1);
  ::setenv("RQ3F_CURLY", "${RQ3F_CURLY}", 1);
  ::setenv("RQ3F_GROW", "${RQ3F_GROW}${RQ3F_GROW}", 1);
  ::setenv("RQ3F_EMPTY", "", 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setVariables();
  rq3fuzz::Input in(data, size);
  const int form = in.pick(2);
  const std::string given = rq3fuzz::cString(in.rest());
  CATUnicodeString text(given.c_str());
  if (form == 0) {
    CATUnicodeString unresolved;
    const HRESULT rc = UTILEnvironment::interpretVarEnv(text, unresolved);
    RQ3_FUZZ_CHECK(rc == S_OK || rc == E_FAIL || rc == E_INVALIDARG, given);
    if (rc == E_INVALIDARG) RQ3_FUZZ_CHECK(text.IsNull(), given);
  } else {
    CATListValCATUnicodeString open, close;
    open.Append("$");
    open.Append("{");
    close.Append("}");
    const int rc = UTILString::replaceEnvironmentVarInString(&text, open, close);
    RQ3_FUZZ_CHECK(rc == 0 || rc == 201 || rc == 203, given);
    if (rc == 203) RQ3_FUZZ_CHECK(text == CATUnicodeString(given.c_str()), given);
  }
  return 0;
}
