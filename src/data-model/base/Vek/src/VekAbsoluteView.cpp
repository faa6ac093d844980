/*
 * Ties a view to one context item through a typed link keyed by the item's UID, and finds it again
 * as the first entry under that link name.
 */
#include "VekAbsoluteView.h"

#include "EnumLinkType.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "VekConstants.h"
#include "VekItem.h"

VekAbsoluteView::VekAbsoluteView() { set_ClassName(_CteVekABSOLUTEVIEW_CLASSNAME); }

VekAbsoluteView::~VekAbsoluteView() {}

CATUnicodeString VekAbsoluteView::getSignature() { return get_UID(); }

void VekAbsoluteView::linkItem(VekItem* context) { addComponent(context, ABV_ITM, _CteLINKNAME_CONTEXT); }

VekItem* VekAbsoluteView::getContext() {
  TYPMapCATUnicodeStringPVoid* items = getComponents(ABV_ITM, _CteLINKNAME_CONTEXT);
  if (!items) return nullptr;
  TYPMapCATUnicodeStringPVoidIterator it = items->beginIterator();
  // An empty map gives null, just as a missing one does.
  return it.end() ? nullptr : static_cast<VekItem*>(it.getObject());
}

VekItem* VekAbsoluteView::getLinkedItem() { return getContext(); }
