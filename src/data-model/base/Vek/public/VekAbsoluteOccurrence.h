// One instance in the occurrence tree of a work space, identified by its path
// from the work space's root ("+++"-joined instance names, or occurrence
// identifiers). It knows its work space or its parent occurrence, its children,
// its definition item, its relative occurrence, its views and its scenes.
#pragma once

#include "CATUnicodeString.h"
#include "VekComponent.h"
#include "WinTypes.h"

class TYPMapCATUnicodeStringPVoid;
class TYPVectorPVekComponent;
class TYPVectorPVekLink;
class VekAbsoluteView;
class VekDocument;
class VekItem;
class VekRelativeOccurrence;
class VekScene;
class VekWorkSpace;

class VekAbsoluteOccurrence : public VekComponent {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "VekAbsoluteOccurrence::"

  VekAbsoluteOccurrence();
  // The parent is a work space or an absolute occurrence; the UID becomes the
  // path of instance names (or, without an instance name, of occurrence
  // identifiers). Under an occurrence both ends register the parent link. A
  // wrong parent is reported on standard output and leaves the object empty.
  VekAbsoluteOccurrence(CATUnicodeString occurrenceId, CATUnicodeString instanceName, VekComponent* parent);
  ~VekAbsoluteOccurrence();

  CATUnicodeString getOccUID();
  CATUnicodeString getInstanceName();
  CATUnicodeString getPathOccUIDS();
  CATUnicodeString getPathInstanceNames();
  long getHideInAnyContext(unsigned char& hidden);
  long setHideInAnyContext(unsigned char hidden);

  // Each files the other component on this side only.
  void linkWorkSpace(VekWorkSpace* workSpace);
  void linkParentAbsoluteOccurrence(VekAbsoluteOccurrence* parent);
  void linkChildAbsoluteOccurrence(VekAbsoluteOccurrence* child);
  void linkItem(VekItem* item);
  void linkRelativeOccurrence(VekRelativeOccurrence* relativeOccurrence);
  void linkAbsoluteView(VekAbsoluteView* view);
  void linkScene(VekScene* scene);

  VekWorkSpace* getLinkedWorkSpace();
  VekAbsoluteOccurrence* getLinkedParentAbsoluteOccurrence();
  // Own key map of the children.
  TYPMapCATUnicodeStringPVoid* getLinkedChildAbsoluteOccurrences();
  VekAbsoluteOccurrence* getLinkedChildAbsoluteOccurrence(int index);
  VekItem* getLinkedItem();
  VekRelativeOccurrence* getLinkedRelativeOccurrence();
  VekScene* getLinkedScene(CATUnicodeString signature);
  // Own link-name map of the scenes (scene UID -> key map).
  TYPMapCATUnicodeStringPVoid* getLinkedScenes();
  VekAbsoluteView* getLinkedAbsoluteView(CATUnicodeString signature);
  // The first view whose context item has the item's UID.
  VekAbsoluteView* getLinkedAbsoluteView(VekItem* context);
  // New map "p_map_result" (view UID -> view), or null without views.
  TYPMapCATUnicodeStringPVoid* getLinkedAbsoluteViews();

  // A new document (not registered) joined by a new relation link
  // "CATIA_componentShapeRep_Link_type" carrying "ShapeRepName".
  VekDocument* addComponentShapeRepresentation(CATUnicodeString shapeRepName, CATUnicodeString documentId);
  void linkComponentShapeRepresentation(CATUnicodeString shapeRepName, VekDocument* document);
  // New vector or null.
  TYPVectorPVekLink* getLinkedComponentShapeRepresentations();

  // A new scene attached to this occurrence and the item.
  VekScene* createScene(VekItem* context, CATUnicodeString signature);

  // The instance-name path from here up to (not including) the ancestor whose
  // definition is the context item, then the item's UID; E_FAIL (empty) when
  // no ancestor level has that item.
  long buildAbsoluteViewSignature(VekItem* context, CATUnicodeString& signature);
  // New vector, root first: the top occurrence's work space, the top
  // occurrence, ... the direct parent. 0.
  long getAllParents(TYPVectorPVekComponent*& parents);
  // New vector of this occurrence's views in the contexts of its ancestors,
  // from the direct parent up to the work space; null without parents.
  long getAllAbsViews(TYPVectorPVekComponent*& views);
  // New map "p_returned_map" (UID -> ancestor): ancestor occurrences and the
  // top one's work space.
  TYPMapCATUnicodeStringPVoid* getAllParentComponents();

 private:
  // The definition item of the level above: the parent occurrence's, or the
  // work space's item.
  static VekItem* itemAbove(VekAbsoluteOccurrence* occurrence, VekAbsoluteOccurrence*& parent);
  void appendInstanceLevel(CATUnicodeString& signature);
};
