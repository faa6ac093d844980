// A stacking of a composites part: the top level of its tree (document >
// stacking > plies group > sequence > ply), holding plies groups.
// Its UID is its name. It records the names of the children it creates, so
// that they come back in creation order.
//
// Made by its parent's create operation, which links it; the parent destroys
// it with itself, and it destroys its children (those it made, those linked to
// it). Not registered in the model session. No virtual functions.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "VekStacking.h"
#include "WinTypes.h"

class RQ3CAAVekDocument;
class RQ3CAAVekPliesGroup;
class TYPVectorPRQ3CAAVekPliesGroup;
class TYPMapCATUnicodeStringPVoid;
class TYPVectorPVekComponent;
class VekPliesGroup;

class RQ3CAAVekStacking : public VekStacking {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAVekStacking::"

  RQ3CAAVekStacking();
  // Destroys its children first.
  ~RQ3CAAVekStacking();

  // UID and name property the name; the parent is only checked (error 2001
  // and E_FAIL without one).
  HRESULT setFrameWorkParameters(RQ3CAAVekDocument* parent, CATUnicodeString name);

  // A new child of that name, linked and recorded (handed out; a second one
  // of a name is not linked, but still this object's).
  HRESULT createPliesGroup(CATUnicodeString name, RQ3CAAVekPliesGroup*& child);
  // Links a child without recording its name; it belongs to this object. 0.
  HRESULT addPliesGroup(VekPliesGroup* child);
  // Empties the vector, then the recorded children in creation order (a name
  // recorded twice gives its child twice). 0.
  HRESULT getAllPliesGroups(TYPVectorPRQ3CAAVekPliesGroup& children);
  // The own link map of the children, or null.
  TYPMapCATUnicodeStringPVoid* getLinkedPliesGroups();

  HRESULT getStackingName(CATUnicodeString& name);
  HRESULT setStackingName(CATUnicodeString name);

 private:
  RQ3CAAVekStacking(const RQ3CAAVekStacking&) = delete;
  RQ3CAAVekStacking& operator=(const RQ3CAAVekStacking&) = delete;

  CATListValCATUnicodeString _names;
  TYPVectorPVekComponent* _p_created;
};
