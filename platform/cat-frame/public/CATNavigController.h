// The controller of a specification tree: finds the tree's nodes of an object.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListValCATBaseUnknown_var.h"

class CATNavigBox;

class CATNavigController : public CATBaseUnknown {
  CATDeclareClass;

 public:
  // The nodes (CATIGraphNode) that show the object, in tree order: for a
  // product, every node of that product, from whichever assembly level it is
  // reached. S_OK with none when the tree does not show it; E_FAIL for null.
  HRESULT GetAssociatedElements(CATBaseUnknown* object, CATListValCATBaseUnknown_var& nodes);

 private:
  friend class CATNavigBox;
  explicit CATNavigController(CATNavigBox* box) : _box(box) {}
  CATNavigBox* _box;  // the box owns the controller
};
