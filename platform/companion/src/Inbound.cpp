// The companion's side of the inbound field: reading the handler file and
// setting the field's text through the window layer.
#include "Inbound.h"

#include <algorithm>
#include <cstdlib>

#include "CompanionStandIn.h"
#include "WinCodePage.h"
#include "WinUser.h"

namespace companion {

const char* const kInboundFieldRecorded = "@inbound-field";

std::string handlerFilePath(const std::string& userProfile, const std::string& installation) {
  std::string name = installation;
  std::replace(name.begin(), name.end(), ':', '-');
  std::replace(name.begin(), name.end(), '\\', '_');
  std::replace(name.begin(), name.end(), '/', '_');
  return userProfile + "/.Klix/" + name + "/catia_handlers.txt";
}

namespace detail {

std::vector<std::string> handlerLines(const std::string& path) {
  std::vector<std::string> lines;
  if (path.empty()) return lines;
  std::string all;
  readWholeFile(path, all);
  size_t start = 0;
  while (true) {
    const size_t end = all.find('\n', start);
    if (end == std::string::npos) break;  // a line still being written
    std::string line = all.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

uintptr_t fieldOf(const std::string& line) {
  const std::string key = " pit=";
  const size_t at = line.find(key);
  if (at == std::string::npos) return 0;
  const std::string digits = line.substr(at + key.size());
  char* end = nullptr;
  const long long value = std::strtoll(digits.c_str(), &end, 10);
  if (end == digits.c_str()) return 0;
  // "%ld" of the handle's low 32 bits.
  return static_cast<uintptr_t>(static_cast<uint32_t>(value));
}

bool setFieldText(uintptr_t field, const std::string& text) {
  if (!field) return false;
  return SetWindowTextW(reinterpret_cast<HWND>(field), win::utf8ToUtf16(text).c_str()) != FALSE;
}

}  // namespace detail
}  // namespace companion
