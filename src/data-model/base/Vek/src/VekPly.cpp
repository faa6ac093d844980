/*
 * Builds a ply under a sequence: the UID is set first, so the parent receives a ply that already
 * has it.
 */
#include "VekPly.h"

#include <cstdio>

#include "VekConstants.h"
#include "VekSequence.h"

VekPly::VekPly() { set_ClassName(_CteVekPLY_CLASSNAME); }

VekPly::VekPly(VekSequence* parent, CATUnicodeString name) {
  set_ClassName(_CteVekPLY_CLASSNAME);
  buildPly(parent, name);
}

VekPly::~VekPly() {}

void VekPly::buildPly(VekSequence* parent, CATUnicodeString name) {
  // A null parent leaves the ply with only its class name, unlinked.
  if (!parent) {
    std::printf("error: ip_sequence is NULL!\n");
    return;
  }
  set_UID(name);
  parent->linkPly(this);
}

CATUnicodeString VekPly::getSignature() { return get_UID(); }

CATUnicodeString VekPly::getPly() { return getStringProperty(_CteVekPROP_PLY_NAME); }
