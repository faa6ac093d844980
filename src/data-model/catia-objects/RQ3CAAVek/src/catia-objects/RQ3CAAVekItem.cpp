// The CATIA-side item: identity, links, what it creates (default document,
// relative occurrences, views, scenes), masks of its occurrences and the
// catalog staging check.
#include "RQ3CAAVekItem.h"

#include <vector>

#include "ENVManager.h"
#include "EnumLinkType.h"
#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekAbsoluteView.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOccurrenceNames.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekRelativeOccurrence.h"
#include "RQ3CAAVekScene.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPRQ3CAAVekAbsoluteView.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekRelativeOccurrence.h"
#include "TYPVectorPRQ3CAAVekScene.h"
#include "TYPVectorPVekComponent.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "VekConstants.h"

using namespace rq3vek::occurrence;

const CATUnicodeString RQ3CAAVekItem::_CteCLASS_NAME("RQ3CAAVekItem::");

namespace {

// The link type of an item's default work space; it has no name.
const int kDefaultWorkSpaceLink = 27;

// Keys expected in the incoming attribute lists. They are separate from the property names under
// which the item stores the values, such as kPartNumber and kItemId.
const CATUnicodeString kItemRevUIDKey("ItemRevUID");
const CATUnicodeString kPartNumberKey("PartNumber");
const CATUnicodeString kDefinitionKey("Definition");
const CATUnicodeString kRevisionKey("Revision");
const CATUnicodeString kItemRevNameKey("QOF_ItemRevName");
const CATUnicodeString kNomenclatureKey("Nomenclature");
const CATUnicodeString kError("ERROR");
const CATUnicodeString kWarning("WARNING");
const CATUnicodeString kRenameUnchanged("000");
const CATUnicodeString kMMLRelation("COR_CATIAV5_MML");
const CATUnicodeString kMMLAssyRelation("COR_CATIAV5_MMLASSY");

// Message lists and messages of the catalog staging check.
const int kConflictList = 11227;
const int kConflictFilesList = 11228;
const int kConflictMessage = 11519;
const int kConflictWarning = 11520;
const int kContinueQuestion = 11124;
const int kCancelled = 11102;

// Appends the targets of a link map whose class is exactly T and skips the others. It does not
// empty out first, so a caller reusing a vector must clear it.
template <class T, class Vector>
void fillExactly(TYPMapCATUnicodeStringPVoid* names, const CATUnicodeString& className, Vector& out) {
  std::vector<VekComponent*> linked;
  rq3vek::collectTargets(names, linked);
  for (VekComponent* component : linked)
    if (T* object = rq3vek::exactly<T>(component, className)) out.push_back(object);
}

// The objects of one key map, as the exact CATIA-side class.
template <class T, class Vector>
void fillFromKeys(TYPMapCATUnicodeStringPVoid* keys, const CATUnicodeString& className, Vector& out) {
  // An item without such links may have no map at all; out is then left as it was.
  if (!keys) return;
  for (TYPMapCATUnicodeStringPVoidIterator it = keys->beginIterator(); !it.end(); it.next())
    if (T* object = rq3vek::exactly<T>(static_cast<VekComponent*>(it.getObject()), className))
      out.push_back(object);
}

}  // namespace

// The list of unfiled objects starts as null and is made by keepUnfiled when first needed.
RQ3CAAVekItem::RQ3CAAVekItem() : _p_unfiled(nullptr) { set_ClassName(_CteRQ3CAAVekITEM_CLASSNAME); }

// Destroys what the item owns: its relative occurrences, its absolute views and the objects in
// _p_unfiled. Everything is gathered before anything is destroyed, so no link map is walked while
// its targets disappear. Documents, scenes and occurrences that are merely linked are not gathered
// and must be destroyed by their own owners.
RQ3CAAVekItem::~RQ3CAAVekItem() {
  std::vector<VekComponent*> owned;
  rq3vek::collectTargets(getComponents(ITM_REL), owned);
  rq3vek::collectTargets(getComponents(ITM_ABV), owned);
  rq3vek::collectTargets(_p_unfiled, owned);
  rq3vek::destroyEach(owned);
  // Frees the list itself; the objects it named have already gone through destroyEach.
  delete _p_unfiled;
  _p_unfiled = nullptr;
}

// Makes the item responsible for an object that its owner's link map does not hold. The caller
// passes as filed what a lookup by the object's UID returned: if an earlier object with UID A is
// found when a second A was added, the two differ and the second is kept here for the destructor.
// If they are the same, the map already covers it. Passing null as filed keeps the object
// unconditionally.
void RQ3CAAVekItem::keepUnfiled(VekComponent* made, VekComponent* filed) {
  if (!made || made == filed) return;
  if (!_p_unfiled) _p_unfiled = new TYPVectorPVekComponent();
  _p_unfiled->push_back(made);
}

// ---------------------------------------------------------------- fill

HRESULT RQ3CAAVekItem::setFrameWorkParameters(const CATUnicodeString& fileName,
                                              const CATUnicodeString& uidHint,
                                              const CATListValCATUnicodeString& cacheAttributes,
                                              unsigned char error,
                                              const CATListValCATUnicodeString& givenPdmAttributes) {
  // Its reports name the operation alone, without the class.
  static const CATUnicodeString kNoPrefix;
  const EMHOperation op(kNoPrefix, "setFrameWorkParameters", EMHOperation::kUntraced);
  RQ3CAAVekDocument* document = nullptr;
  getItemDefaultDocument(document);
  unsigned char broken = 0;
  if (document) document->isABrokenIcon(broken);
  // Clears a stale revision UID before the attributes are read, so a value in the cache list can
  // still set it again. With error set this is needless, because ERROR is written over it at the
  // end.
  if (broken && !error) setItemRevUID(CATUnicodeString());

  // An empty PDM list is replaced by the cache list, and the cache part number then also counts as
  // the PDM one.
  const CATListValCATUnicodeString& pdmAttributes =
      givenPdmAttributes.Size() == 0 ? cacheAttributes : givenPdmAttributes;
  CATUnicodeString cachePartNumber, pdmPartNumber;
  // The lists count from 1 and alternate key and value. Stopping below Size() guarantees that i +
  // 1 exists: with five entries, i takes 1 and 3, and the fifth, a key without a value, is
  // ignored.
  for (int i = 1; i < cacheAttributes.Size(); i += 2) {
    if (cacheAttributes[i] == kItemRevUIDKey)
      setItemRevUID(cacheAttributes[i + 1]);
    else if (cacheAttributes[i] == kPartNumberKey)
      cachePartNumber = cacheAttributes[i + 1];
  }
  // Fills the visible identity from the chosen list. The revision UID is not among these keys; it
  // is taken from the cache list alone.
  for (int i = 1; i < pdmAttributes.Size(); i += 2) {
    const CATUnicodeString& key = pdmAttributes[i];
    const CATUnicodeString& value = pdmAttributes[i + 1];
    if (key == kPartNumberKey) {
      setItemPartNumber(value);
      pdmPartNumber = value;
    } else if (key == kDefinitionKey) {
      setItemID(value);
    } else if (key == kRevisionKey) {
      setItemRevID(value);
    } else if (key == kItemRevNameKey) {
      setItemRevName(value);
    } else if (key == kNomenclatureKey) {
      setItemNomenclature(value);
    }
  }

  CATUnicodeString base;
  // Order of preference for the UID: the PDM part number, then the caller's hint, then the cached
  // part number. The first one that is not empty is used.
  const CATUnicodeString* const candidates[] = {&pdmPartNumber, &uidHint, &cachePartNumber};
  for (const CATUnicodeString* candidate : candidates)
    if (base.IsNull()) base = *candidate;
  HRESULT rc = S_OK;
  // With no part number or hint, the file name without its extension becomes the base. The call
  // fails only if that is empty too.
  if (base.IsNull()) {
    CATUnicodeString directory, name;
    UTILFile::splitPathAndFileName(fileName, directory, name);
    UTILFile::getFileNameWithoutExtension(name, base);
    if (base.IsNull()) {
      op.fail(rq3vek::kNullArgument, "i_part_number");
      rc = E_FAIL;
    }
  }
  // Without a base the UID is left untouched, but the error marks below are still applied before
  // E_FAIL is returned.
  if (base.IsNull()) {
    op.fail(rq3vek::kNullObject, "uid_value");
    rc = E_FAIL;
  } else {
    RQ3CAAToolsCommon tools;
    const int type = tools.returnDocumentType(fileName);
    // Parts and products keep the bare base; other documents get their extension added, so that
    // files sharing a part number remain distinct items. For P100 the part is P100, while its
    // drawing is P100_ followed by the drawing's extension.
    if (type != DOCUMENT_TYPE_CATPRODUCT && type != DOCUMENT_TYPE_CATPART)
      base = base + "_" + UTILFile::getExtension(fileName);
    set_UID(base);
  }
  // Runs last so that ERROR overwrites whatever the attributes supplied. The UID, revision name
  // and nomenclature keep their values.
  if (error) {
    setItemID(kError);
    setItemRevID(kError);
    setItemPartNumber(kError);
    setItemRevUID(kError);
  }
  return rc;
}

// ---------------------------------------------------------------- what the item creates

HRESULT RQ3CAAVekItem::createDefaultDocument(int level, CATUnicodeString& fullPath, CATDocument* document,
                                             const CATListValCATUnicodeString& identity,
                                             const CATListValCATUnicodeString& mapping,
                                             RQ3CAAVekDocument*& created, unsigned char brokenIcon,
                                             CATUnicodeString& newDirectory) {
  EMHOperation trace(_CteCLASS_NAME, "CreateDefaultDocument");
  created = new RQ3CAAVekDocument();
  // The design table type is set before the document fills itself, so it is already in place
  // during that call.
  if (getBooleanProperty(kIsDesignTable)) created->setType(DOCUMENT_TYPE_DESIGNTABLE);
  HRESULT rc =
      created->setFrameWorkParameters(level, fullPath, document, identity, mapping, brokenIcon, newDirectory);
  if (FAILED(rc)) {
    trace.fail(rq3vek::kFailedCall, "setFrameWorkParameters");
    // Nothing else knows the half-filled document.
    delete created;
    created = nullptr;
    return trace.end(rc);
  }
  // On a stop request the filled document is not linked to the item. The caller still receives it
  // in created, with the success code of the fill.
  if (PROCManager::getInstance()->get_stop_process() == 1) return trace.end(rc);
  // Links both ways, item to document and then document to item. If the second link fails, the
  // first stays and created remains set.
  setItemDefaultDocument(created);
  rc = created->setDefaultItem(this);
  if (FAILED(rc)) trace.fail(rq3vek::kFailedCall, "setDefaultItem");
  return trace.end(rc);
}

HRESULT RQ3CAAVekItem::createRelativeOccurrence(const CATUnicodeString& occUid,
                                                const CATUnicodeString& instanceName,
                                                RQ3CAAVekItem* childItem,
                                                RQ3CAAVekRelativeOccurrence*& created) {
  EMHOperation trace(_CteCLASS_NAME, "CreateRelativeOccurrence");
  created = new RQ3CAAVekRelativeOccurrence();
  // Sets the UID first, because the item looks the occurrence up by that UID once it has been
  // added.
  created->setFrameWorkParameters(occUid, instanceName);
  addRelativeOccurrence(created);
  // A filed occurrence is destroyed through ITM_REL. One that the lookup does not return, for
  // example because its UID was already taken, is put in the unfiled list instead.
  keepUnfiled(created, getChildrenComponent(ITM_REL, created->get_UID()));
  // The child item is attached last; if that fails, the occurrence still belongs to this item and
  // is still handed back.
  HRESULT rc = created->setItem(childItem);
  if (FAILED(rc)) trace.fail(rq3vek::kFailedCall, "setItem");
  return trace.end(rc);
}

HRESULT RQ3CAAVekItem::createAbsoluteView(RQ3CAAVekAbsoluteOccurrence* occurrence,
                                          RQ3CAAVekAbsoluteView*& created) {
  EMHOperation trace(_CteCLASS_NAME, "CreateAbsoluteView");
  created = new RQ3CAAVekAbsoluteView();
  HRESULT rc = created->setFrameWorkParameters(occurrence, this);
  if (FAILED(rc)) {
    trace.fail(rq3vek::kFailedCall, "setFrameWorkParameters");
    // The caller keeps a pointer to the failed view, so it is not deleted here as
    // createDefaultDocument does with its document; it lives until the item is destroyed.
    keepUnfiled(created, nullptr);
    return trace.end(rc);
  }
  addAbsoluteContext(created);
  // Checks whether the view really went into ITM_ABV, which the destructor empties; if not, the
  // unfiled list takes it.
  keepUnfiled(created, getComponent(ITM_ABV, created->get_UID(), created->get_UID()));
  created->setContextItem(this);
  // The occurrence learns of the view as well, but ownership stays with this item.
  rc = occurrence->addAbsoluteContext(created);
  if (FAILED(rc)) trace.fail(rq3vek::kFailedCall, "addAbsoluteContext");
  return trace.end(rc);
}

HRESULT RQ3CAAVekItem::createScene(RQ3CAAVekAbsoluteOccurrence* occurrence, CATUnicodeString sceneName,
                                   RQ3CAAVekScene*& created) {
  EMHOperation trace(_CteCLASS_NAME, "createScene");
  created = new RQ3CAAVekScene();
  // Refuses a null occurrence, so the calls on occurrence further down are reached only with a
  // real one.
  HRESULT rc = created->setFrameWorkParameters(occurrence, this, sceneName);
  if (FAILED(rc)) {
    trace.fail(rq3vek::kFailedCall, "setFrameWorkParameters");
    // A scene that failed to fill is in no map, so the item takes it and the pointer in created
    // stays valid as long as the item does.
    keepUnfiled(created, nullptr);
    return trace.end(rc);
  }
  // This link lets getScenes find the scene but does not make the item its owner: the destructor
  // does not collect linked scenes.
  addAbsoluteContextScene(created);
  created->setContextItem(this);
  rc = occurrence->addScene(created);
  // The occurrence destroys the scenes it files; one it could not is kept here.
  keepUnfiled(created, occurrence->getLinkedScene(created->get_UID()));
  if (FAILED(rc)) trace.fail(rq3vek::kFailedCall, "addScene");
  return trace.end(rc);
}

// Passes the mask on to each absolute occurrence linked to this item. A failing occurrence is
// reported and the loop goes on, so the ones after it are still updated.
HRESULT RQ3CAAVekItem::computeAndUpdateMaskProperty(int mask) {
  EMHOperation trace(_CteCLASS_NAME, "computeAndUpdateMaskProperty");
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
  getAbsoluteOccurrences(occurrences);
  if (!occurrences) return trace.fail(rq3vek::kNullObject, "p_abs_occurrences", static_cast<HRESULT>(E_FAIL));
  HRESULT rc = S_OK;
  for (int i = 0; i < occurrences->size(); ++i) {
    rc = (*occurrences)[i]->computeAndUpdateMaskProperty(mask);
    if (FAILED(rc)) trace.fail(rq3vek::kFailedCall, "computeAndUpdateMaskProperty");
  }
  // getAbsoluteOccurrences allocates the vector for its caller; the occurrences in it are not the
  // caller's to destroy.
  delete occurrences;
  return trace.end(rc);
}

// Looks for a file already lying in the catalog directory under the document's name. A conflict is
// reported through the dialog's message lists and not through the return code, which is S_OK even
// then.
HRESULT RQ3CAAVekItem::checkCatalogStagingConflict(const CATUnicodeString& severity) {
  EMHOperation trace(_CteCLASS_NAME, "checkCatalogStagingConflict");
  RQ3CAAVekDocument* document = nullptr;
  getItemDefaultDocument(document);
  if (!document) return trace.fail(rq3vek::kNoDefaultDocument, "p_doc", S_OK);
  ENVManager* configuration = ENVManager::getInstance();
  // Catalogs and catalog components have separate renaming rules. Only the rule that leaves names
  // unchanged is examined further, since the test below uses the document's present file name.
  const CATUnicodeString rule = document->getType() == DOCUMENT_TYPE_CATALOG
                                    ? configuration->renameCatalogFilename()
                                    : configuration->renameCatalogCompFilename();
  if (rule != kRenameUnchanged) return trace.end(S_OK);

  const CATUnicodeString separator = UTILFile::getPathSeparator();
  CATUnicodeString catalog = configuration->getCatalogPath();
  const int length = catalog.GetLengthInChar();
  // Ends the catalog path with a separator so that it can be compared with directory + separator
  // and joined to the file name. SubString counts from 0: a path of 6 characters has its last one
  // at 5. An empty path is left empty.
  if (length > 0 && catalog.SubString(length - 1, 1) != separator) catalog += separator;
  CATUnicodeString directory;
  document->getPathName(directory);
  // When logical directory names are in use, the document's directory has to be resolved to a
  // physical one before it can be compared with the catalog path.
  if (configuration->getCATIAIsUsingDLName()) directory = UTILDLName::getPhysicalDirectory(directory);
  CATUnicodeString fileName;
  document->getFileName(fileName);
  const CATUnicodeString existing = catalog + fileName;
  // The disk is consulted last, only when the directory comparison has not already ended the
  // check.
  if (catalog.Compare(directory + separator) != 0 || !UTILFile::existingFile(existing))
    return trace.end(S_OK);

  // Tells whether an earlier conflict has already filled the general list. Each conflict adds its
  // path to the file list, but the general texts go in once: a second conflicting item adds only
  // to the file list.
  const bool listed = RQ3CAAIHMMessageDialog::hasDynamicMessage(kConflictList);
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kConflictFilesList, kConflictMessage);
  RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(kConflictFilesList, existing, true);
  if (!listed) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kConflictList, kConflictMessage);
    // The severity picks the closing text: either a warning with the question whether to continue,
    // or the notice of cancellation.
    if (severity.Compare(kWarning) > 0) {
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kConflictList, kConflictWarning);
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kConflictList, kContinueQuestion);
    } else {
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kConflictList, kCancelled);
    }
  }
  return trace.end(S_OK);
}

// ---------------------------------------------------------------- identity

#define RQ3VEK_TEXT(getter, setter, name)                  \
  HRESULT RQ3CAAVekItem::getter(CATUnicodeString& value) { \
    value = getStringProperty(name);                       \
    return S_OK;                                           \
  }                                                        \
  HRESULT RQ3CAAVekItem::setter(CATUnicodeString value) {  \
    addStringProperty(name, value);                        \
    return S_OK;                                           \
  }

// Each line makes a getter and setter over one property. ERROR written by setFrameWorkParameters
// therefore comes back from the getters as ordinary text, with S_OK.
RQ3VEK_TEXT(getItemRevUID, setItemRevUID, kItemRevUid)
RQ3VEK_TEXT(getItemPartNumber, setItemPartNumber, kPartNumber)
RQ3VEK_TEXT(getItemID, setItemID, kItemId)
RQ3VEK_TEXT(getItemRevID, setItemRevID, kItemRevId)
RQ3VEK_TEXT(getItemRevName, setItemRevName, kItemRevName)
RQ3VEK_TEXT(getItemNomenclature, setItemNomenclature, kNomenclature)

#undef RQ3VEK_TEXT

bool RQ3CAAVekItem::isCatalogComp() { return getBooleanProperty(kCatalogComp) != 0; }

bool RQ3CAAVekItem::isCompCatalogSpecific() { return getBooleanProperty(kIsCompCatalogSpecific) != 0; }

// ---------------------------------------------------------------- links

HRESULT RQ3CAAVekItem::addAbsoluteOccurrence(RQ3CAAVekAbsoluteOccurrence* occurrence) {
  // A link without ownership; the destructor leaves this occurrence alone unless it was added
  // through addOwnedAbsoluteOccurrence.
  linkAbsOcc(occurrence);
  return S_OK;
}

HRESULT RQ3CAAVekItem::addOwnedAbsoluteOccurrence(RQ3CAAVekAbsoluteOccurrence* occurrence) {
  if (!occurrence) return E_FAIL;
  linkAbsOcc(occurrence);
  // The null argument skips the lookup test, so the linked occurrence is always put in the list
  // that the destructor destroys.
  keepUnfiled(occurrence, nullptr);
  return S_OK;
}

HRESULT RQ3CAAVekItem::addRelativeOccurrence(RQ3CAAVekRelativeOccurrence* relative) {
  linkRelativeOccurrence(relative);
  return S_OK;
}

HRESULT RQ3CAAVekItem::addAbsoluteContext(RQ3CAAVekAbsoluteView* view) {
  linkAbsoluteView(view);
  return S_OK;
}

HRESULT RQ3CAAVekItem::addAbsoluteContextScene(RQ3CAAVekScene* scene) {
  linkScene(scene);
  return S_OK;
}

HRESULT RQ3CAAVekItem::addItemDocument(RQ3CAAVekDocument* document) {
  // Additional documents have their own link type, which keeps them apart from the default
  // document under ITM_DOC.
  addChildrenComponent(document, ITM_ADDIN_DOC);
  return S_OK;
}

HRESULT RQ3CAAVekItem::setItemDefaultDocument(RQ3CAAVekDocument* document) {
  addChildrenComponent(document, ITM_DOC);
  return S_OK;
}

HRESULT RQ3CAAVekItem::setItemDefaultWorkSpace(RQ3CAAVekWorkSpace* workSpace) {
  // The work space is linked as a parent, unlike the documents, which are children of the item.
  addParentComponent(workSpace, kDefaultWorkSpaceLink);
  return S_OK;
}

HRESULT RQ3CAAVekItem::getAbsoluteOccurrences(TYPVectorPRQ3CAAVekAbsoluteOccurrence*& occurrences) {
  // The caller must delete this vector. It is never null, even for an item without occurrences, so
  // an empty result is recognised by its size.
  occurrences = new TYPVectorPRQ3CAAVekAbsoluteOccurrence();
  fillFromKeys<RQ3CAAVekAbsoluteOccurrence>(getAllLinkedAbsOccs(), _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME,
                                            *occurrences);
  return S_OK;
}

HRESULT RQ3CAAVekItem::getRelativeOccurrences(TYPVectorPRQ3CAAVekRelativeOccurrence*& relatives) {
  relatives = new TYPVectorPRQ3CAAVekRelativeOccurrence();
  fillExactly<RQ3CAAVekRelativeOccurrence>(getComponents(ITM_REL), _CteRQ3CAAVekRELATIVEOCCURRENCE_CLASSNAME,
                                           *relatives);
  return S_OK;
}

HRESULT RQ3CAAVekItem::getAbsoluteContexts(TYPVectorPRQ3CAAVekAbsoluteView*& views) {
  views = new TYPVectorPRQ3CAAVekAbsoluteView();
  fillExactly<RQ3CAAVekAbsoluteView>(getAllLinkedAbsoluteViews(), _CteRQ3CAAVekABSOLUTEVIEW_CLASSNAME,
                                     *views);
  return S_OK;
}

HRESULT RQ3CAAVekItem::getItemDocuments(TYPVectorPRQ3CAAVekDocument*& documents) {
  documents = new TYPVectorPRQ3CAAVekDocument();
  fillFromKeys<RQ3CAAVekDocument>(getChildrenComponents(ITM_ADDIN_DOC), _CteRQ3CAAVekDOCUMENT_CLASSNAME,
                                  *documents);
  return S_OK;
}

HRESULT RQ3CAAVekItem::getAbsoluteViews(TYPVectorPRQ3CAAVekAbsoluteView& views) {
  // Works on the caller's own vector, which leaves nothing to delete. It is cleared here because
  // fillExactly only appends.
  views.clear();
  fillExactly<RQ3CAAVekAbsoluteView>(getAllLinkedAbsoluteViews(), _CteRQ3CAAVekABSOLUTEVIEW_CLASSNAME, views);
  return S_OK;
}

HRESULT RQ3CAAVekItem::getScenes(TYPVectorPRQ3CAAVekScene& scenes) {
  scenes.clear();
  fillExactly<RQ3CAAVekScene>(getAllLinkedScenes(), _CteRQ3CAAVekSCENE_CLASSNAME, scenes);
  return S_OK;
}

HRESULT RQ3CAAVekItem::getItemDefaultDocument(RQ3CAAVekDocument*& document) {
  document =
      rq3vek::exactly<RQ3CAAVekDocument>(getChildrenComponent(ITM_DOC, 0), _CteRQ3CAAVekDOCUMENT_CLASSNAME);
  // A missing document and one of another class both give null and E_FAIL. The callers in this
  // class ignore the code and test the pointer.
  return document ? S_OK : E_FAIL;
}

HRESULT RQ3CAAVekItem::getItemDefaultWorkSpace(RQ3CAAVekWorkSpace*& workSpace) {
  workSpace = rq3vek::exactly<RQ3CAAVekWorkSpace>(getParentComponent(kDefaultWorkSpaceLink, 0),
                                                  _CteRQ3CAAVekWORKSPACE_CLASSNAME);
  return workSpace ? S_OK : E_FAIL;
}

HRESULT RQ3CAAVekItem::getOneAbsoluteOccurrence(RQ3CAAVekAbsoluteOccurrence*& occurrence) {
  occurrence = nullptr;
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
  getAbsoluteOccurrences(occurrences);
  // Takes the first occurrence that is not a broken icon. If there is none, the result is null
  // with S_OK, so the pointer has to be tested.
  for (int i = 0; i < occurrences->size() && !occurrence; ++i)
    if (!(*occurrences)[i]->getBooleanProperty(kIsBrokenIcon)) occurrence = (*occurrences)[i];
  delete occurrences;
  return S_OK;
}

HRESULT RQ3CAAVekItem::getFirstCreatedAbsoluteOccurrence(RQ3CAAVekAbsoluteOccurrence*& occurrence) {
  occurrence = nullptr;
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
  getAbsoluteOccurrences(occurrences);
  // Skips occurrences whose modified flag is -1 and takes the first other one. Unlike
  // getOneAbsoluteOccurrence, finding none gives E_FAIL.
  for (int i = 0; i < occurrences->size() && !occurrence; ++i)
    if ((*occurrences)[i]->getIntegerProperty(kModifiedFlag) != -1) occurrence = (*occurrences)[i];
  delete occurrences;
  return occurrence ? S_OK : E_FAIL;
}

// Finds a relative occurrence by UID and accepts it only if it leads to the item with itemUid.
// Both an unknown UID and a different item give null with S_OK.
HRESULT RQ3CAAVekItem::getRelativeOccurrence(CATUnicodeString uid, RQ3CAAVekRelativeOccurrence*& relative,
                                             CATUnicodeString itemUid) {
  relative = rq3vek::exactly<RQ3CAAVekRelativeOccurrence>(getLinkedRelativeOccurrence(uid),
                                                          _CteRQ3CAAVekRELATIVEOCCURRENCE_CLASSNAME);
  if (!relative) return S_OK;
  VekItem* item = relative->getLinkedItem();
  // A relative occurrence without an item counts as having an empty item UID, so it is accepted
  // only when itemUid is empty as well.
  const CATUnicodeString relativeItemUid = item ? item->get_UID() : CATUnicodeString();
  rq3vek::journal()->writeMsg("Comparing current item ID %s with relative item ID %s",
                              itemUid.CastToCharPtr(), relativeItemUid.CastToCharPtr());
  if (relativeItemUid != itemUid) relative = nullptr;
  return S_OK;
}

HRESULT RQ3CAAVekItem::getMMLPointingDocuments(TYPVectorPVekLink*& links) {
  // Asks for the relations in which this item is the secondary side, that is, the links of the
  // documents pointing at it; the two methods below differ only in the relation type.
  links = getGRMDocumentLinksWhereUsedAsSecondary(kMMLRelation);
  return S_OK;
}

HRESULT RQ3CAAVekItem::getMMLAssyPointingDocuments(TYPVectorPVekLink*& links) {
  links = getGRMDocumentLinksWhereUsedAsSecondary(kMMLAssyRelation);
  return S_OK;
}

HRESULT RQ3CAAVekItem::getPointingCatalogDocuments(TYPVectorPVekLink*& links) {
  links = getGRMDocumentLinksWhereUsedAsSecondary(_CteCATIA_comp_catalog_link_type);
  return S_OK;
}

CATUnicodeString RQ3CAAVekItem::print(int style) {
  CATUnicodeString text =
      rq3vek::dumpFrame(style, _CteCLASS_NAME, _CteCLASS_NAME + get_UID(), get_ClassName() + get_UID());
  // The base component's dump follows the frame for styles 0 and 1 only.
  if (style == 0 || style == 1) text += VekComponent::print(style);
  return text;
}
