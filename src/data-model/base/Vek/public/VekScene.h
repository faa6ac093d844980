// A scene of an item applied to an absolute occurrence; its UID is its signature.
#pragma once

#include "CATUnicodeString.h"
#include "VekComponent.h"

class VekAbsoluteOccurrence;
class VekItem;

class VekScene : public VekComponent {
 public:
  VekScene();
  // With both given: UID = signature, the scene files the item as its context
  // and both the item and the occurrence file the scene under its UID.
  VekScene(VekAbsoluteOccurrence* occurrence, VekItem* context, CATUnicodeString signature);
  ~VekScene();

  CATUnicodeString getSignature();
  // The text property "nameOfScene".
  CATUnicodeString getScene();
  void linkItem(VekItem* context);
  VekItem* getContext();
  VekItem* getLinkedItem();
};
