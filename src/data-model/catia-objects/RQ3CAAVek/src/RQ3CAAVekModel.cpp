/*
 * Picks a component's concrete class by comparing its class-name text, then deletes it or calls
 * its print through a pointer of that class, since neither the destructor nor print is dispatched
 * virtually. Teardown works in two stages: collectTargets flattens link maps or vectors into a
 * plain list of pointers, and destroyEach walks such a list and hands each distinct pointer to
 * destroy. Collecting first means no map or vector is still being iterated when its targets are
 * deleted. Dumps take a separate path, where print chooses the class's own text and dumpFrame
 * builds the opening part of it. The functions keep no state between calls.
 */
#include "RQ3CAAVekModel.h"

#include <algorithm>

#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekAbsoluteView.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekForm.h"
#include "RQ3CAAVekGeoDatas.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekPliesGroup.h"
#include "RQ3CAAVekPly.h"
#include "RQ3CAAVekRelativeOccurrence.h"
#include "RQ3CAAVekScene.h"
#include "RQ3CAAVekSequence.h"
#include "RQ3CAAVekStacking.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPVekComponent.h"
#include "UTILString.h"
#include "VekAbsoluteOccurrence.h"
#include "VekAbsoluteView.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekForm.h"
#include "VekGeoDatas.h"
#include "VekItem.h"
#include "VekPliesGroup.h"
#include "VekPly.h"
#include "VekRelativeOccurrence.h"
#include "VekScene.h"
#include "VekSequence.h"
#include "VekStacking.h"
#include "VekWorkSpace.h"

namespace rq3vek {

namespace {

// The cast is unchecked, so T must be the class that className stands for; a mismatched pair would
// run the wrong destructor. Deleting through T* rather than VekComponent* is what makes the
// derived part get destroyed. After a true result the pointer dangles.
template <class T>
bool destroyAs(VekComponent* component, const CATUnicodeString& className) {
  if (!component->instanceOf(className)) return false;
  delete static_cast<T*>(component);
  return true;
}

}  // namespace

// The chain relies on || stopping at the first match: once one destroyAs has deleted the
// component, a further instanceOf call would read freed memory. A new destroyable class needs its
// own pair of type and name here, otherwise the result is false and the object stays alive.
bool destroy(VekComponent* component) {
  if (!component) return false;
  return destroyAs<RQ3CAAVekDocument>(component, _CteRQ3CAAVekDOCUMENT_CLASSNAME) ||
         destroyAs<VekDocument>(component, _CteVekDOCUMENT_CLASSNAME) ||
         destroyAs<RQ3CAAVekFile>(component, _CteRQ3CAAVekFILE_CLASSNAME) ||
         destroyAs<VekFile>(component, _CteVekFILE_CLASSNAME) ||
         destroyAs<RQ3CAAVekForm>(component, _CteRQ3CAAVekFORM_CLASSNAME) ||
         destroyAs<VekForm>(component, _CteVekFORM_CLASSNAME) ||
         destroyAs<RQ3CAAVekItem>(component, _CteRQ3CAAVekITEM_CLASSNAME) ||
         destroyAs<VekItem>(component, _CteVekITEM_CLASSNAME) ||
         destroyAs<RQ3CAAVekWorkSpace>(component, _CteRQ3CAAVekWORKSPACE_CLASSNAME) ||
         destroyAs<VekWorkSpace>(component, _CteVekWORKSPACE_CLASSNAME) ||
         destroyAs<RQ3CAAVekAbsoluteOccurrence>(component, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME) ||
         destroyAs<VekAbsoluteOccurrence>(component, _CteVekABSOLUTEOCCURRENCE_CLASSNAME) ||
         destroyAs<RQ3CAAVekAbsoluteView>(component, _CteRQ3CAAVekABSOLUTEVIEW_CLASSNAME) ||
         destroyAs<VekAbsoluteView>(component, _CteVekABSOLUTEVIEW_CLASSNAME) ||
         destroyAs<RQ3CAAVekRelativeOccurrence>(component, _CteRQ3CAAVekRELATIVEOCCURRENCE_CLASSNAME) ||
         destroyAs<VekRelativeOccurrence>(component, _CteVekRELATIVEOCCURRENCE_CLASSNAME) ||
         destroyAs<RQ3CAAVekScene>(component, _CteRQ3CAAVekSCENE_CLASSNAME) ||
         destroyAs<VekScene>(component, _CteVekSCENE_CLASSNAME) ||
         destroyAs<RQ3CAAVekGeoDatas>(component, _CteRQ3CAAVekGEODATAS_CLASSNAME) ||
         destroyAs<VekGeoDatas>(component, _CteVekGEODATAS_CLASSNAME) ||
         destroyAs<RQ3CAAVekStacking>(component, kStackingClassName) ||
         destroyAs<VekStacking>(component, _CteVekSTACKING_CLASSNAME) ||
         destroyAs<RQ3CAAVekPliesGroup>(component, kPliesGroupClassName) ||
         destroyAs<VekPliesGroup>(component, _CteVekPLIES_GROUP_CLASSNAME) ||
         destroyAs<RQ3CAAVekSequence>(component, kSequenceClassName) ||
         destroyAs<VekSequence>(component, _CteVekSEQUENCE_CLASSNAME) ||
         destroyAs<RQ3CAAVekPly>(component, kPlyClassName) ||
         destroyAs<VekPly>(component, _CteVekPLY_CLASSNAME);
}

// Both levels store void*, so the casts hold only if the outer values are maps of this same type
// and the inner values were stored as VekComponent*. The list is appended to, not cleared, so
// several calls can build up one list; a target reached under two keys appears twice.
void collectTargets(TYPMapCATUnicodeStringPVoid* names, std::vector<VekComponent*>& out) {
  if (!names) return;
  for (TYPMapCATUnicodeStringPVoidIterator it = names->beginIterator(); !it.end(); it.next()) {
    auto* keys = static_cast<TYPMapCATUnicodeStringPVoid*>(it.getObject());
    if (!keys) continue;
    for (TYPMapCATUnicodeStringPVoidIterator k = keys->beginIterator(); !k.end(); k.next())
      if (auto* component = static_cast<VekComponent*>(k.getObject())) out.push_back(component);
  }
}

void collectTargets(TYPVectorPVekComponent* components, std::vector<VekComponent*>& out) {
  // The null test on the vector sits in the loop condition, so a null vector gives zero passes.
  for (int i = 0; components && i < components->size(); ++i)
    if ((*components)[i]) out.push_back((*components)[i]);
}

void destroyEach(const std::vector<VekComponent*>& components) {
  // Once each, in the order given: a work space hands over one per occurrence, so
  // the ones done are marked in a sorted copy rather than in a tree of nodes.
  std::vector<VekComponent*> sorted(components);
  // Sorting and searching compare pointer values only and never dereference them, so the lists may
  // go on holding pointers to components already deleted.
  std::sort(sorted.begin(), sorted.end());
  std::vector<bool> done(sorted.size(), false);
  for (VekComponent* component : components) {
    if (!component) continue;
    // lower_bound gives the first slot of equal pointers, so duplicates share one flag. For input
    // {B, A, B} with A below B, sorted is {A, B, B}: B marks slot 1, A marks slot 0, and the
    // second B finds slot 1 set and is skipped.
    const size_t at =
        static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), component) - sorted.begin());
    if (done[at]) continue;
    done[at] = true;
    destroy(component);
  }
}

// The static type of the pointer selects which print runs, hence a cast for each class that has
// its own dump. Stackings, plies groups, sequences and plies have no branch and get the base dump
// at the end.
CATUnicodeString print(VekComponent* component, int style) {
  if (!component) return CATUnicodeString();
  if (auto* document = exactly<RQ3CAAVekDocument>(component, _CteRQ3CAAVekDOCUMENT_CLASSNAME))
    return document->print(style);
  if (auto* file = exactly<RQ3CAAVekFile>(component, _CteRQ3CAAVekFILE_CLASSNAME)) return file->print(style);
  if (auto* form = exactly<RQ3CAAVekForm>(component, _CteRQ3CAAVekFORM_CLASSNAME)) return form->print(style);
  if (auto* workSpace = exactly<RQ3CAAVekWorkSpace>(component, _CteRQ3CAAVekWORKSPACE_CLASSNAME))
    return workSpace->print(style);
  if (auto* item = exactly<RQ3CAAVekItem>(component, _CteRQ3CAAVekITEM_CLASSNAME)) return item->print(style);
  if (auto* occurrence =
          exactly<RQ3CAAVekAbsoluteOccurrence>(component, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME))
    return occurrence->print(style);
  if (auto* view = exactly<RQ3CAAVekAbsoluteView>(component, _CteRQ3CAAVekABSOLUTEVIEW_CLASSNAME))
    return view->print(style);
  if (auto* relative =
          exactly<RQ3CAAVekRelativeOccurrence>(component, _CteRQ3CAAVekRELATIVEOCCURRENCE_CLASSNAME))
    return relative->print(style);
  if (auto* scene = exactly<RQ3CAAVekScene>(component, _CteRQ3CAAVekSCENE_CLASSNAME))
    return scene->print(style);
  return component->print(style);
}

// Style 0 uses only the context, and style 1 only id and from. With id "A" and from "B", style 1
// writes a class element whose Id and Name are both A, then a generalization From B To A.
CATUnicodeString dumpFrame(int style, const CATUnicodeString& context, const CATUnicodeString& id,
                           const CATUnicodeString& from) {
  if (style == 0) return context + "____\n";
  if (style != 1) return "unknown style";
  CATUnicodeString text;
  text += "\t\t<Class Id=\"" + id + "\" Name=\"" + id + "\">\n";
  text += "\t\t\t<ModelChildren>\n";
  text += "\t\t\t</ModelChildren>\n";
  text += "\t\t</Class>\n";
  // The generalization's Id comes from genUuid() on each call, while the class element keeps the
  // caller's id, which To must repeat for the two elements to match.
  text += "\t\t<Generalization From=\"" + from + "\" Id=\"" + UTILString::genUuid() + "\" Name=\"\" To=\"" +
          id + "\" />\n";
  return text;
}

}  // namespace rq3vek
