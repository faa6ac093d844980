// An absolute occurrence seen from a context item (an ancestor's definition),
// identified by its signature, set by its creator as its UID.
#pragma once

#include "CATUnicodeString.h"
#include "VekComponent.h"

class VekItem;

class VekAbsoluteView : public VekComponent {
 public:
  VekAbsoluteView();
  ~VekAbsoluteView();

  CATUnicodeString getSignature();
  void linkItem(VekItem* context);
  VekItem* getContext();
  VekItem* getLinkedItem();
};
