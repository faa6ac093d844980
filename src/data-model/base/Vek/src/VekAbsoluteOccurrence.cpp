/*
 * Builds and navigates the tree of occurrences that hangs below a work space. The parent-taking
 * constructor derives each node's paths and UID from its parent's stored paths, so a parent must
 * be complete before its children are made. The link methods record typed links in the base
 * component, and the getters read them back by the same link type and name. On top of these links,
 * upward walks through parent occurrences to the work space yield ancestor lists and the
 * signatures under which context items file absolute views.
 */
#include "VekAbsoluteOccurrence.h"

#include <cstdio>

#include "CATListOfCATUnicodeString.h"
#include "EnumLinkType.h"
#include "JNLManager.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPVekComponent.h"
#include "TYPVectorPVekLink.h"
#include "UTILString.h"
#include "VekAbsoluteView.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekItem.h"
#include "VekLink.h"
#include "VekModelMaps.h"
#include "VekRelativeOccurrence.h"
#include "VekScene.h"
#include "VekWorkSpace.h"

const CATUnicodeString VekAbsoluteOccurrence::_CteCLASS_NAME("VekAbsoluteOccurrence::");

namespace {

const CATUnicodeString kNoTag;
const CATUnicodeString kComponentTag("VekComponent");

// "+++" and the pieces of a "/"-separated component chain, last piece first.
void appendParentComponents(CATUnicodeString& signature, const CATUnicodeString& parentComp) {
  // The list counts from 1, and walking it backwards puts the innermost piece first: "A/B" adds
  // "+++B+++A". An empty chain adds nothing, not even a separator.
  if (parentComp.IsNull()) return;
  CATListValCATUnicodeString pieces;
  UTILString::split(parentComp, "/", pieces);
  for (int i = pieces.Size(); i >= 1; --i) signature += _CteVekPATH_SEPARATOR + pieces[i];
}

}  // namespace

// Sets the class name only: such a node has no UID, paths or links until the caller supplies them.
VekAbsoluteOccurrence::VekAbsoluteOccurrence() { set_ClassName(_CteVekABSOLUTEOCCURRENCE_CLASSNAME); }

// Accepts a work space or another occurrence as parent. With any other parent, or none, it prints
// a message and leaves a node that has its class name but no properties, UID or links from here. A
// work space parent contributes only its UID, so linking to it takes a separate call, whereas a
// parent occurrence is linked in both directions.
VekAbsoluteOccurrence::VekAbsoluteOccurrence(CATUnicodeString occurrenceId, CATUnicodeString instanceName,
                                             VekComponent* parent) {
  set_ClassName(_CteVekABSOLUTEOCCURRENCE_CLASSNAME);
  if (!parent) {
    std::printf("Error : parent component of an absolute occurrence cannot be null\n");
    return;
  }
  bool underOccurrence = parent->isAbsolute();
  if (!underOccurrence && !parent->isWorkSpace()) {
    std::printf("Error : parent component is not wsp nore abs\n");
    return;
  }
  addStringProperty(_CteVekPROP_OCC_UID, occurrenceId);
  addStringProperty(_CteVekPROP_INSTANCE_NAME, instanceName);
  addStringProperty(_CteVekPROP_PARENT_UID, parent->get_UID());
  // An occurrence directly under a work space starts the path with its own identifier; a deeper
  // one extends its parent's path, so "b" under "a" gives "a+++b". An empty identifier leaves both
  // this path and the UID unset here.
  if (!occurrenceId.IsNull()) {
    CATUnicodeString path = underOccurrence ? parent->getStringProperty(_CteVekPROP_PATH_OCC_UID) +
                                                  _CteVekPATH_SEPARATOR + occurrenceId
                                            : occurrenceId;
    addStringProperty(_CteVekPROP_PATH_OCC_UID, path);
    set_UID(path);
  }
  // Runs after the identifier block on purpose: when both texts are given, the instance name path
  // replaces the identifier path as UID. The identifier path remains available as a property.
  if (!instanceName.IsNull()) {
    CATUnicodeString path = underOccurrence ? parent->getStringProperty(_CteVekPROP_PATH_INSTANCE_NAME) +
                                                  _CteVekPATH_SEPARATOR + instanceName
                                            : instanceName;
    addStringProperty(_CteVekPROP_PATH_INSTANCE_NAME, path);
    set_UID(path);
  }
  // The links come last, when the UID already has its final value, so whatever reads it while
  // linking sees the full path. The cast relies on the isAbsolute test above.
  if (underOccurrence) {
    auto* parentOccurrence = static_cast<VekAbsoluteOccurrence*>(parent);
    linkParentAbsoluteOccurrence(parentOccurrence);
    parentOccurrence->linkChildAbsoluteOccurrence(this);
  }
}

VekAbsoluteOccurrence::~VekAbsoluteOccurrence() {}

CATUnicodeString VekAbsoluteOccurrence::getOccUID() { return getStringProperty(_CteVekPROP_OCC_UID); }
CATUnicodeString VekAbsoluteOccurrence::getInstanceName() {
  return getStringProperty(_CteVekPROP_INSTANCE_NAME);
}
CATUnicodeString VekAbsoluteOccurrence::getPathOccUIDS() {
  return getStringProperty(_CteVekPROP_PATH_OCC_UID);
}
CATUnicodeString VekAbsoluteOccurrence::getPathInstanceNames() {
  return getStringProperty(_CteVekPROP_PATH_INSTANCE_NAME);
}

long VekAbsoluteOccurrence::getHideInAnyContext(unsigned char& hidden) {
  hidden = getBooleanProperty(_CteVekPROP_IS_HIDE_IN_CONTEXT);
  return 0;
}

long VekAbsoluteOccurrence::setHideInAnyContext(unsigned char hidden) {
  addBooleanProperty(_CteVekPROP_IS_HIDE_IN_CONTEXT, hidden);
  return 0;
}

void VekAbsoluteOccurrence::linkWorkSpace(VekWorkSpace* workSpace) { addParentComponent(workSpace, ABS_WSP); }

// Records the upward half of the relation only; linkChildAbsoluteOccurrence on the parent records
// the downward half, and the two must be called as a pair to keep the tree walkable both ways.
void VekAbsoluteOccurrence::linkParentAbsoluteOccurrence(VekAbsoluteOccurrence* parent) {
  addParentAbsolute(parent, ABS_ABS, _CteLINKNAME_PARENT);
}

void VekAbsoluteOccurrence::linkChildAbsoluteOccurrence(VekAbsoluteOccurrence* child) {
  addAbsolute(child, ABS_ABS, _CteLINKNAME_CHILD);
}

void VekAbsoluteOccurrence::linkItem(VekItem* item) { addComponent(item, ABS_ITM, _CteLINKNAME_DEFINITION); }

// Besides the link, keeps the relative occurrence's UID as a property, as it stands at the time of
// linking. Null is ignored.
void VekAbsoluteOccurrence::linkRelativeOccurrence(VekRelativeOccurrence* relativeOccurrence) {
  if (!relativeOccurrence) return;
  addComponent(relativeOccurrence, ABS_REL, _CteLINKNAME_DEFINITION);
  addStringProperty(_CteVekPROP_RELATIVE_UID, relativeOccurrence->get_UID());
}

// The view's UID serves as link name, which is what lets getLinkedAbsoluteView find it by
// signature.
void VekAbsoluteOccurrence::linkAbsoluteView(VekAbsoluteView* view) {
  if (view) addComponent(view, ABS_ABV, view->get_UID());
}

void VekAbsoluteOccurrence::linkScene(VekScene* scene) {
  if (scene) addComponent(scene, ABS_SCENE, scene->get_UID());
}

VekWorkSpace* VekAbsoluteOccurrence::getLinkedWorkSpace() {
  return static_cast<VekWorkSpace*>(getFirstComponent(ABS_WSP, _CteLINKNAME_PARENT));
}

VekAbsoluteOccurrence* VekAbsoluteOccurrence::getLinkedParentAbsoluteOccurrence() {
  return static_cast<VekAbsoluteOccurrence*>(getFirstComponent(ABS_ABS, _CteLINKNAME_PARENT));
}

TYPMapCATUnicodeStringPVoid* VekAbsoluteOccurrence::getLinkedChildAbsoluteOccurrences() {
  return getChildrenComponents(ABS_ABS);
}

VekAbsoluteOccurrence* VekAbsoluteOccurrence::getLinkedChildAbsoluteOccurrence(int index) {
  return static_cast<VekAbsoluteOccurrence*>(getChildrenComponent(ABS_ABS, index));
}

VekItem* VekAbsoluteOccurrence::getLinkedItem() {
  return static_cast<VekItem*>(getFirstComponent(ABS_ITM, _CteLINKNAME_DEFINITION));
}

VekRelativeOccurrence* VekAbsoluteOccurrence::getLinkedRelativeOccurrence() {
  return static_cast<VekRelativeOccurrence*>(getFirstComponent(ABS_REL, _CteLINKNAME_DEFINITION));
}

VekScene* VekAbsoluteOccurrence::getLinkedScene(CATUnicodeString signature) {
  return static_cast<VekScene*>(getFirstComponent(ABS_SCENE, signature));
}

TYPMapCATUnicodeStringPVoid* VekAbsoluteOccurrence::getLinkedScenes() { return getComponents(ABS_SCENE); }

VekAbsoluteView* VekAbsoluteOccurrence::getLinkedAbsoluteView(CATUnicodeString signature) {
  return static_cast<VekAbsoluteView*>(getFirstComponent(ABS_ABV, signature));
}

// Returns the first view, in map order, whose context has the same UID as the given item; the
// comparison is by UID, so a different object for the same item also matches.
VekAbsoluteView* VekAbsoluteOccurrence::getLinkedAbsoluteView(VekItem* context) {
  if (!context) return nullptr;
  TYPMapCATUnicodeStringPVoid* views = getLinkedAbsoluteViews();
  if (!views) return nullptr;
  CATUnicodeString contextUID = context->get_UID();
  VekAbsoluteView* found = nullptr;
  for (TYPMapCATUnicodeStringPVoidIterator it = views->beginIterator(); !it.end() && !found; it.next()) {
    auto* view = static_cast<VekAbsoluteView*>(it.getObject());
    VekItem* viewContext = view ? view->getContext() : nullptr;
    if (viewContext && viewContext->get_UID() == contextUID) found = view;
  }
  // The map was newly made for this call and is released here; the views it pointed to live on, as
  // the one returned does.
  delete views;
  return found;
}

// Links are stored in two levels, link name and then key; this flattens them into one new map from
// view UID to view, which the caller must delete. Null means no view links at all.
TYPMapCATUnicodeStringPVoid* VekAbsoluteOccurrence::getLinkedAbsoluteViews() {
  TYPMapCATUnicodeStringPVoid* names = getComponents(ABS_ABV);
  if (!names || names->size() == 0) return nullptr;
  auto* result = new TYPMapCATUnicodeStringPVoid("p_map_result", VekModelMaps::kLinkBuckets);
  for (TYPMapCATUnicodeStringPVoidIterator name = names->beginIterator(); !name.end(); name.next()) {
    auto* keys = static_cast<TYPMapCATUnicodeStringPVoid*>(name.getObject());
    if (!keys) continue;
    for (TYPMapCATUnicodeStringPVoidIterator it = keys->beginIterator(); !it.end(); it.next()) {
      auto* view = static_cast<VekComponent*>(it.getObject());
      if (view) result->insert(view->get_UID(), view, kComponentTag);
    }
  }
  return result;
}

// The new document is returned even when no link to it could be made.
VekDocument* VekAbsoluteOccurrence::addComponentShapeRepresentation(CATUnicodeString shapeRepName,
                                                                    CATUnicodeString documentId) {
  auto* document = new VekDocument(documentId);
  linkComponentShapeRepresentation(shapeRepName, document);
  return document;
}

// The shape name goes on the link, not on the document, so it belongs to this pairing alone.
// Without a link the name is dropped.
void VekAbsoluteOccurrence::linkComponentShapeRepresentation(CATUnicodeString shapeRepName,
                                                             VekDocument* document) {
  if (!document) return;
  if (VekLink* link = addGRMLink(_CteCATIA_componentShapeRep_Link_type, document))
    link->addStringProperty(_CteVekPROP_SHAPE_REP_NAME, shapeRepName);
}

TYPVectorPVekLink* VekAbsoluteOccurrence::getLinkedComponentShapeRepresentations() {
  return getGRMLinks(_CteCATIA_componentShapeRep_Link_type, _CteVekABSOLUTEOCCURRENCE_CLASSNAME,
                     _CteVekDOCUMENT_CLASSNAME);
}

// Files the scene with both the occurrence and the context item. A null context is accepted, and
// then only the occurrence gets the link.
VekScene* VekAbsoluteOccurrence::createScene(VekItem* context, CATUnicodeString signature) {
  auto* scene = new VekScene(this, context, signature);
  linkScene(scene);
  if (context) context->linkScene(scene);
  return scene;
}

// Finds the item one level up and reports the parent occurrence through the reference. A null
// parent together with an item means that the top was reached and the item is the work space's.
VekItem* VekAbsoluteOccurrence::itemAbove(VekAbsoluteOccurrence* occurrence, VekAbsoluteOccurrence*& parent) {
  parent = occurrence->getLinkedParentAbsoluteOccurrence();
  if (parent) return parent->getLinkedItem();
  VekWorkSpace* workSpace = occurrence->getLinkedWorkSpace();
  return workSpace ? workSpace->getItem() : nullptr;
}

void VekAbsoluteOccurrence::appendInstanceLevel(CATUnicodeString& signature) {
  signature += getInstanceName();
  appendParentComponents(signature, getStringProperty(_CteVekPROP_PARENT_COMP));
}

// Climbs from this occurrence until an item with the context's UID is met, adding one instance
// level per step. For "B.1" under "A.1" in a work space whose item is "P", context "P" gives
// "B.1+++A.1+++P", while the item of "A.1" as context gives "B.1+++" and that item's UID. The
// output is emptied first and stays empty on E_FAIL, which is returned for a null context, one not
// found above, or a level without item met on the way.
long VekAbsoluteOccurrence::buildAbsoluteViewSignature(VekItem* context, CATUnicodeString& signature) {
  signature = CATUnicodeString();
  if (!context) return E_FAIL;
  CATUnicodeString contextUID = context->get_UID();
  CATUnicodeString built;
  appendInstanceLevel(built);
  VekAbsoluteOccurrence* parent = nullptr;
  VekItem* candidate = itemAbove(this, parent);
  while (parent && candidate && candidate->get_UID() != contextUID) {
    built += _CteVekPATH_SEPARATOR;
    parent->appendInstanceLevel(built);
    // Passing the same variable twice works because the occurrence is taken by value and the
    // parent by reference: the old parent is still the one examined while the variable moves up.
    candidate = itemAbove(parent, parent);
  }
  if (!candidate || candidate->get_UID() != contextUID) return E_FAIL;
  signature = built + _CteVekPATH_SEPARATOR + contextUID;
  return 0;
}

// Gives a new vector, to be deleted by the caller, ordered from the top down: the work space first
// if linked, the direct parent last. An orphan gets an empty vector and a journal message, still
// with return value 0.
long VekAbsoluteOccurrence::getAllParents(TYPVectorPVekComponent*& parents) {
  static const CATUnicodeString context = _CteCLASS_NAME + "getAllParents";
  JNLManager* journal = JNLManager::getInstance();
  journal->writeFunctionBegin(context.CastToCharPtr(), "");
  parents = new TYPVectorPVekComponent();
  VekAbsoluteOccurrence* top = this;
  for (VekAbsoluteOccurrence* parent = getLinkedParentAbsoluteOccurrence(); parent;
       parent = parent->getLinkedParentAbsoluteOccurrence()) {
    parents->push_front(parent);
    top = parent;
  }
  if (VekWorkSpace* workSpace = top->getLinkedWorkSpace()) parents->push_front(workSpace);
  if (parents->size() == 0) journal->writeMsg("getAllParents error : orphan absolute occurence\n");
  journal->writeFunctionEnd(context.CastToCharPtr(), -1);
  return 0;
}

// The same climb as getAllParents, but into a new map keyed by UID, so the levels' order is not
// kept. The caller deletes it.
TYPMapCATUnicodeStringPVoid* VekAbsoluteOccurrence::getAllParentComponents() {
  auto* result = new TYPMapCATUnicodeStringPVoid("p_returned_map", VekModelMaps::kLinkBuckets);
  VekAbsoluteOccurrence* top = this;
  for (VekAbsoluteOccurrence* parent = getLinkedParentAbsoluteOccurrence(); parent;
       parent = parent->getLinkedParentAbsoluteOccurrence()) {
    result->insert(parent->get_UID(), parent, kComponentTag);
    top = parent;
  }
  if (VekWorkSpace* workSpace = top->getLinkedWorkSpace())
    result->insert(workSpace->get_UID(), workSpace, kComponentTag);
  if (top == this && result->size() == 0)
    std::printf("getAllParentComponents error : orphelan absolute occurence\n");
  return result;
}

// Collects the views that define this occurrence in the context of each ancestor. The output stays
// null without ancestors and may be an empty vector when none of them holds a view; the caller
// deletes it.
long VekAbsoluteOccurrence::getAllAbsViews(TYPVectorPVekComponent*& views) {
  static const CATUnicodeString context = _CteCLASS_NAME + "getAllAbsViews";
  JNLManager::getInstance()->writeFunctionBegin(context.CastToCharPtr(), "");
  views = nullptr;
  long rc = 0;
  TYPVectorPVekComponent* parents = nullptr;
  getAllParents(parents);
  if (parents->size() > 0) {
    views = new TYPVectorPVekComponent();
    // Going backwards visits the nearest ancestor first and the work space last, so the views come
    // out from the innermost context to the outermost.
    for (int i = parents->size() - 1; i >= 0; --i) {
      VekComponent* parent = (*parents)[i];
      VekItem* contextItem = nullptr;
      if (parent->isWorkSpace())
        contextItem = static_cast<VekWorkSpace*>(parent)->getItem();
      else
        contextItem = static_cast<VekAbsoluteOccurrence*>(parent)->getLinkedItem();
      if (!contextItem) continue;
      CATUnicodeString signature;
      rc = buildAbsoluteViewSignature(contextItem, signature);
      // A context without signature is passed over and the search goes on, so the returned code
      // reflects only the last signature attempted, and views may have been found even when it is
      // negative.
      if (rc < 0) continue;
      if (VekAbsoluteView* view = contextItem->getLinkedAbsoluteViews(signature)) views->push_back(view);
    }
  }
  delete parents;
  JNLManager::getInstance()->writeFunctionEnd(context.CastToCharPtr(), static_cast<int>(rc));
  return rc;
}
