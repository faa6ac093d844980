// A node of a document's composites tree (document > stacking > plies group >
// sequence > ply); its UID is the name it was attached with. Links go from
// parent to child only.
#pragma once

#include "CATUnicodeString.h"
#include "VekComponent.h"

class VekSequence;

class VekPly : public VekComponent {
 public:
  VekPly();
  // With a parent: UID = name, filed by the parent. Without: a message on
  // standard output and an unattached node.
  VekPly(VekSequence* parent, CATUnicodeString name);
  ~VekPly();

  CATUnicodeString getSignature();
  // The display name "ply_name".
  CATUnicodeString getPly();

 private:
  void buildPly(VekSequence* parent, CATUnicodeString name);
};
