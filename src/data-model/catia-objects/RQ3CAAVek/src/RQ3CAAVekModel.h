// What the CATIA-side model does by exact class: the model has no virtual
// functions, so a component is destroyed, dumped or cast as the class its
// class-name text names. Every class of the model that can be destroyed by
// the teardown is listed once, in RQ3CAAVekModel.cpp.
#pragma once

#include <vector>

#include "CATUnicodeString.h"
#include "VekComponent.h"

class TYPMapCATUnicodeStringPVoid;
class TYPVectorPVekComponent;
class TYPVectorPVekLink;

namespace rq3vek {

// The class names of the composites classes, which the kind test does not
// pair with their bases.
inline const CATUnicodeString kStackingClassName("RQ3CAAVekSTACKING_CLASSNAME");
inline const CATUnicodeString kPliesGroupClassName("RQ3CAAVekPLIES_GROUP_CLASSNAME");
inline const CATUnicodeString kSequenceClassName("RQ3CAAVekSEQUENCE_CLASSNAME");
inline const CATUnicodeString kPlyClassName("RQ3CAAVekPLY_CLASSNAME");

// Destroys the component as its exact class; false (nothing done) for a class
// this library does not know.
bool destroy(VekComponent* component);

// The component's own dump (its exact class's print); the base component dump
// for a class without one.
CATUnicodeString print(VekComponent* component, int style);

// The component when its class name is exactly that text, else null.
template <class T>
T* exactly(VekComponent* component, const CATUnicodeString& className) {
  return component && component->instanceOf(className) ? static_cast<T*>(component) : nullptr;
}

// Appends every target of a link-name map (name -> key -> target) in map
// order, and every component of the vector; null entries are left out.
void collectTargets(TYPMapCATUnicodeStringPVoid* names, std::vector<VekComponent*>& out);
void collectTargets(TYPVectorPVekComponent* components, std::vector<VekComponent*>& out);
// Destroys each component once, as its exact class.
void destroyEach(const std::vector<VekComponent*>& components);

// Whether one of the links leads to a shape representation to save: a
// document modified and known to the PDM (it has a dataset UID). The vector
// is deleted.
bool hasShapeRepresentationToSave(TYPVectorPVekLink* links);

// The frame of the CATIA-side dumps: style 0 the context and a separator,
// style 1 a class element (id as Id and Name) and the generalization from
// `from` to it; any other style "unknown style". The caller appends the base
// dump for styles 0 and 1.
CATUnicodeString dumpFrame(int style, const CATUnicodeString& context, const CATUnicodeString& id,
                           const CATUnicodeString& from);

}  // namespace rq3vek
