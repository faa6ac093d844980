// The folders a script may not have deleted with everything below them: a
// drive or file-system root ("C:\", "\", "/", "\\server\share"), the user's
// home (USERPROFILE, HOME, HOMEDRIVE and HOMEPATH), the installation
// (KLIXV5_DIR), the process's working folder, and every folder that holds one
// of these or a link on the way to one. A folder is refused by its name and
// by what it is: the name is compared as the deletion reaches it
// (UTILFile::getResolvedPath: relative to the working folder, "." and ".."
// folded, the links on the way followed; a link named as the folder is the
// link, which the deletion removes alone), and as Windows compares names:
// case and trailing dots and blanks ignored; a name that cannot be resolved
// is refused. What exists is compared by identity too (UTILFile::Identity),
// so that a second name of a protected folder (a bind mount, an
// administrative share such as "\\localhost\C$\Users\<user>") is that
// folder; and the deletion checks again the folder it opened, and each one it
// meets, so that a swap after the check changes nothing.
//
//   const HRESULT rc = rq3script::deleteUnlessProtected(folder);
//   if (rc == E_ACCESSDENIED) refused();
#pragma once

#include <vector>

#include "CATUnicodeString.h"
#include "UTILFile.h"

namespace rq3script {

bool isProtectedFolder(const CATUnicodeString& folder);

// The identities of the protected folders that exist, of the entries on the
// way to them as their names are written (a link as itself) and of every
// folder holding them, up to the root.
std::vector<UTILFile::Identity> protectedIdentities();

// Deletes the folder with all it holds (UTILFile::deleteDirectoryAndContents)
// unless it is protected: E_ACCESSDENIED then, and nothing is deleted. A
// protected folder met inside (a second name of one) stays with what holds
// it, and the deletion answers E_FAIL.
HRESULT deleteUnlessProtected(const CATUnicodeString& folder);

}  // namespace rq3script
