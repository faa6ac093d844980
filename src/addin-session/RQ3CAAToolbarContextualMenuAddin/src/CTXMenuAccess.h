// How the contextual menus build and re-link their nodes (CATCmdAccess.h).
#pragma once

#include "CATCmdContainer.h"
#include "CATCmdSeparator.h"
#include "TLBAccessTree.h"

namespace ctxmenu {

// A new submenu "CorCtxMenuAddin" titled "RQ3CAAToolbarHeader.CorCtxMenu".
CATCmdContainer* newSubmenu();
// The submenu's title from the catalogue "RQ3CAAToolbarHeader".
void setSubmenuTitle(CATCmdContainer* submenu);
// Appends the submenu to the container (taking the reference), titles it and
// gives the contextual entries their titles (CTXMenuUtility::SetContextualMenuTitle).
void hangSubmenu(CATCmdContainer* container, CATCmdContainer* submenu);
// A starter of the entry, or a separator when the entry has no header.
CATCmdAccess* newNode(const TLBEntry& entry);
// Appends the node after the container's last entry (it takes the reference).
void appendChild(CATCmdContainer* container, CATCmdAccess* node);
// Makes node the container's first entry, or the follower of from, unless it
// is already; node is one the caller keeps (a reference is added for the tree).
void relinkChild(CATCmdContainer* container, CATCmdAccess* node);
void relinkNext(CATCmdAccess* from, CATCmdAccess* node);

}  // namespace ctxmenu
