/*
 * Sets up a stacking that stores its name as its UID, links itself under the given document and
 * takes plies groups as children.
 */
#include "VekStacking.h"

#include <cstdio>

#include "EnumLinkType.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekPliesGroup.h"

VekStacking::VekStacking() { set_ClassName(_CteVekSTACKING_CLASSNAME); }

VekStacking::VekStacking(VekDocument* parent, CATUnicodeString name) {
  set_ClassName(_CteVekSTACKING_CLASSNAME);
  buildStacking(parent, name);
}

VekStacking::~VekStacking() {}

void VekStacking::buildStacking(VekDocument* parent, CATUnicodeString name) {
  if (!parent) {
    std::printf("error: ip_document is NULL!\n");
    return;
  }
  // The UID is set before the link is made, so the document already sees the final one.
  set_UID(name);
  parent->linkStacking(this);
}

CATUnicodeString VekStacking::getSignature() { return get_UID(); }

CATUnicodeString VekStacking::getStacking() { return getStringProperty(_CteVekPROP_STACKING_NAME); }

void VekStacking::linkPliesGroup(VekPliesGroup* child) {
  addComponent(child, STACKING_PLIES_GROUP, _CteLINKNAME_STACKING_PLIESGROUP);
}
