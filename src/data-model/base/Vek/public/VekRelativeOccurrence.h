// The instance of a child inside its parent item, identified by an occurrence
// identifier (its UID).
#pragma once

#include "CATUnicodeString.h"
#include "VekComponent.h"

class VekAbsoluteOccurrence;
class VekItem;

class VekRelativeOccurrence : public VekComponent {
 public:
  VekRelativeOccurrence();
  // The UID is the first text when not empty, else the second.
  VekRelativeOccurrence(CATUnicodeString first, CATUnicodeString second);
  ~VekRelativeOccurrence();

  void setOCCID(CATUnicodeString occurrenceId);
  CATUnicodeString getOCCID();
  void linkItem(VekItem* item);
  VekItem* getLinkedItem();
  void addAbsoluteOccurrence(VekAbsoluteOccurrence* occurrence);
};
