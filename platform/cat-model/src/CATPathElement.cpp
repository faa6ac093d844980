/*
 * Keeps an ordered path of objects, fathers before children, and holds one reference count on each
 * element for as long as it is in the path. Copies share the objects and take counts of their own.
 */
#include "CATPathElement.h"

CATImplementClass(CATPathElement, Implementation, CATBaseUnknown, CATNull);

CATPathElement::CATPathElement() = default;

CATPathElement::CATPathElement(CATBaseUnknown* object) { AddChildElement(object); }

CATPathElement::CATPathElement(const CATPathElement& other) : CATBaseUnknown(other) {
  for (CATBaseUnknown* e : other._elements) AddChildElement(e);
}

CATPathElement& CATPathElement::operator=(const CATPathElement& other) {
  if (this == &other) return *this;
  std::vector<CATBaseUnknown*> old;
  // The new elements are counted before the old ones are released; otherwise an object in both
  // paths could lose its last count in between.
  old.swap(_elements);
  for (CATBaseUnknown* e : other._elements) AddChildElement(e);
  for (CATBaseUnknown* e : old) e->Release();
  return *this;
}

CATPathElement::~CATPathElement() {
  for (CATBaseUnknown* e : _elements) e->Release();
}

// The element is returned without a count of its own: it is only borrowed from the path.
CATBaseUnknown* CATPathElement::operator[](int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return _elements[static_cast<size_t>(index)];
}

void CATPathElement::AddChildElement(CATBaseUnknown* object) {
  if (!object) return;
  object->AddRef();
  _elements.push_back(object);
}

void CATPathElement::AddFatherElement(CATBaseUnknown* object) {
  if (!object) return;
  object->AddRef();
  _elements.insert(_elements.begin(), object);
}

// Searches from the last child back, so the deepest element that answers wins. Unlike operator[],
// the result carries the count taken by QueryInterface, which the caller must release.
CATBaseUnknown* CATPathElement::FindElement(const IID& iid) const {
  for (auto it = _elements.rbegin(); it != _elements.rend(); ++it) {
    void* answer = nullptr;
    if (FAILED((*it)->QueryInterface(iid, &answer)) || !answer) continue;
    // The answer is a pointer of the interface's own type; one count serves the
    // object and its interfaces, so the element carries it.
    return *it;
  }
  return nullptr;
}
