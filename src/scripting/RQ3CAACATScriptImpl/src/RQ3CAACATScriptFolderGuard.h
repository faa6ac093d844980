// The folders a script may not have deleted with everything below them: a
// drive or file-system root ("C:\", "\", "/", "\\server\share"), the user's
// home (USERPROFILE, HOME, HOMEDRIVE and HOMEPATH), the installation
// (KLIXV5_DIR), every folder that holds one of these, and a relative name
// that reaches the working folder or above it ("." , "..\.."), which cannot
// be told apart from them. Names are compared as Windows does: "\" and "/"
// alike, "." and ".." resolved, case and trailing separators ignored.
//
//   if (rq3script::isProtectedFolder(folder)) refuse();
#pragma once

#include "CATUnicodeString.h"

namespace rq3script {

bool isProtectedFolder(const CATUnicodeString& folder);

}  // namespace rq3script
