/*
 * Represents a named sequence that hands itself to a plies group and files links to its plies. The
 * name becomes the UID, so it is set before the group is asked to link the sequence.
 */
#include "VekSequence.h"

#include <cstdio>

#include "EnumLinkType.h"
#include "VekConstants.h"
#include "VekPliesGroup.h"
#include "VekPly.h"

VekSequence::VekSequence() { set_ClassName(_CteVekSEQUENCE_CLASSNAME); }

VekSequence::VekSequence(VekPliesGroup* parent, CATUnicodeString name) {
  set_ClassName(_CteVekSEQUENCE_CLASSNAME);
  buildSequence(parent, name);
}

VekSequence::~VekSequence() {}

void VekSequence::buildSequence(VekPliesGroup* parent, CATUnicodeString name) {
  // Without a parent the sequence keeps its class name but gets no UID.
  if (!parent) {
    std::printf("error: ip_plies_group is NULL!\n");
    return;
  }
  set_UID(name);
  parent->linkSequence(this);
}

CATUnicodeString VekSequence::getSignature() { return get_UID(); }

CATUnicodeString VekSequence::getSequence() { return getStringProperty(_CteVekPROP_SEQUENCE_NAME); }

void VekSequence::linkPly(VekPly* child) { addComponent(child, SEQUENCE_PLY, _CteLINKNAME_SEQUENCE_PLY); }
