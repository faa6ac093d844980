/*
 * Builds a plies group under a stacking and lets sequences be attached to it as typed, named
 * links.
 */
#include "VekPliesGroup.h"

#include <cstdio>

#include "EnumLinkType.h"
#include "VekConstants.h"
#include "VekSequence.h"
#include "VekStacking.h"

VekPliesGroup::VekPliesGroup() { set_ClassName(_CteVekPLIES_GROUP_CLASSNAME); }

VekPliesGroup::VekPliesGroup(VekStacking* parent, CATUnicodeString name) {
  set_ClassName(_CteVekPLIES_GROUP_CLASSNAME);
  buildPliesGroup(parent, name);
}

VekPliesGroup::~VekPliesGroup() {}

void VekPliesGroup::buildPliesGroup(VekStacking* parent, CATUnicodeString name) {
  // Without a parent the object still exists, with its class name but neither the UID nor the
  // link.
  if (!parent) {
    std::printf("error: ip_staking is NULL!\n");
    return;
  }
  set_UID(name);
  parent->linkPliesGroup(this);
}

CATUnicodeString VekPliesGroup::getSignature() { return get_UID(); }

// Reads a string property, separate from the UID that getSignature returns.
CATUnicodeString VekPliesGroup::getPliesGroup() { return getStringProperty(_CteVekPROP_PLIES_GROUP_NAME); }

void VekPliesGroup::linkSequence(VekSequence* child) {
  addComponent(child, PLIES_GROUP_SEQUENCE, _CteLINKNAME_PLIESGROUP_SEQUENCE);
}
