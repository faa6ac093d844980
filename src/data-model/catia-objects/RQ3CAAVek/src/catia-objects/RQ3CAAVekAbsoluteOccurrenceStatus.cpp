// The statuses of a CATIA-side occurrence (action status and the session's
// save-manager flag, broken icons, ignore nodes, foreign files, modified
// statuses of an item's occurrences) and its queries (documents, unresolved
// contexts, flexibility, deactivation, shape representations to save).
#include <vector>

#include "CATDocument.h"
#include "CATIAProduct.h"
#include "CATIProduct.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOccurrenceNames.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPVekLink.h"
#include "VekConstants.h"
#include "VekLink.h"
#include "oleauto.h"

using namespace rq3vek::occurrence;

namespace {

// Returns null when no session is found, so callers test the result before using it.
RQ3CAAVekSession* modelSession() {
  RQ3CAAVekSession* session = nullptr;
  RQ3CAAVekSession::getCATIASessionInstance(session);
  return session;
}

// A positive result of Compare is the match here, unlike strcmp, where 0 means equal.
bool sameIgnoringCase(const CATUnicodeString& a, const CATUnicodeString& b) { return a.Compare(b) > 0; }

// The ancestors of an occurrence (occurrences and the work space of the top
// one), from the new map the base hands out, which is deleted here.
std::vector<VekComponent*> ancestorsOf(VekAbsoluteOccurrence* occurrence) {
  // Stays empty when the base gives no map, so callers see "no map" and "no ancestors" as the same
  // case.
  std::vector<VekComponent*> out;
  TYPMapCATUnicodeStringPVoid* map = occurrence->getAllParentComponents();
  if (!map) return out;
  // Null entries are left out, so callers can use each pointer without a test. The pointers are
  // copied before the map goes and callers have nothing to free.
  for (TYPMapCATUnicodeStringPVoidIterator it = map->beginIterator(); !it.end(); it.next())
    if (auto* ancestor = static_cast<VekComponent*>(it.getObject())) out.push_back(ancestor);
  delete map;
  return out;
}

// The document of an ancestor: a work space's default document, an
// occurrence's own.
RQ3CAAVekDocument* documentOf(VekComponent* ancestor) {
  // Stays null for an ancestor that is neither of the two classes tested below, so callers check
  // it.
  RQ3CAAVekDocument* document = nullptr;
  if (auto* workSpace = rq3vek::exactly<RQ3CAAVekWorkSpace>(ancestor, _CteRQ3CAAVekWORKSPACE_CLASSNAME))
    workSpace->getWorkSpaceDefaultDocument(document);
  else if (auto* occurrence = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(
               ancestor, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME))
    occurrence->getAbsoluteDocument(document);
  return document;
}

}  // namespace

// ---------------------------------------------------------------- action status and the save manager

void RQ3CAAVekAbsoluteOccurrence::setActionStatusOne() {
  // Without a session the save manager is left alone, but the action status below is still set.
  if (RQ3CAAVekSession* session = modelSession()) {
    unsigned char enabled = 0;
    session->getSaveManagerEnabled(enabled);
    // The old flag is saved before the switch, so that setAsBrokenIcon and setAsIgnoreNode can put
    // it back. If the first occurrence finds 0, it saves 0 and turns the manager on; the next one
    // saves 1, so undoing that second one leaves the manager on for the first.
    addBooleanProperty(kSaveManagerEnabling, enabled);
    // Writing the flag again with the value it holds changes nothing.
    if (enabled != 1) session->setSaveManagerEnabled(1);
  }
  addIntegerProperty(kMaj, 1);
}

// Status 1 takes its own path because it also turns on the session's save manager; other values
// only change kMaj, and 0 does not turn the manager off.
HRESULT RQ3CAAVekAbsoluteOccurrence::setActionStatus(int status) {
  if (status == 1)
    setActionStatusOne();
  else
    addIntegerProperty(kMaj, status);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::addParentToSaveManager(VekComponent* parent) {
  if (auto* workSpace = rq3vek::exactly<RQ3CAAVekWorkSpace>(parent, _CteRQ3CAAVekWORKSPACE_CLASSNAME)) {
    int status = 0;
    workSpace->getActionStatus(&status);
    // Only a work space without a status is raised to 2; one that already has a status keeps it.
    if (status == 0) workSpace->setActionStatus(2);
  } else if (auto* occurrence = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(
                 parent, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME)) {
    // A modified flag of -1 shuts an occurrence out, as it does in setAbsolutesModifiedStatus.
    if (occurrence->getIntegerProperty(kModifiedFlag) != -1) occurrence->setActionStatusOne();
  }
  return S_OK;
}

// Goes through the occurrences of the item, not just this one, so that the ancestors at each place
// where the item is used are given to addParentToSaveManager. Failures are traced, but the method
// returns S_OK throughout.
HRESULT RQ3CAAVekAbsoluteOccurrence::forceParentsToOpenIfNeeded() {
  EMHOperation trace(_CteCLASS_NAME, "forceParentsToOpenIfNeeded");
  RQ3CAAVekItem* item = nullptr;
  getAbsoluteItem(item);
  if (!item) return trace.fail(rq3vek::kFailedCall, "getAbsoluteItem", S_OK);
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
  if (FAILED(item->getAbsoluteOccurrences(occurrences)) || !occurrences) {
    trace.fail(rq3vek::kFailedCall, "getAbsoluteOccurrences");
    // Reached with a failed call or a null list; delete accepts null, so one line serves both.
    delete occurrences;
    return trace.end(S_OK);
  }
  for (int i = 0; i < occurrences->size(); ++i) {
    RQ3CAAVekAbsoluteOccurrence* occurrence = (*occurrences)[i];
    const std::vector<VekComponent*> ancestors = ancestorsOf(occurrence);
    rq3vek::journal()->writeMsg("found %d parents for absolute %s", static_cast<int>(ancestors.size()),
                                occurrence->get_UID().CastToCharPtr());
    for (VekComponent* ancestor : ancestors) addParentToSaveManager(ancestor);
  }
  // The list is freed here, while the occurrences it points to live on.
  delete occurrences;
  return trace.end(S_OK);
}

// Spreads one modified status over the occurrences of this occurrence's item, this one included if
// it is in the list.
HRESULT RQ3CAAVekAbsoluteOccurrence::setAbsolutesModifiedStatus(int status) {
  EMHOperation trace(_CteCLASS_NAME, "setAbsolutesModifiedStatus");
  RQ3CAAVekItem* item = nullptr;
  getAbsoluteItem(item);
  if (!item) {
    rq3vek::journal()->writeMsg("Unable to retrieve absolute's item.");
    return trace.end(S_OK);
  }
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
  item->getAbsoluteOccurrences(occurrences);
  if (!occurrences) {
    rq3vek::journal()->writeMsg("Unable to retrieve item's absolutes.");
    return trace.end(S_OK);
  }
  rq3vek::journal()->writeMsg("list size %d", occurrences->size());
  for (int i = 0; i < occurrences->size(); ++i) {
    RQ3CAAVekAbsoluteOccurrence* occurrence = (*occurrences)[i];
    const int current = occurrence->getIntegerProperty(kModifiedFlag);
    // An occurrence at -1 is never changed, and a new one gives way only to status 2. With status
    // 1, a new occurrence is therefore skipped and keeps MODIFIED_FLAG_NEW.
    if (current == -1 || (current == MODIFIED_FLAG_NEW && status != 2)) continue;
    occurrence->setModifiedStatus(status);
    rq3vek::journal()->writeMsg("set parent as %d", status);
  }
  delete occurrences;
  return trace.end(S_OK);
}

// ---------------------------------------------------------------- status setters

HRESULT RQ3CAAVekAbsoluteOccurrence::setAsBrokenIcon(unsigned char broken) {
  EMHOperation trace(_CteCLASS_NAME, "setAsBrokenIcon");
  // The call works in one direction: 0 returns at once and does not clear a broken icon set
  // before.
  if (!broken) return trace.end(S_OK);
  // This has to come before setActionStatus(0) below, which overwrites kMaj. A value of 1 is the
  // sign that setActionStatusOne ran and saved the manager's earlier state.
  if (getIntegerProperty(kMaj) == 1) {
    // The save manager goes back to what it was before this occurrence.
    if (RQ3CAAVekSession* session = modelSession())
      session->setSaveManagerEnabled(getBooleanProperty(kSaveManagerEnabling));
    else
      trace.fail(rq3vek::kFailedCall, "RQ3CAAVekSession::getCATIASessionInstance");
  }
  addBooleanProperty(kIsBrokenIcon, 1);
  setActionStatus(0);
  setModifiedStatus(0);
  setMatrixAction(0);
  // The occurrence takes the marker as its ID only when its CATIA description starts with that
  // marker; otherwise it keeps the ID it has.
  if (hasBrokenIconInInstanceDescription()) setOccurrenceID(kBrokenIcon);
  return trace.end(S_OK);
}

HRESULT RQ3CAAVekAbsoluteOccurrence::setAsIgnoreNode(unsigned char ignore) {
  EMHOperation trace(_CteCLASS_NAME, "setAsIgnoreNode");
  // Turning the flag off does not bring back the statuses that turning it on had reset.
  if (!ignore) {
    addBooleanProperty(kIsAnIgnoreNode, 0);
    rq3vek::journal()->writeMsg("ignore node property is set to false");
    return trace.end(S_OK);
  }
  PROCManager* process = PROCManager::getInstance();
  // In the details process the node is only flagged; its statuses and the save manager stay as
  // they are.
  if (process->isProcessStateDetails()) {
    addBooleanProperty(kIsAnIgnoreNode, 1);
    rq3vek::journal()->writeMsg("ignore node property is set to true");
    return trace.end(S_OK);
  }
  // A component keeps its action, modified and matrix statuses and is only flagged below.
  if (!getBooleanProperty(kIsComponent)) {
    setActionStatus(0);
    setModifiedStatus(0);
    setMatrixAction(0);
    // A forced save manager wins over the saved state: with manageForceSaveManager on, the flag
    // becomes 1 even if kSaveManagerEnabling holds 0.
    if (RQ3CAAVekSession* session = modelSession())
      session->setSaveManagerEnabled(
          process->manageForceSaveManager() ? 1 : getBooleanProperty(kSaveManagerEnabling));
  }
  addBooleanProperty(kIsAnIgnoreNode, 1);
  rq3vek::journal()->writeMsg("setAsIgnoreNode is true");
  return trace.end(S_OK);
}

HRESULT RQ3CAAVekAbsoluteOccurrence::setAsForeignFile(unsigned char foreign) {
  if (!foreign) return S_OK;
  addBooleanProperty(kIsForeignFile, 1);
  addStringProperty(kType, kForeignFileType);
  ENVManager* configuration = ENVManager::getInstance();
  // A missing configuration is treated like one that does not manage foreign files on save, and
  // the statuses are reset. When foreign files are managed, both statuses keep their values.
  if (!configuration || !configuration->manageForeignFilesOnSave()) {
    setActionStatus(0);
    setModifiedStatus(0);
  }
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::setAsPseudoForeignFile(unsigned char pseudo) {
  if (!pseudo) return S_OK;
  addBooleanProperty(kIsPseudoForeignFile, 1);
  // Unlike setAsForeignFile, this leaves the type, the action status and the modified status alone
  // and sets only the matrix action.
  setMatrixAction(2);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::setAsSkippedBySaveSelectecLevel() {
  // Outside the save of the selected first level the call has no effect and still returns S_OK.
  if (PROCManager::getInstance()->isProcessSaveSelectedFirstLevel())
    addBooleanProperty(kIsSkippedBySaveSelectedLevel, 1);
  return S_OK;
}

bool RQ3CAAVekAbsoluteOccurrence::isToBeSkippedBySaveSelectecLevel() {
  // The process is tested again on reading, so a mark left on the occurrence has no effect once
  // another process runs.
  return PROCManager::getInstance()->isProcessSaveSelectedFirstLevel() &&
         getBooleanProperty(kIsSkippedBySaveSelectedLevel);
}

HRESULT RQ3CAAVekAbsoluteOccurrence::setSkippedOccList(const CATListValCATUnicodeString& list) {
  EMHOperation trace(_CteCLASS_NAME, "setSkippedOccList", EMHOperation::kQuiet);
  // CATIA lists count from 1, hence the start at 1 and the inclusive end.
  for (int i = 1; i <= list.Size(); ++i) addStringArrayProperty(kCorSkipped, list[i]);
  return trace.end(S_OK);
}

bool RQ3CAAVekAbsoluteOccurrence::hasBrokenIconInInstanceDescription() {
  EMHOperation trace(_CteCLASS_NAME, "hasBrokenIconInInstanceDescription");
  if (!_pi_catiproduct) {
    trace.fail(rq3vek::kNullObject, "_pi_catiproduct");
    return false;
  }
  CATUnicodeString description;
  // The description is read through the automation interface; if the product does not offer it,
  // the text stays null and the description counts as empty.
  CATIAProduct_var automation = CATBaseUnknown_var(_pi_catiproduct);
  CATBSTR text = nullptr;
  if (!!automation && SUCCEEDED(automation->get_DescriptionInstance(text)) && text)
    description.BuildFromWChar(text);
  // The string returned by the automation call belongs to the caller. SysFreeString accepts null,
  // so it runs whether or not the read succeeded, after the text has been copied.
  SysFreeString(text);
  if (description.IsNull()) {
    rq3vek::journal()->writeMsg("instance description is empty");
    return false;
  }
  // Position 0 means the description must begin with the marker; a marker further along, or none
  // at all, gives false.
  if (description.SearchSubString(kBrokenIcon) != 0) return false;
  rq3vek::journal()->writeMsg(" is BrokenIcon in instance description");
  return true;
}

// ---------------------------------------------------------------- documents and items

HRESULT RQ3CAAVekAbsoluteOccurrence::getAbsoluteDocument(RQ3CAAVekDocument*& document) {
  document = nullptr;
  RQ3CAAVekItem* item = nullptr;
  getAbsoluteItem(item);
  // No item is not an error: the result is S_OK with a null document, so callers have to test the
  // pointer as well as the code.
  if (!item) {
    if (rq3vek::debugMode()) rq3vek::journal()->writeMsg("getAbsoluteItem is failed.");
    return S_OK;
  }
  HRESULT rc = item->getItemDefaultDocument(document);
  if (FAILED(rc) && rq3vek::debugMode()) rq3vek::journal()->writeMsg("getItemDefaultDocument is failed");
  return rc;
}

RQ3CAAVekDocument* RQ3CAAVekAbsoluteOccurrence::getComponentParentDocument() {
  // Answers for components only, since a component is stored inside the file of a product above it
  // and has no file of its own.
  if (!getBooleanProperty(kIsComponent) || !_pi_catiproduct) return nullptr;
  RQ3CAAToolsCommon tools;
  CATDocument* host = nullptr;
  if (FAILED(tools.getCATDocument(_pi_catiproduct, host)) || !host) return nullptr;
  RQ3CAAVekSession* session = modelSession();
  RQ3CAAVekDocument* document = nullptr;
  // The CATIA document that holds the product is matched to a model document by its storage name.
  // Without a session, or without a match, the result is null.
  if (session) session->getSessionDocument(host->StorageName(), document);
  return document;
}

bool RQ3CAAVekAbsoluteOccurrence::isADummyPartInstance() {
  return isADummyPartInstance(getStringProperty(kAbsoluteFullFileName));
}

bool RQ3CAAVekAbsoluteOccurrence::isADummyPartInstance(const CATUnicodeString& fullFileName) {
  RQ3CAAVekDocument* document = nullptr;
  getAbsoluteDocument(document);
  // The document's own answer comes first; the file name is used only when the occurrence has no
  // document yet.
  if (document) return document->isADummyPart();
  return RQ3CAAToolsDummyPart::getInstance()->isADummyPart(fullFileName) != 0;
}

bool RQ3CAAVekAbsoluteOccurrence::isSubCompCatalog() {
  RQ3CAAVekItem* item = nullptr;
  getAbsoluteItem(item);
  // An occurrence without an item counts as not coming from a catalog.
  const bool catalog = item && item->isCatalogComp();
  rq3vek::journal()->writeMsg("isSubCompCatalog returns %d for %s", catalog ? 1 : 0,
                              get_UID().CastToCharPtr());
  return catalog;
}

// ---------------------------------------------------------------- queries

HRESULT RQ3CAAVekAbsoluteOccurrence::isUnresolvedContextResolved(VekComponent* parent,
                                                                 const CATUnicodeString& fullFileName,
                                                                 RQ3CAACache* cache,
                                                                 unsigned char& resolved) {
  EMHOperation trace(_CteCLASS_NAME, "isUnresolvedContextResolved", EMHOperation::kQuiet);
  resolved = 0;
  CATListValCATUnicodeString names;
  // The cache lists the unresolved names linked to this file. Without a cache the list stays
  // empty, the loop does not run and resolved remains 0.
  if (cache) cache->getLinkedUnresolvedDoc(fullFileName, names);
  // The kind of parent picks the search: under a work space only its default document is compared,
  // otherwise the documents of this occurrence's ancestors are.
  auto* workSpace = rq3vek::exactly<RQ3CAAVekWorkSpace>(parent, _CteRQ3CAAVekWORKSPACE_CLASSNAME);
  for (int i = 1; i <= names.Size() && !resolved; ++i) {
    const CATUnicodeString& name = names[i];
    if (workSpace) {
      RQ3CAAVekDocument* document = nullptr;
      workSpace->getWorkSpaceDefaultDocument(document);
      if (!document) {
        trace.fail(rq3vek::kNullObject, "p_parent_document");
        // The document would be missing for the remaining names too, so the whole search ends
        // here.
        break;
      }
      CATUnicodeString fileName;
      document->getFileName(fileName);
      // Another unresolved name may still be the work space's document.
      if (sameIgnoringCase(fileName, name)) {
        CATUnicodeString itemId;
        workSpace->getWorkSpaceItemID(itemId);
        // Under a work space the resolved context is recorded by item ID; in the ancestor search
        // below it is recorded by part number.
        addStringProperty(kResolvedContextId, itemId);
        resolved = 1;
      }
      continue;
    }
    const std::vector<VekComponent*> ancestors = ancestorsOf(this);
    // Without ancestors no name can match, so the remaining names are not tried.
    if (ancestors.empty()) break;
    for (VekComponent* ancestor : ancestors) {
      RQ3CAAVekDocument* document = documentOf(ancestor);
      CATUnicodeString fileName;
      if (document) document->getFileName(fileName);
      // An ancestor without a document is passed over like one whose file name differs.
      if (!document || !sameIgnoringCase(fileName, name)) continue;
      RQ3CAAVekItem* item = nullptr;
      document->getDefaultItem(item);
      if (!item) {
        trace.fail(rq3vek::kNullObject, "p_parent_item");
        // A matching document without an item cannot supply a part number, so the search moves on
        // to the next ancestor.
        continue;
      }
      CATUnicodeString partNumber;
      item->getItemPartNumber(partNumber);
      addStringProperty(kResolvedContextId, partNumber);
      // Also stops the outer loop, whose condition tests resolved, so the first match is the one
      // recorded.
      resolved = 1;
      break;
    }
  }
  // The frame's prefix and name, not its context: no join for the message.
  if (rq3vek::journal()->writesMessages())
    rq3vek::journal()->writeMsg("%s%s retuned o_resolved = [%d]", trace.prefix().CastToCharPtr(),
                                trace.name(), static_cast<int>(resolved));
  return trace.end(S_OK);
}

HRESULT RQ3CAAVekAbsoluteOccurrence::isFlexibleInAContextParent(unsigned char& flexible) {
  EMHOperation trace(_CteCLASS_NAME, "IsFlexibleInAContextParent");
  flexible = 0;
  if (!_pi_catiproduct)
    return trace.fail(rq3vek::kFailedCall, "get_CATIAProduct", static_cast<HRESULT>(E_FAIL));
  const std::vector<VekComponent*> ancestors = ancestorsOf(this);
  if (ancestors.empty())
    return trace.fail(rq3vek::kFailedCall, "getAllParentComponents", static_cast<HRESULT>(E_FAIL));
  RQ3CAAToolsCommon tools;
  // One ancestor in whose context the instance is flexible is enough, so the search stops at the
  // first.
  for (size_t i = 0; i < ancestors.size() && !flexible; ++i) {
    CATIProduct* context = nullptr;
    if (auto* workSpace = rq3vek::exactly<RQ3CAAVekWorkSpace>(ancestors[i], _CteRQ3CAAVekWORKSPACE_CLASSNAME))
      workSpace->get_ActiveProduct(context);
    else if (auto* occurrence = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(
                 ancestors[i], _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME))
      occurrence->get_CATIAProduct(context);
    if (!context) {
      trace.fail(rq3vek::kFailedCall, "get_CATIAProduct");
      // An ancestor that gives no product is traced and skipped; the method can still return S_OK
      // with flexible at 0.
      continue;
    }
    CATIProduct* instance = nullptr;
    // Flexibility belongs to an instance in a context, so the instance is looked up afresh for
    // each ancestor instead of reading the product itself.
    HRESULT rc = tools.getInstanceOfInContext(_pi_catiproduct, context, instance);
    if (FAILED(rc) || !instance) {
      trace.fail(rq3vek::kFailedCall, "getInstanceOfInContext");
      if (instance) instance->Release();
      continue;
    }
    if (FAILED(tools.getFlexibility(instance, flexible))) trace.fail(rq3vek::kFailedCall, "getFlexibility");
    // Each pass obtains its own instance, so it is released inside the loop, even when
    // getFlexibility failed.
    instance->Release();
  }
  return trace.end(S_OK);
}

HRESULT RQ3CAAVekAbsoluteOccurrence::isDeactivated(unsigned char& deactivated, unsigned char askCATIA) {
  EMHOperation trace(_CteCLASS_NAME, "isDeactivated", EMHOperation::kQuiet);
  deactivated = 0;
  if (!_pi_catiproduct)
    return trace.fail(rq3vek::kFailedCall, "get_CATIAProduct", static_cast<HRESULT>(E_FAIL));
  RQ3CAAToolsCommon tools;
  HRESULT rc = S_OK;
  // A nonzero askCATIA skips the check of the model and goes straight to CATIA.
  bool ask = askCATIA != 0;
  if (!ask) {
    // CATIA is asked only when the model knows representations for it.
    TYPVectorPVekLink* links = nullptr;
    // A component's representations are linked to the occurrence itself; for others they are
    // linked to the document.
    if (getBooleanProperty(kIsComponent)) {
      links = getLinkedComponentShapeRepresentations();
    } else {
      RQ3CAAVekDocument* document = nullptr;
      rc = getAbsoluteDocument(document);
      if (document) links = document->getLinkedAlternateShapeRepresentations();
    }
    // No links means CATIA is not asked and the occurrence counts as not deactivated; rc may still
    // carry a failure from getAbsoluteDocument.
    ask = links && links->size() > 0;
    // Only the list is needed, for its size, and it is freed here; it may be null.
    delete links;
  }
  if (ask) {
    CATUnicodeString active;
    rc = tools.getActiveShapeRepresentation(_pi_catiproduct, active);
    // A caller who insisted on asking CATIA gets a plain E_FAIL; otherwise the tool's own code is
    // passed on.
    if (FAILED(rc))
      return trace.fail(rq3vek::kFailedCall, "getActiveShapeRepresentation",
                        askCATIA ? static_cast<HRESULT>(E_FAIL) : rc);
    // An empty name means no shape representation is active, and that is what deactivated stands
    // for here.
    deactivated = active.IsNull() ? 1 : 0;
  }
  // The context is built only for a message the journal writes.
  if (rq3vek::journal()->writesMessages())
    rq3vek::journal()->writeMsg("%s returned o_is_desactivated = %d", trace.context().CastToCharPtr(),
                                static_cast<int>(deactivated));
  return trace.end(rc);
}

HRESULT RQ3CAAVekAbsoluteOccurrence::hasComponentShapeRepresentationToSave(unsigned char& result) {
  EMHOperation trace(_CteCLASS_NAME, "hasComponentShapeRepresentationToSave", EMHOperation::kQuiet);
  // The answer travels in result alone, as 1 or 0, because the method returns S_OK in both cases.
  result = rq3vek::hasShapeRepresentationToSave(getLinkedComponentShapeRepresentations()) ? 1 : 0;
  // The context is built only for a message the journal writes.
  if (rq3vek::journal()->writesMessages())
    rq3vek::journal()->writeMsg("%s returned o_result = %d", trace.context().CastToCharPtr(),
                                static_cast<int>(result));
  return trace.end(S_OK);
}
