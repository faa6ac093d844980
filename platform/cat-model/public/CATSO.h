// A set of selected objects: paths (CATPathElement) from a document's root down
// to each object, in the order they were added. The set counts its paths.
// CATCSO (the current selection of an editor) and CATHSO (its highlighted set)
// are sets of this kind; a command may make its own (new CATSO, counted).
#pragma once

#include <vector>

#include "CATBaseUnknown.h"

class CATPathElement;

class CATSO : public CATBaseUnknown {
  CATDeclareClass;

 public:
  CATSO();
  ~CATSO() override;

  // Adds a path (an object that is not a CATPathElement is refused). flag: the
  // host's notification choice, kept for the records. S_FALSE when the path is
  // in the set already (the same object, or equal elements).
  virtual HRESULT AddElement(CATBaseUnknown* path, int flag = 0);
  // E_FAIL when the path is not in the set.
  virtual HRESULT RemoveElement(CATBaseUnknown* path, int flag = 0);
  // Empties the set.
  virtual void Empty(int flag = 0);

  int GetSize() const { return static_cast<int>(_paths.size()); }
  // 0-based, borrowed; null outside the set.
  CATPathElement* operator[](int index) const;
  int IsPresent(CATBaseUnknown* path) const;

  // Walking the set: InitElementList, then NextElement until it gives null
  // (borrowed paths).
  void InitElementList() { _next = 0; }
  CATBaseUnknown* NextElement();

 protected:
  // Hooks of the sets that record their changes.
  virtual void changed(const char* kind, CATPathElement* path, int flag) {}

 private:
  int find(CATBaseUnknown* path) const;
  std::vector<CATPathElement*> _paths;  // counted
  size_t _next = 0;
};
