/*
 * Builds the escaped text one UTF-16 unit at a time, so a surrogate pair passes through as its two
 * unchanged units.
 */
#include "SOCKWire.h"

#include <cstdio>
#include <string>

namespace sockwire {

CATUnicodeString jsonEscape(const CATUnicodeString& text) {
  std::u16string out;
  for (char16_t c : text.GetText16()) {
    if (c == u'"' || c == u'\\') {
      out += u'\\';
      out += c;
    } else if (c < 0x20 || c == u'<') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      for (const char* p = escape; *p; ++p) out += static_cast<char16_t>(*p);
    } else {
      out += c;
    }
  }
  CATUnicodeString result;
  result.SetText16(out);
  return result;
}

}  // namespace sockwire
