/*
 * Checks the two pure functions behind the page rules, without a window or a browser. originOf()
 * reduces an address to the origin used to compare pages, and localPagePath() maps an address to a
 * file in the served folder or refuses it. Both are driven by tables whose rows include addresses
 * written to be misread, so a new way of writing an address belongs here as a new row.
 */
#include <gtest/gtest.h>

#include <string>

#include "EdgeViewPaths.h"

namespace {

TEST(EdgeViewPathsTest, OriginIsSchemeHostAndPortWithoutDefaults) {
  const struct {
    const char* address;
    const char* origin;
  } cases[] = {
      {"https://qv.example/app?x=1", "https://qv.example"},
      {"HTTPS://QV.Example:443/app", "https://qv.example"},
      {"http://qv.example:80", "http://qv.example"},
      {"https://qv.example:8443/QVHostedKlix/", "https://qv.example:8443"},
      {"https://qv.example@evil.example/x", "https://evil.example"},
      {"https://evil.example\\@qv.example/x", "https://evil.example"},
      {"https://qv.example.evil.example/", "https://qv.example.evil.example"},
      {"http://[::1]:8080/a", "http://[::1]:8080"},
      {"https://qv.example#frag", "https://qv.example"},
      {"unknown", ""},
      {"about:blank", ""},
      {"file:///C:/qv/index.html", ""},
      {"https://:443/", ""},
      {"https://qv.example:x/", ""},
      {"1https://qv.example/", ""},
      // no host at all: blanks, a second port separator, stray brackets
      {"https://qv.example :443/", ""},
      {"https://s:8 ://x", ""},
      {"https://qv.example:443:443/", ""},
      {"https://qv]example/", ""},
      {"http://[::1/", ""},
      {"http://[qv.example]/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(edgeview::originOf(c.address), c.origin) << c.address;
}

// None means that the marker folder is absent, and its case matters. Refused means that it is
// present but the rest is unacceptable: even "app/..", which would stay inside, and a plain %20,
// since escapes are refused and not decoded. Dots within a name such as "a..b.js" are fine. The
// query is cut off first, so a marker inside it does not count.
TEST(EdgeViewPathsTest, LocalPagesStayInsideTheFolder) {
  const CATUnicodeString folder = "C:\\Klix\\qv\\html\\";
  const struct {
    const char* address;
    edgeview::LocalPage kind;
    const char* path;
  } cases[] = {
      {"https://qv/QVHostedKlix/app/main.js?v=3", edgeview::LocalPage::File,
       "C:\\Klix\\qv\\html\\app\\main.js"},
      {"https://qv/QVHostedKlix/", edgeview::LocalPage::File, "C:\\Klix\\qv\\html\\index.html"},
      {"https://qv/QVHostedKlix/docs/", edgeview::LocalPage::File, "C:\\Klix\\qv\\html\\docs\\index.html"},
      {"https://qv/QVHostedKlix/?a=/QVHostedKlix/x", edgeview::LocalPage::File,
       "C:\\Klix\\qv\\html\\index.html"},
      {"https://qv/QVHostedKlix/v1.2/a..b.js", edgeview::LocalPage::File,
       "C:\\Klix\\qv\\html\\v1.2\\a..b.js"},
      {"https://qv/qvhostedklix/app.js", edgeview::LocalPage::None, ""},
      {"https://qv/QVHostedKlix/../secret.txt", edgeview::LocalPage::Refused, ""},
      {"https://qv/QVHostedKlix/app/../../secret.txt", edgeview::LocalPage::Refused, ""},
      {"https://qv/QVHostedKlix/app/..", edgeview::LocalPage::Refused, ""},
      {"https://qv/QVHostedKlix/app\\..\\..\\x", edgeview::LocalPage::Refused, ""},
      {"https://qv/QVHostedKlix/. ./x", edgeview::LocalPage::Refused, ""},
      {"https://qv/QVHostedKlix/%2e%2e/secret.txt", edgeview::LocalPage::Refused, ""},
      {"https://qv/QVHostedKlix/my%20page.html", edgeview::LocalPage::Refused, ""},
      {"https://qv/QVHostedKlix//etc/passwd", edgeview::LocalPage::Refused, ""},
      {"https://qv/QVHostedKlix/\\\\server\\share\\x", edgeview::LocalPage::Refused, ""},
      {"https://qv/QVHostedKlix/C:/Windows/win.ini", edgeview::LocalPage::Refused, ""},
      {"https://qv/QVHostedKlix/index.html::$DATA", edgeview::LocalPage::Refused, ""},
  };
  for (const auto& c : cases) {
    // Starts with a wrong value to prove that the function clears its output when it returns None
    // or Refused, so a caller cannot open a path left over from before.
    CATUnicodeString path = "stale";
    EXPECT_EQ(edgeview::localPagePath(c.address, folder, path), c.kind) << c.address;
    EXPECT_EQ(std::string(path.CastToCharPtr()), c.path) << c.address;
  }
}

}  // namespace
