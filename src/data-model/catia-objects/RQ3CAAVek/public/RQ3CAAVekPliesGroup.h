// A plies group of a composites part (document > stacking > plies group >
// sequence > ply), holding sequences.
// Its UID is its name. It records the names of the children it creates, so
// that they come back in creation order.
//
// Made by its parent's create operation, which links it; the parent destroys
// it with itself, and it destroys its children (those it made, those linked to
// it). Not registered in the model session. No virtual functions.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "VekPliesGroup.h"
#include "WinTypes.h"

class RQ3CAAVekStacking;
class RQ3CAAVekSequence;
class TYPVectorPRQ3CAAVekSequence;
class TYPMapCATUnicodeStringPVoid;
class TYPVectorPVekComponent;
class VekSequence;

class RQ3CAAVekPliesGroup : public VekPliesGroup {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAVekPliesGroup::"

  RQ3CAAVekPliesGroup();
  // Destroys its children first.
  ~RQ3CAAVekPliesGroup();

  // UID and name property the name; the parent is only checked (error 2001
  // and E_FAIL without one).
  HRESULT setFrameWorkParameters(RQ3CAAVekStacking* parent, CATUnicodeString name);

  // A new child of that name, linked and recorded (handed out; a second one
  // of a name is not linked, but still this object's).
  HRESULT createSequence(CATUnicodeString name, RQ3CAAVekSequence*& child);
  // Links a child without recording its name; it belongs to this object. 0.
  HRESULT addSequence(VekSequence* child);
  // Empties the vector, then the recorded children in creation order (a name
  // recorded twice gives its child twice). 0.
  HRESULT getAllSequences(TYPVectorPRQ3CAAVekSequence& children);
  // The own link map of the children, or null.
  TYPMapCATUnicodeStringPVoid* getLinkedSequences();

  HRESULT getPliesGroupName(CATUnicodeString& name);
  HRESULT setPliesGroupName(CATUnicodeString name);

 private:
  RQ3CAAVekPliesGroup(const RQ3CAAVekPliesGroup&) = delete;
  RQ3CAAVekPliesGroup& operator=(const RQ3CAAVekPliesGroup&) = delete;

  CATListValCATUnicodeString _names;
  TYPVectorPVekComponent* _p_created;
};
