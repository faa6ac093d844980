// The companion's replies as the client reads them: URL-decoded.
#include "FuzzWorld.h"
#include "UTILString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::Input in(data, size);
  const std::string text = rq3fuzz::cString(in.rest());
  const CATUnicodeString decoded = UTILString::decode(text.c_str());
  const std::string bytes = decoded.CastToCharPtr();
  // Each escape gives one character and "+" a blank: never longer, never a "+" left.
  RQ3_FUZZ_CHECK(bytes.size() <= text.size(), text);
  RQ3_FUZZ_CHECK(bytes.find('+') == std::string::npos, text);
  if (text.find('%') == std::string::npos) {
    std::string blanks = text;
    for (char& c : blanks)
      if (c == '+') c = ' ';
    RQ3_FUZZ_CHECK(bytes == blanks, text);
  }
  return 0;
}
