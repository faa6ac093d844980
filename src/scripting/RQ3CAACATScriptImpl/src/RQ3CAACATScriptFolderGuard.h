// The folders a script may not have deleted with everything below them: a
// drive or file-system root ("C:\", "\", "/", "\\server\share"), the user's
// home (USERPROFILE, HOME, HOMEDRIVE and HOMEPATH), the installation
// (KLIXV5_DIR), the process's working folder, and every folder that holds one
// of these or a link on the way to one. The name is compared as the deletion
// reaches it (UTILFile::getResolvedPath: relative to the working folder, "."
// and ".." folded, the links on the way followed; a link named as the folder
// is the link, which the deletion removes alone), and as Windows compares
// names: case and trailing dots and blanks ignored. A name that cannot be
// resolved is refused.
//
//   if (rq3script::isProtectedFolder(folder)) refuse();
#pragma once

#include "CATUnicodeString.h"

namespace rq3script {

bool isProtectedFolder(const CATUnicodeString& folder);

}  // namespace rq3script
