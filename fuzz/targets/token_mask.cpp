// The masking of tokens in the socket and web-client logs, over the page
// messages and replies it is given. The masked text has the text's length and
// differs only by "*"; its time grows with the length only (libFuzzer's
// time-out catches a slow input). Without a backslash (nothing escaped, so
// nothing ambiguous) masking again changes nothing, and a plain token member
// ("token":"<letters and digits>") never shows more than its first four
// characters, whatever stands around it.
#include <cctype>
#include <utility>
#include <vector>

#include "FuzzWorld.h"
#include "SOCKDebugLogFile.h"

namespace {

// Each value of "token":"<value>" in the text: [begin, end) of the value.
std::vector<std::pair<size_t, size_t>> plainTokenValues(const std::string& text) {
  std::vector<std::pair<size_t, size_t>> values;
  const std::string head = "\"token\":\"";
  for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
    const size_t begin = at + head.size();
    size_t end = begin;
    while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
    if (end < text.size() && text[end] == '"' && end - begin >= 8) values.emplace_back(begin, end);
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::Input in(data, size);
  const std::string text = in.rest();
  const std::string masked = SOCKDebugLogFile::maskTokens(text);
  RQ3_FUZZ_CHECK(masked.size() == text.size(), text);
  for (size_t i = 0; i < text.size(); ++i) RQ3_FUZZ_CHECK(masked[i] == text[i] || masked[i] == '*', text);
  if (text.find('\\') == std::string::npos) {
    RQ3_FUZZ_CHECK(SOCKDebugLogFile::maskTokens(masked) == masked, text + "\n" + masked);
    for (const auto& [begin, end] : plainTokenValues(text))
      for (size_t i = begin + 4; i < end; ++i) RQ3_FUZZ_CHECK(masked[i] == '*', text + "\n" + masked);
  }
  const std::string value = SOCKDebugLogFile::maskValue(text);
  RQ3_FUZZ_CHECK(value.size() == text.size(), text);
  return 0;
}
