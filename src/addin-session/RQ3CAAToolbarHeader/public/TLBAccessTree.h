// How the add-ins build their toolbars and menus (CATCmdAccess.h): entries
// bound to header identifiers, chained under their container, and a toolbar
// given its title from the catalogue "RQ3CAAToolbarHeader", its anchor and its
// view, visible at the host's dock position 0.
#pragma once

#include <vector>

#include "CATCmdContainer.h"
#include "CATCmdStarter.h"

// An entry: its access name and the identifier of its header.
struct TLBEntry {
  const char* name;
  const char* header;
};

// A starter of persistence 1 bound to the entry's header.
CATCmdStarter* TLBNewStarter(const TLBEntry& entry);
// The first node becomes the container's child, each next one the next of the
// one before; the container takes them over.
void TLBChain(CATCmdContainer* container, const std::vector<CATCmdAccess*>& nodes);
// Fills the container with starters of the entries, in order, sets its title
// (the catalogue's text of titleKey) and its anchor (none when null), and adds
// its toolbar view. The container is returned.
CATCmdContainer* TLBMakeToolbar(CATCmdContainer* container, const char* titleKey, const char* anchor,
                                const std::vector<TLBEntry>& entries);
