/*
 * Works on address text alone, without touching the network or the disk. originOf reduces an
 * address to a form that can be compared as a plain string, and gives an empty one for whatever it
 * can't read as scheme and host. localPagePath cuts out the relative part, checks it segment by
 * segment, and only then joins it to the folder.
 */
#include "EdgeViewPaths.h"

#include <cctype>
#include <cstdlib>

namespace edgeview {

namespace {

const char kLocalSegment[] = "/QVHostedKlix/";
// Twelve letters and two slashes; must change together with the segment.
const int kLocalSegmentLength = 14;

std::string lower(std::string text) {
  // The cast is needed because tolower is undefined for negative char values, such as UTF-8 bytes
  // above 0x7F.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool allDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string defaultPort(const std::string& scheme) {
  if (scheme == "http" || scheme == "ws") return "80";
  if (scheme == "https" || scheme == "wss") return "443";
  return std::string();
}

// What a host may be: a bracketed IPv6 address, or a name without a port
// separator, brackets, blanks or control characters. Anything else is no
// host, so that no origin is made of it.
bool validHost(const std::string& host) {
  // Reads the first character, so the caller must rule out an empty host before.
  if (host[0] == '[') {
    for (size_t i = 1; i + 1 < host.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(host[i])) && host[i] != ':' && host[i] != '.')
        return false;
    return host.size() > 2 && host.back() == ']';
  }
  for (char c : host) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == ':' || c == '[' || c == ']') return false;
  }
  return true;
}

// A segment the file system could take for a parent or the folder itself.
bool dotsOnly(const std::u16string& segment) {
  // An empty segment passes, so "a//b" and a closing "/" are allowed.
  if (segment.empty()) return false;
  for (char16_t c : segment)
    if (c != u'.' && c != u' ') return false;
  return true;
}

}  // namespace

std::string originOf(const std::string& address) {
  const size_t mark = address.find("://");
  if (mark == std::string::npos || mark == 0) return std::string();
  const std::string scheme = lower(address.substr(0, mark));
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return std::string();
  for (char c : scheme)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return std::string();
  const size_t begin = mark + 3;
  // A backslash ends the host too, as browsers read it like "/" in web addresses.
  size_t end = address.find_first_of("/\\?#", begin);
  if (end == std::string::npos) end = address.size();
  std::string authority = address.substr(begin, end - begin);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority = authority.substr(at + 1);

  std::string host, port;
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    if (close == std::string::npos) return std::string();
    host = authority.substr(0, close + 1);
    const std::string rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') return std::string();
      port = rest.substr(1);
    }
  } else {
    const size_t colon = authority.rfind(':');
    host = authority.substr(0, colon);
    if (colon != std::string::npos) port = authority.substr(colon + 1);
  }
  host = lower(host);
  if (host.empty() || !validHost(host)) return std::string();
  if (!port.empty()) {
    // At most five digits, which keeps atoi in range.
    if (!allDigits(port) || port.size() > 5) return std::string();
    port = std::to_string(std::atoi(port.c_str()));
    if (port == defaultPort(scheme)) port.clear();
  }
  return scheme + "://" + host + (port.empty() ? std::string() : ":" + port);
}

LocalPage localPagePath(const CATUnicodeString& address, const CATUnicodeString& folder,
                        CATUnicodeString& path) {
  // Cleared first, so the path is empty unless File is returned.
  path = CATUnicodeString();
  const int found = address.SearchSubString(kLocalSegment);
  if (found < 0) return LocalPage::None;
  const int begin = found + kLocalSegmentLength;
  int end = address.SearchSubString("?", begin);
  if (end < 0) end = address.GetLengthInChar();
  std::u16string relative = address.SubString(begin, end - begin).GetText16();

  if (!relative.empty() && (relative[0] == u'/' || relative[0] == u'\\')) return LocalPage::Refused;
  // Nothing is decoded here, so an encoded ".." would get past the segment check; any "%" is
  // refused instead.
  if (relative.find_first_of(u"%:") != std::u16string::npos) return LocalPage::Refused;
  size_t start = 0;
  // In "a/../b" the second round takes positions 2 to 4, finds ".." and refuses.
  while (start <= relative.size()) {
    size_t stop = relative.find_first_of(u"/\\", start);
    if (stop == std::u16string::npos) stop = relative.size();
    if (dotsOnly(relative.substr(start, stop - start))) return LocalPage::Refused;
    start = stop + 1;
  }

  for (char16_t& c : relative)
    if (c == u'/') c = u'\\';
  std::u16string file = folder.GetText16() + relative;
  // An empty text gives the folder's own "index.html", and "help/" gives "help\index.html".
  if (!file.empty() && file.back() == u'\\') file += u"index.html";
  path.SetText16(file);
  return LocalPage::File;
}

}  // namespace edgeview
