// A node of a document's composites tree (document > stacking > plies group >
// sequence > ply); its UID is the name it was attached with. Links go from
// parent to child only.
#pragma once

#include "CATUnicodeString.h"
#include "VekComponent.h"

class VekDocument;
class VekPliesGroup;

class VekStacking : public VekComponent {
 public:
  VekStacking();
  // With a parent: UID = name, filed by the parent. Without: a message on
  // standard output and an unattached node.
  VekStacking(VekDocument* parent, CATUnicodeString name);
  ~VekStacking();

  CATUnicodeString getSignature();
  // The display name "stacking_name".
  CATUnicodeString getStacking();
  void linkPliesGroup(VekPliesGroup* child);

 private:
  void buildStacking(VekDocument* parent, CATUnicodeString name);
};
