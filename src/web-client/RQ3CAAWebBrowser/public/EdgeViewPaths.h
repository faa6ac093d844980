// How a browser view decides what it trusts: the origin of an address, and the
// local page file an address under "/QVHostedKlix/" stands for. Public so that
// the fuzz target of the page addresses reaches them as the view does.
#pragma once

#include <string>

#include "CATUnicodeString.h"

namespace edgeview {

// "scheme://host[:port]" of an address (UTF-8), scheme and host lower-cased,
// user information and the scheme's default port dropped; empty when the
// address has no host.
std::string originOf(const std::string& address);

enum class LocalPage {
  None,     // the address has no "/QVHostedKlix/" segment
  Refused,  // its path could leave the folder: answered with 404
  File      // path holds the file
};

// The file of the local page folder (a path that ends with "\") that the
// address asks for: the text after the first "/QVHostedKlix/" up to the first
// "?", with "/" turned into "\", and "index.html" for a folder. Refused when
// that text is absolute, percent-encoded, names a drive or a stream (":"), or
// has a segment made of dots and blanks only ("..").
LocalPage localPagePath(const CATUnicodeString& address, const CATUnicodeString& folder,
                        CATUnicodeString& path);

}  // namespace edgeview
