// An instance seen from its parent item, one level down: its UID is the
// instance name (unique among the children of a CATIA product); it knows the
// item it instantiates and its position in the parent, and carries the PDM
// attributes the companion asks to write as instance properties
// ("Mapping_Inst_Cor", name/value pairs).
//
// Made by the parent item (RQ3CAAVekItem::createRelativeOccurrence), which owns
// and destroys it; its absolute occurrences only link it. No virtual functions.
#pragma once

#include "CATUnicodeString.h"
#include "VekRelativeOccurrence.h"
#include "WinTypes.h"

class RQ3CAAVekItem;

class RQ3CAAVekRelativeOccurrence : public VekRelativeOccurrence {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAVekRelativeOccurrence::"

  RQ3CAAVekRelativeOccurrence();
  ~RQ3CAAVekRelativeOccurrence();

  // The UID becomes uid; the first text (the PDM occurrence UID) is not kept. 0.
  HRESULT setFrameWorkParameters(CATUnicodeString first, CATUnicodeString uid);

  // The item it instantiates (the CATIA-side one; null for another class).
  HRESULT getItem(RQ3CAAVekItem*& item);
  HRESULT setItem(RQ3CAAVekItem* item);
  // 16 doubles copied in; the getter points into the property, null when missing.
  HRESULT getRelativeMatrix(double*& matrix);
  HRESULT setRelativeMatrix(double* matrix);

  // Style 0 text, style 1 XML-like lines; any other style "unknown style".
  CATUnicodeString print(int style);
};
