/*
 * Ties a context item to an absolute occurrence under a signature that serves as the UID. The
 * constructor stores the item link here, then asks the item and the occurrence to link this scene
 * in turn.
 */
#include "VekScene.h"

#include <cstdio>

#include "EnumLinkType.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "VekAbsoluteOccurrence.h"
#include "VekConstants.h"
#include "VekItem.h"

VekScene::VekScene() { set_ClassName(_CteVekSCENE_CLASSNAME); }

VekScene::VekScene(VekAbsoluteOccurrence* occurrence, VekItem* context, CATUnicodeString signature) {
  set_ClassName(_CteVekSCENE_CLASSNAME);
  // Checked before anything is linked, so a missing argument leaves a scene with neither UID nor
  // links set here.
  if (!occurrence || !context) {
    std::printf("error: absolute occurrence and/or context p_item is NULL!\n");
    return;
  }
  set_UID(signature);
  linkItem(context);
  context->linkScene(this);
  occurrence->linkScene(this);
}

VekScene::~VekScene() {}

CATUnicodeString VekScene::getSignature() { return get_UID(); }

CATUnicodeString VekScene::getScene() { return getStringProperty(_CteVekPROP_NAME_OF_SCENE); }

void VekScene::linkItem(VekItem* context) { addComponent(context, ITM_SCENE, _CteLINKNAME_CONTEXT); }

VekItem* VekScene::getContext() {
  TYPMapCATUnicodeStringPVoid* items = getComponents(ITM_SCENE, _CteLINKNAME_CONTEXT);
  // A missing map and an empty one both give null.
  if (!items) return nullptr;
  TYPMapCATUnicodeStringPVoidIterator it = items->beginIterator();
  return it.end() ? nullptr : static_cast<VekItem*>(it.getObject());
}

VekItem* VekScene::getLinkedItem() { return getContext(); }
