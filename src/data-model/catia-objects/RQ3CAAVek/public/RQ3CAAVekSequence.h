// A sequence of a composites part (document > stacking > plies group >
// sequence > ply), holding plies.
// Its UID is its name. It records the names of the children it creates, so
// that they come back in creation order.
//
// Made by its parent's create operation, which links it; the parent destroys
// it with itself, and it destroys its children (those it made, those linked to
// it). Not registered in the model session. No virtual functions.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "VekSequence.h"
#include "WinTypes.h"

class RQ3CAAVekPliesGroup;
class RQ3CAAVekPly;
class TYPVectorPRQ3CAAVekPly;
class TYPMapCATUnicodeStringPVoid;
class TYPVectorPVekComponent;
class VekPly;

class RQ3CAAVekSequence : public VekSequence {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAVekSequence::"

  RQ3CAAVekSequence();
  // Destroys its children first.
  ~RQ3CAAVekSequence();

  // UID and name property the name; the parent is only checked (error 2001
  // and E_FAIL without one).
  HRESULT setFrameWorkParameters(RQ3CAAVekPliesGroup* parent, CATUnicodeString name);

  // A new child of that name, linked and recorded (handed out; a second one
  // of a name is not linked, but still this object's).
  HRESULT createPly(CATUnicodeString name, RQ3CAAVekPly*& child);
  // Links a child without recording its name; it belongs to this object. 0.
  HRESULT addPly(VekPly* child);
  // Empties the vector, then the recorded children in creation order (a name
  // recorded twice gives its child twice). 0.
  HRESULT getAllPlies(TYPVectorPRQ3CAAVekPly& children);
  // The own link map of the children, or null.
  TYPMapCATUnicodeStringPVoid* getLinkedPlies();

  HRESULT getSequenceName(CATUnicodeString& name);
  HRESULT setSequenceName(CATUnicodeString name);

 private:
  RQ3CAAVekSequence(const RQ3CAAVekSequence&) = delete;
  RQ3CAAVekSequence& operator=(const RQ3CAAVekSequence&) = delete;

  CATListValCATUnicodeString _names;
  TYPVectorPVekComponent* _p_created;
};
