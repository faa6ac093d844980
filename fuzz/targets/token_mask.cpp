// The masking of tokens in the socket and web-client logs, over the page
// messages and replies it is given: the masked text has the text's length,
// masking it again changes nothing, and its time grows with the length only
// (libFuzzer's time-out catches a slow input).
#include "FuzzWorld.h"
#include "SOCKDebugLogFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::Input in(data, size);
  const std::string text = in.rest();
  const std::string masked = SOCKDebugLogFile::maskTokens(text);
  RQ3_FUZZ_CHECK(masked.size() == text.size(), text);
  for (size_t i = 0; i < text.size(); ++i)
    RQ3_FUZZ_CHECK(masked[i] == text[i] || masked[i] == '*', text);
  RQ3_FUZZ_CHECK(SOCKDebugLogFile::maskTokens(masked) == masked, text);
  const std::string value = SOCKDebugLogFile::maskValue(text);
  RQ3_FUZZ_CHECK(value.size() == text.size(), text);
  return 0;
}
