// A path of objects from a root down to an object: the host's way of naming
// what is selected or UI-active (a product instance with its fathers up to the
// root product, a feature inside a part, the web client's root object). The
// path counts its elements. Element 0 is the root side, the last element the
// object itself.
#pragma once

#include <vector>

#include "CATBaseUnknown.h"

class CATPathElement : public CATBaseUnknown {
  CATDeclareClass;

 public:
  CATPathElement();
  // A path of one element (none for null).
  explicit CATPathElement(CATBaseUnknown* object);
  CATPathElement(const CATPathElement& other);
  CATPathElement& operator=(const CATPathElement& other);
  ~CATPathElement() override;

  int GetSize() const { return static_cast<int>(_elements.size()); }
  // 0-based, borrowed; null outside the path.
  CATBaseUnknown* operator[](int index) const;
  // Adds below the last element (the leaf side).
  void AddChildElement(CATBaseUnknown* object);
  // Adds above the first element (the root side).
  void AddFatherElement(CATBaseUnknown* object);
  // The element nearest the leaf that answers the interface (counted: the
  // caller releases it; query it, or dynamic_cast it, for the interface); null
  // when none does.
  CATBaseUnknown* FindElement(const IID& iid) const;

 private:
  std::vector<CATBaseUnknown*> _elements;  // counted
};
