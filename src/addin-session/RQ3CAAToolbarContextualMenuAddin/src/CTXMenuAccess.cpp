/*
 * Builds the nodes of the contextual menus and links them into chains of a first child and its
 * followers. Appending hands over the caller's reference, while relinking adds one for the tree,
 * so the caller's own stays valid.
 */
#include "CTXMenuAccess.h"

#include <new>

#include "CATMsgCatalog.h"
#include "CTXMenuUtility.h"

namespace ctxmenu {

namespace {

const char kCatalog[] = "RQ3CAAToolbarHeader";
const char kSubmenu[] = "CorCtxMenuAddin";
const char kSubmenuTitle[] = "RQ3CAAToolbarHeader.CorCtxMenu";

}  // namespace

CATCmdContainer* newSubmenu() { return new (std::nothrow) CATCmdContainer(kSubmenu, 1); }

void setSubmenuTitle(CATCmdContainer* submenu) {
  if (submenu) submenu->SetTitle(CATMsgCatalog::BuildMessage(kCatalog, kSubmenuTitle));
}

void hangSubmenu(CATCmdContainer* container, CATCmdContainer* submenu) {
  appendChild(container, submenu);
  setSubmenuTitle(submenu);
  CTXMenuUtility::SetContextualMenuTitle();
}

CATCmdAccess* newNode(const TLBEntry& entry) {
  if (!entry.header) return new (std::nothrow) CATCmdSeparator(entry.name, 1);
  return TLBNewStarter(entry);
}

void appendChild(CATCmdContainer* container, CATCmdAccess* node) {
  // With either one null nothing is linked, and the caller still holds the node's reference.
  if (!container || !node) return;
  CATCmdAccess* last = container->GetChild();
  if (!last) {
    container->SetChild(node);
    return;
  }
  while (last->GetNext()) last = last->GetNext();
  last->SetNext(node);
}

void relinkChild(CATCmdContainer* container, CATCmdAccess* node) {
  // Returning before AddRef when the node is already first keeps repeated calls from piling up
  // references. A null node clears the link.
  if (!container || container->GetChild() == node) return;
  if (node) node->AddRef();
  container->SetChild(node);
}

void relinkNext(CATCmdAccess* from, CATCmdAccess* node) {
  if (!from || from->GetNext() == node) return;
  if (node) node->AddRef();
  from->SetNext(node);
}

}  // namespace ctxmenu
