/*
 * Builds toolbars from entry lists: each entry becomes a starter, the starters are linked as
 * siblings under the container, and then title, anchor and view are set. Allocation failures drop
 * single entries rather than the toolbar.
 */
#include "TLBAccessTree.h"

#include <new>

#include "CATMsgCatalog.h"

namespace {

const char kCatalog[] = "RQ3CAAToolbarHeader";
const int kPersistence = 1;
const int kVisible = 1;
const int kDockPosition = 0;

}  // namespace

CATCmdStarter* TLBNewStarter(const TLBEntry& entry) {
  auto* starter = new (std::nothrow) CATCmdStarter(entry.name, kPersistence);
  if (starter) starter->SetCommand(entry.header);
  return starter;
}

void TLBChain(CATCmdContainer* container, const std::vector<CATCmdAccess*>& nodes) {
  CATCmdAccess* previous = nullptr;
  for (CATCmdAccess* node : nodes) {
    // A null node is skipped without moving the previous one, so its neighbours are still linked
    // to each other.
    if (!node) continue;
    if (previous)
      previous->SetNext(node);
    else
      container->SetChild(node);
    previous = node;
  }
}

CATCmdContainer* TLBMakeToolbar(CATCmdContainer* container, const char* titleKey, const char* anchor,
                                const std::vector<TLBEntry>& entries) {
  // Checked here because the chaining uses the container unchecked.
  if (!container) return nullptr;
  std::vector<CATCmdAccess*> starters;
  for (const TLBEntry& entry : entries) starters.push_back(TLBNewStarter(entry));
  TLBChain(container, starters);
  container->SetTitle(CATMsgCatalog::BuildMessage(kCatalog, titleKey));
  if (anchor) container->SetAnchorName(anchor);
  container->AddToolbarView(kVisible, kDockPosition);
  return container;
}
