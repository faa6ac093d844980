// One instance of the product structure seen from the root of a work space
// (an absolute occurrence), bound to its CATIA product. The work-space builder
// makes one for each instance it keeps, fills it once from the product, the
// instance description, the side-file cache and the running process, and links
// it to its item, parent, work space, relative occurrence, views and scenes.
// Everything but the product lives in named properties and typed links of the
// model, so that the description file is written from the properties alone.
//
// Created with new by the builder; the work space (or, for a component, the
// document that holds it) destroys it with itself, never alone. It holds one
// reference on its product and destroys its scenes; its item, documents, views
// and relative occurrences are not its own (views and relative occurrences are
// their items'). Vectors handed out are new and the caller's (not their
// elements). No virtual functions: the model is destroyed through exact classes.
//
//   auto* occurrence = new RQ3CAAVekAbsoluteOccurrence;
//   occurrence->setFrameWorkParametersForAbsolute(workSpace, product, index, cache, "Bolt.CATPart",
//                                                 fullPath, 0, "", 1, nullptr);
//   occurrence->setWorkSpace(workSpace);
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "VekAbsoluteOccurrence.h"
#include "WinTypes.h"

class CATIProduct;
class RQ3CAACache;
class RQ3CAAVekAbsoluteView;
class RQ3CAAVekDocument;
class RQ3CAAVekItem;
class RQ3CAAVekRelativeOccurrence;
class RQ3CAAVekScene;
class RQ3CAAVekWorkSpace;
class TYPVectorCATUnicodeString;
class TYPVectorPRQ3CAAVekAbsoluteOccurrence;
class TYPVectorPRQ3CAAVekAbsoluteView;
class TYPVectorPRQ3CAAVekScene;
class VekComponent;
class VekDocument;

class RQ3CAAVekAbsoluteOccurrence : public VekAbsoluteOccurrence {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAVekAbsoluteOccurrence::"

  RQ3CAAVekAbsoluteOccurrence();
  // Releases the product and destroys the scenes.
  ~RQ3CAAVekAbsoluteOccurrence();

  // ---- Fills: the builder calls exactly one, then links the occurrence.
  // An occurrence with a document of its own under a work space or an
  // occurrence (exact CATIA-side classes): UID, paths, names, index, cache
  // status, mask, action status; sessionDocument: the document already made
  // for the same file (null for a new one), which marks it already treated.
  HRESULT setFrameWorkParametersForAbsolute(VekComponent* parent, CATIProduct* product, int index,
                                            RQ3CAACache* cache, const CATUnicodeString& fileName,
                                            const CATUnicodeString& fullFileName, unsigned char foreign,
                                            const CATUnicodeString& parentComponentPath, int structureLevel,
                                            RQ3CAAVekDocument* sessionDocument);
  // The same with the product's instance in its first product parent and
  // that instance's description as the caller read them
  // (RQ3CAAToolsCommon::getDescribedInstance), not read again.
  HRESULT setFrameWorkParametersForAbsolute(VekComponent* parent, CATIProduct* product, int index,
                                            RQ3CAACache* cache, const CATUnicodeString& fileName,
                                            const CATUnicodeString& fullFileName, unsigned char foreign,
                                            const CATUnicodeString& parentComponentPath, int structureLevel,
                                            RQ3CAAVekDocument* sessionDocument, CATIProduct* instance,
                                            const CATUnicodeString& instanceDescription);
  // A CATIA component (no document of its own): UID uidPrefix + "/" + its
  // instance name; registered with the document that holds it.
  HRESULT setFrameWorkParametersForComponent(VekComponent* parent, CATIProduct* product,
                                             CATUnicodeString uidPrefix, CATUnicodeString componentName,
                                             int index);
  // An ignore node: name, file names and the session's save-manager flag; no UID.
  HRESULT setFrameWorkParametersForIgnoreNode(CATIProduct* product, CATUnicodeString fileName,
                                              CATUnicodeString fullFileName);
  // The instance names from the root down joined with "!"; empty for null.
  static CATUnicodeString buildUID(CATIProduct* product);

  // Creates, fills and links the item (handed out at once, also on failure,
  // then unlinked).
  HRESULT createDefaultItem(const CATUnicodeString& fileName, const CATUnicodeString& uidHint,
                            const CATListValCATUnicodeString& cacheAttributes, RQ3CAAVekItem*& item,
                            unsigned char error, const CATListValCATUnicodeString& pdmAttributes);

  // ---- Plain accessors: 0; getters give the stored value or "", -1, false
  HRESULT getInstanceName(CATUnicodeString& name);
  HRESULT setInstanceName(const CATUnicodeString& name);
  HRESULT getInstanceDescription(CATUnicodeString& description);
  // Line breaks are encoded for one-line transport first.
  HRESULT setInstanceDescription(CATUnicodeString description);
  HRESULT getOccurrenceID(CATUnicodeString& id);
  HRESULT setOccurrenceID(const CATUnicodeString& id);
  HRESULT getParentOccID(CATUnicodeString& id);
  HRESULT setParentOccID(const CATUnicodeString& id);
  HRESULT getPathOccID(CATUnicodeString& path);
  HRESULT setPathOccID(const CATUnicodeString& path);
  HRESULT getPathInstanceName(CATUnicodeString& path);
  HRESULT setPathInstanceName(const CATUnicodeString& path);
  HRESULT getParentComponentName(CATUnicodeString& name);
  HRESULT setParentComponentName(const CATUnicodeString& name);
  HRESULT getComponentName(CATUnicodeString& name);
  // Every "/" becomes "%=%" first.
  HRESULT setComponentName(CATUnicodeString name);
  HRESULT getAbsoluteFileName(CATUnicodeString& name);
  HRESULT setAbsoluteFileName(const CATUnicodeString& name);
  HRESULT getAbsoluteFullFileName(CATUnicodeString& path);
  HRESULT setAbsoluteFullFileName(const CATUnicodeString& path);
  HRESULT getAbsoluteIndice(int& index);
  HRESULT setAbsoluteIndice(int index);
  HRESULT getMatrixAction(int& action);
  HRESULT setMatrixAction(int action);
  HRESULT getModifiedStatus(int* status);
  HRESULT setModifiedStatus(int status);
  HRESULT getActionStatus(int* status);
  HRESULT getAsNeedUpdateInstanceProperties(unsigned char& need);
  HRESULT setAsNeedUpdateInstanceProperties(unsigned char need);
  HRESULT isAComponent(unsigned char& component);
  HRESULT setAsComponent(unsigned char component);
  HRESULT isAForeignFile(unsigned char& foreign);
  HRESULT isAPseudoForeignFile(unsigned char& pseudo);
  HRESULT isAnIgnoreNode(unsigned char& ignore);
  HRESULT isABrokenIcon(unsigned char& broken);
  // "Modified_Flag" above 0.
  HRESULT mustReadFromCATIA(unsigned char& read);
  // "Modified_Flag" -1: the document was treated through another occurrence.
  HRESULT isAlreadyTreated(unsigned char& treated);
  HRESULT setAsAlreadyTreated();
  HRESULT setAsCacheComponent();
  // Pairs of a file name and a shape name; a file name keeps its first value.
  // The getters give the occurrence's own list: the active shapes null when
  // missing or empty, the default shapes null only when missing.
  HRESULT addActiveShape(CATUnicodeString fileName, CATUnicodeString shapeName);
  HRESULT getActiveShapes(TYPVectorCATUnicodeString*& shapes);
  HRESULT addDefaultShape(CATUnicodeString fileName, CATUnicodeString shapeName);
  HRESULT getDefaultShapes(TYPVectorCATUnicodeString*& shapes);
  // Holds one reference (null stores nothing to count); the getter does not count.
  HRESULT set_CATIAProduct(CATIProduct* product);
  HRESULT get_CATIAProduct(CATIProduct*& product);

  // ---- Links (the getters give the CATIA-side object, null for another class)
  HRESULT setAbsoluteItem(RQ3CAAVekItem* item);
  HRESULT getAbsoluteItem(RQ3CAAVekItem*& item);
  HRESULT addParentAbsolute(RQ3CAAVekAbsoluteOccurrence* parent);
  HRESULT getParentAbsolute(RQ3CAAVekAbsoluteOccurrence*& parent);
  HRESULT addChildAbsolute(RQ3CAAVekAbsoluteOccurrence* child);
  // A new vector of the children (empty when there is none).
  HRESULT getChildrenAbsolutes(TYPVectorPRQ3CAAVekAbsoluteOccurrence*& children);
  HRESULT setWorkSpace(RQ3CAAVekWorkSpace* workSpace);
  HRESULT getWorkSpace(RQ3CAAVekWorkSpace*& workSpace);
  HRESULT setRelativeOccurrence(RQ3CAAVekRelativeOccurrence* relative);
  HRESULT getRelativeOccurrence(RQ3CAAVekRelativeOccurrence*& relative);
  HRESULT addAbsoluteContext(RQ3CAAVekAbsoluteView* view);
  // A new vector of the views.
  HRESULT getAbsoluteContexts(TYPVectorPRQ3CAAVekAbsoluteView*& views);
  HRESULT addScene(RQ3CAAVekScene* scene);
  // Empties the vector, then every linked CATIA-side scene.
  HRESULT getScenesContexts(TYPVectorPRQ3CAAVekScene& scenes);
  // A new shape-representation document (the caller registers it) joined by
  // a new relation; the relation to an existing one.
  HRESULT addComponentShape(CATUnicodeString shapeRepName, CATUnicodeString documentUid,
                            VekDocument*& document);
  HRESULT linkComponentShape(CATUnicodeString shapeRepName, VekDocument* document);

  // ---- Documents and items
  // The default document of the item; null and 0 without item.
  HRESULT getAbsoluteDocument(RQ3CAAVekDocument*& document);
  // For a component: the session document of its CATIA document; else null.
  RQ3CAAVekDocument* getComponentParentDocument();
  bool isADummyPartInstance();
  // The same with the occurrence's full file name already at hand.
  bool isADummyPartInstance(const CATUnicodeString& fullFileName);
  // The item's "CatalogComp".
  bool isSubCompCatalog();

  // ---- Statuses
  // "MAJ"; 1 also remembers the session's save-manager flag and switches it on.
  HRESULT setActionStatus(int status);
  HRESULT setAsBrokenIcon(unsigned char broken);
  HRESULT setAsIgnoreNode(unsigned char ignore);
  HRESULT setAsForeignFile(unsigned char foreign);
  HRESULT setAsPseudoForeignFile(unsigned char pseudo);
  // Only in the save of the selected first level.
  HRESULT setAsSkippedBySaveSelectecLevel();
  bool isToBeSkippedBySaveSelectecLevel();
  // Appends each element to "CorSkipped".
  HRESULT setSkippedOccList(const CATListValCATUnicodeString& list);
  // Every occurrence of the same item, except those already treated and
  // those new (unless the status is 2); always 0.
  HRESULT setAbsolutesModifiedStatus(int status);
  // Every ancestor of every occurrence of the same item joins the save.
  HRESULT forceParentsToOpenIfNeeded();
  HRESULT isDeactivated(unsigned char& deactivated, unsigned char askCATIA);
  HRESULT isFlexibleInAContextParent(unsigned char& flexible);
  // A component shape representation modified and known to the PDM; always 0.
  HRESULT hasComponentShapeRepresentationToSave(unsigned char& result);

  // ---- Masks, CATIA order and instance properties
  // The new mask (the not-configured bit kept outside a save where the
  // savable status is managed), marked modified when it changes; 0.
  HRESULT computeAndUpdateMaskProperty(int mask);
  // Writes "Mask" into CATIA where the running process says so.
  HRESULT applyMaskForAbsOcc();
  // The masks of the secondary parts of the occurrence's document.
  HRESULT applyMaskForSecondaries();
  // Numbers the occurrence under its parent and asks the customer hook.
  HRESULT valuateCATIAOrderInstanceProperty();
  // Writes "CATIAOrder" as the instance property "CATIA Order".
  HRESULT setCATIAOrderInstanceProperty(CATIProduct* instance);
  // Writes the pairs of the relative occurrence's "Mapping_Inst_Cor" into the
  // instance; create: make missing properties, else only update.
  HRESULT updateInstancePropertiesInRelativeContext(unsigned char create);
  HRESULT getCATIAOrder(CATUnicodeString& order);
  HRESULT setCATIAOrder(const CATUnicodeString& order);
  HRESULT getCATIAOrderChildIndex(int& index);
  HRESULT setCATIAOrderChildIndex(int index);

  // ---- Debug dumps: style 0 text, style 1 XML-like lines
  CATUnicodeString print(int style);
  CATUnicodeString printRelOcc(int style);
  CATUnicodeString printAbsView(int style);
  CATUnicodeString printScene(int style);

 private:
  RQ3CAAVekAbsoluteOccurrence(const RQ3CAAVekAbsoluteOccurrence&) = delete;
  RQ3CAAVekAbsoluteOccurrence& operator=(const RQ3CAAVekAbsoluteOccurrence&) = delete;

  // read: the instance's description, read just before (null: read here).
  HRESULT extractOccUIDFromInstanceDescription(CATIProduct* instance, CATUnicodeString& occUid,
                                               const CATUnicodeString* read = nullptr);
  // The occurrence identifier an instance description holds (after "TAVO_ID_", to the line's end).
  static CATUnicodeString occurrenceIdIn(const CATUnicodeString& description);
  HRESULT fillAbsolute(VekComponent* parent, CATIProduct* product, int index, RQ3CAACache* cache,
                       const CATUnicodeString& fileName, const CATUnicodeString& fullFileName,
                       unsigned char foreign, const CATUnicodeString& parentComponentPath, int structureLevel,
                       RQ3CAAVekDocument* sessionDocument, CATIProduct* instance,
                       const CATUnicodeString* instanceDescription);
  bool hasBrokenIconInInstanceDescription();
  HRESULT isUnresolvedContextResolved(VekComponent* parent, const CATUnicodeString& fullFileName,
                                      RQ3CAACache* cache, unsigned char& resolved);
  HRESULT addParentToSaveManager(VekComponent* parent);
  // The instance name without line breaks (error 2010 when some were removed).
  HRESULT readInstanceName(CATIProduct* product, const char* operation, CATUnicodeString& name);
  // "MAJ" 1 with the save-manager rule.
  void setActionStatusOne();
  // The steps of setFrameWorkParametersForAbsolute: the instance paths and the
  // UID below the parent (the work space when parentOccurrence is null), and
  // the action status by the process and the modified status.
  void setInstancePathsAndUID(RQ3CAAVekAbsoluteOccurrence* parentOccurrence,
                              const CATUnicodeString& instanceName,
                              const CATUnicodeString& parentComponentPath);
  void setActionStatusOnFill(int status, const CATUnicodeString& fileName,
                             const CATUnicodeString& fullFileName, unsigned char resolved);

  CATIProduct* _pi_catiproduct;
};
