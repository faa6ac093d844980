// A node of a document's composites tree (document > stacking > plies group >
// sequence > ply); its UID is the name it was attached with. Links go from
// parent to child only.
#pragma once

#include "CATUnicodeString.h"
#include "VekComponent.h"

class VekStacking;
class VekSequence;

class VekPliesGroup : public VekComponent {
 public:
  VekPliesGroup();
  // With a parent: UID = name, filed by the parent. Without: a message on
  // standard output and an unattached node.
  VekPliesGroup(VekStacking* parent, CATUnicodeString name);
  ~VekPliesGroup();

  CATUnicodeString getSignature();
  // The display name "plies_group_name".
  CATUnicodeString getPliesGroup();
  void linkSequence(VekSequence* child);

 private:
  void buildPliesGroup(VekStacking* parent, CATUnicodeString name);
};
