/*
 * Ties an item to absolute occurrences by storing both as typed links in the component base. The
 * occurrence id is the component's UID, and getLinkedItem reads back what linkItem filed under the
 * same link type and name.
 */
#include "VekRelativeOccurrence.h"

#include <cstdio>

#include "EnumLinkType.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "VekAbsoluteOccurrence.h"
#include "VekConstants.h"
#include "VekItem.h"

VekRelativeOccurrence::VekRelativeOccurrence() { set_ClassName(_CteVekRELATIVEOCCURRENCE_CLASSNAME); }

VekRelativeOccurrence::VekRelativeOccurrence(CATUnicodeString first, CATUnicodeString second) {
  set_ClassName(_CteVekRELATIVEOCCURRENCE_CLASSNAME);
  // The first id wins when both are given; with both null the object is still constructed, but no
  // UID is set here.
  if (!first.IsNull())
    set_UID(first);
  else if (!second.IsNull())
    set_UID(second);
  else
    std::printf("Erreur : relative UID cannot be defined\n");
}

VekRelativeOccurrence::~VekRelativeOccurrence() {}

void VekRelativeOccurrence::setOCCID(CATUnicodeString occurrenceId) { set_UID(occurrenceId); }

CATUnicodeString VekRelativeOccurrence::getOCCID() { return get_UID(); }

void VekRelativeOccurrence::linkItem(VekItem* item) { addComponent(item, REL_ITM, _CteLINKNAME_DEFINITION); }

VekItem* VekRelativeOccurrence::getLinkedItem() {
  return static_cast<VekItem*>(getFirstComponent(REL_ITM, _CteLINKNAME_DEFINITION));
}

void VekRelativeOccurrence::addAbsoluteOccurrence(VekAbsoluteOccurrence* occurrence) {
  addComponent(occurrence, ABS_REL, _CteLINKNAME_DEFINITION);
}
