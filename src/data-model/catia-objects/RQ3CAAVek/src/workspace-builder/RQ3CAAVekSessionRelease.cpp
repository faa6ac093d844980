// The model's teardown: every relation link once, the registered components as
// their own classes, and what the registered components reach without being
// registered.
#include <set>
#include <vector>

#include "CATBaseUnknown.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPMapIntPVoid.h"
#include "TYPVectorPVekComponent.h"
#include "TYPVectorPVekDocument.h"
#include "TYPVectorPVekFile.h"
#include "TYPVectorPVekForm.h"
#include "TYPVectorPVekLink.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekForm.h"
#include "VekItem.h"
#include "VekLink.h"
#include "VekWorkSpace.h"

namespace {

// The registered classes the teardown destroys, with the word of its journal.
struct Kind {
  const CATUnicodeString* className;
  const char* word;
};
const Kind kRegisteredKinds[] = {
    {&_CteRQ3CAAVekDOCUMENT_CLASSNAME, "document"},   {&_CteVekDOCUMENT_CLASSNAME, "document"},
    {&_CteRQ3CAAVekFILE_CLASSNAME, "file"},           {&_CteVekFILE_CLASSNAME, "file"},
    {&_CteRQ3CAAVekITEM_CLASSNAME, "item"},           {&_CteVekITEM_CLASSNAME, "item"},
    {&_CteRQ3CAAVekWORKSPACE_CLASSNAME, "workspace"}, {&_CteVekWORKSPACE_CLASSNAME, "workspace"},
};

const char* registeredKind(VekComponent* component) {
  for (const Kind& kind : kRegisteredKinds)
    if (component->instanceOf(*kind.className)) return kind.word;
  return nullptr;
}

// The walk over the model: the registered components, the occurrences of
// work spaces and documents (their owners destroy them), the forms that
// CATIA-side documents destroy themselves, and what is reached without being
// registered or owned: forms, files and documents filed under a document's
// references, forms of items, and documents at either end of a relation link.
class ModelWalk {
 public:
  explicit ModelWalk(const std::vector<VekComponent*>& registered)
      : _registered(registered.begin(), registered.end()), _queue(registered) {
    for (VekComponent* component : registered) _seen.insert(component);
    while (!_queue.empty()) {
      VekComponent* component = _queue.back();
      _queue.pop_back();
      visit(component);
    }
  }

  const std::vector<VekLink*>& links() const { return _links; }
  // Reached, neither registered nor destroyed by an owner: in the order found.
  std::vector<VekComponent*> unowned() const {
    std::vector<VekComponent*> out;
    for (VekComponent* component : _reached)
      if (!_owned.count(component)) out.push_back(component);
    return out;
  }

 private:
  void reach(VekComponent* component, bool destroyHere) {
    if (!component || _registered.count(component)) return;
    if (_seen.insert(component).second) _queue.push_back(component);
    if (destroyHere && _reachedSet.insert(component).second) _reached.push_back(component);
  }
  void own(TYPMapCATUnicodeStringPVoid* map) {
    if (!map) return;
    for (TYPMapCATUnicodeStringPVoidIterator it = map->beginIterator(); !it.end(); it.next()) {
      auto* component = static_cast<VekComponent*>(it.getObject());
      if (!component) continue;
      _owned.insert(component);
      reach(component, false);
    }
  }
  void walkOnly(TYPMapCATUnicodeStringPVoid* map) {
    if (!map) return;
    for (TYPMapCATUnicodeStringPVoidIterator it = map->beginIterator(); !it.end(); it.next())
      reach(static_cast<VekComponent*>(it.getObject()), false);
  }
  template <class Vector>
  void reachAll(Vector* vector) {
    for (int i = 0; vector && i < vector->size(); ++i) reach((*vector)[i], true);
    delete vector;
  }

  void visit(VekComponent* component) {
    TYPVectorPVekLink found;
    component->getAllLinks(found);
    for (int i = 0; i < found.size(); ++i) {
      VekLink* link = found[i];
      if (!link || !_linkSet.insert(link).second) continue;
      _links.push_back(link);
      for (VekComponent* end : {link->get_Primary(), link->get_Secondary()})
        if (end && end->isAKindOf(_CteVekDOCUMENT_CLASSNAME)) reach(end, true);
    }
    if (component->isAKindOf(_CteVekDOCUMENT_CLASSNAME)) {
      auto* document = static_cast<VekDocument*>(component);
      walkOnly(document->getLinkedComponentAbsoluteOccurrences());
      if (component->instanceOf(_CteRQ3CAAVekDOCUMENT_CLASSNAME)) {
        own(document->getLinkedPublications());
        own(document->getLinkedCATIADocAttributesForms());
      }
      reachAll(document->getAllLinkedForms());
      reachAll(document->getAllLinkedFiles());
      reachAll(document->getAllLinkedDocuments());
    } else if (component->isAKindOf(_CteVekITEM_CLASSNAME)) {
      reachAll(static_cast<VekItem*>(component)->getAllLinkedForms());
    } else if (component->isAKindOf(_CteVekWORKSPACE_CLASSNAME)) {
      walkOnly(static_cast<VekWorkSpace*>(component)->getLinkedAbsoluteOccurrences());
      // What a work space destroys with itself is its own, even when a
      // document links it (the sheet files of two drawings whose sheets have
      // the same name).
      if (component->instanceOf(_CteRQ3CAAVekWORKSPACE_CLASSNAME))
        if (const TYPVectorPVekComponent* made =
                static_cast<RQ3CAAVekWorkSpace*>(component)->getUnownedComponents())
          for (int i = 0; i < made->size(); ++i)
            if ((*made)[i]) _owned.insert((*made)[i]);
    }
  }

  std::set<VekComponent*> _registered;
  std::vector<VekComponent*> _queue;
  std::set<VekComponent*> _seen;
  std::set<VekComponent*> _owned;
  std::vector<VekComponent*> _reached;
  std::set<VekComponent*> _reachedSet;
  std::vector<VekLink*> _links;
  std::set<VekLink*> _linkSet;
};

}  // namespace

long RQ3CAAVekSession::getAllLinks(TYPVectorPVekLink& links) {
  links.clear();
  std::set<VekLink*> seen;
  for (TYPMapCATUnicodeStringPVoid* components : {getDocuments(), getFiles(), getItems(), getWorkSpaces()}) {
    if (!components) continue;
    for (TYPMapCATUnicodeStringPVoidIterator it = components->beginIterator(); !it.end(); it.next()) {
      auto* component = static_cast<VekComponent*>(it.getObject());
      if (!component) continue;
      TYPVectorPVekLink found;
      component->getAllLinks(found);
      for (int i = 0; i < found.size(); ++i)
        if (found[i] && seen.insert(found[i]).second) links.push_back(found[i]);
    }
  }
  return 0;
}

void RQ3CAAVekSession::deleteModel() {
  std::vector<VekComponent*> registered;
  for (TYPMapCATUnicodeStringPVoid* components : {getDocuments(), getFiles(), getItems(), getWorkSpaces()}) {
    if (!components) continue;
    for (TYPMapCATUnicodeStringPVoidIterator it = components->beginIterator(); !it.end(); it.next())
      if (auto* component = static_cast<VekComponent*>(it.getObject())) registered.push_back(component);
  }
  // What the doors made and the registry did not take goes with the model.
  if (_p_unregistered) {
    for (int i = 0; i < _p_unregistered->size(); ++i) registered.push_back((*_p_unregistered)[i]);
    _p_unregistered->clear();
  }
  if (registered.empty()) return;
  ModelWalk walk(registered);

  for (VekLink* link : walk.links()) delete link;

  const bool debug = rq3vek::debugMode();
  int documents = 0, files = 0, items = 0, workSpaces = 0;
  for (VekComponent* component : registered) {
    const char* kind = registeredKind(component);
    // Other classes are not the registry's to destroy; a class this library
    // does not build yet cannot be destroyed as its own.
    if (!kind || !rq3vek::destroy(component) || !debug) continue;
    int& count = kind[0] == 'd' ? documents : kind[0] == 'f' ? files : kind[0] == 'i' ? items : workSpaces;
    rq3vek::journal()->writeMsg("delete element as %s %d", kind, ++count);
  }
  for (VekComponent* component : walk.unowned()) rq3vek::destroy(component);
}

void RQ3CAAVekSession::keepUnregistered(VekComponent* component) {
  if (!component || !_p_unregistered) return;
  for (int i = 0; i < _p_unregistered->size(); ++i)
    if ((*_p_unregistered)[i] == component) return;
  _p_unregistered->push_back(component);
}

long RQ3CAAVekSession::release() {
  EMHOperation trace(_CteCLASS_NAME, "release");
  // No handle written before names anything afterwards.
  _issued_handles.clear();
  deleteModel();
  // The registry's maps and every option.
  VekSession::release();

  if (_p_products_by_mask) {
    for (TYPMapIntPVoidIterator it = _p_products_by_mask->beginIterator(); !it.end(); it.next()) {
      auto* products = static_cast<CATListPtrCATBaseUnknown*>(it.getObject());
      if (!products) continue;
      for (int i = 1; i <= products->Size(); ++i)
        if ((*products)[i]) (*products)[i]->Release();
      delete products;
    }
    _p_products_by_mask->clear();
  }
  for (int i = 1; i <= _selected_objects.Size(); ++i)
    if (_selected_objects[i]) _selected_objects[i]->Release();
  _selected_objects.RemoveAll();
  RQ3CAAToolsDummyPart::kill();
  _p_active_document = nullptr;
  return trace.end(0L);
}
