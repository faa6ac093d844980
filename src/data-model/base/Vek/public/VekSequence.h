// A node of a document's composites tree (document > stacking > plies group >
// sequence > ply); its UID is the name it was attached with. Links go from
// parent to child only.
#pragma once

#include "CATUnicodeString.h"
#include "VekComponent.h"

class VekPliesGroup;
class VekPly;

class VekSequence : public VekComponent {
 public:
  VekSequence();
  // With a parent: UID = name, filed by the parent. Without: a message on
  // standard output and an unattached node.
  VekSequence(VekPliesGroup* parent, CATUnicodeString name);
  ~VekSequence();

  CATUnicodeString getSignature();
  // The display name "sequence_name".
  CATUnicodeString getSequence();
  void linkPly(VekPly* child);

 private:
  void buildSequence(VekPliesGroup* parent, CATUnicodeString name);
};
