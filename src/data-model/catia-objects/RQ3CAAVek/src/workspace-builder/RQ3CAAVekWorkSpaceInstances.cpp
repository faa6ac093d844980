// The occurrences of an assembly work space: one child instance at a time,
// its occurrence, the item, document and file of its document (made once per
// document), and its relative occurrence under the parent's item.
#include <cstring>

#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIProduct.h"
#include "ENVManager.h"
#include "EnumLoadedFor.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsExportAsReference.h"
#include "RQ3CAAToolsIgnoreNodes.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekAssemblyBuild.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekRelativeOccurrence.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "UTILFile.h"
#include "VekConstants.h"
#include "VekUtilities.h"

namespace {

// Messages of the naming checks and of a duplicate part number.
const int kBlankEdgedName = 11167;
const int kCancelled = 11102;
const int kEmptyNameList = 11235;
const int kEmptyName = 11546;
const int kEmptyNameWhere = 11547;
const int kDuplicatePartNumber = 11122;
const int kDuplicateList = 11202;

const CATUnicodeString kLoadTypeTag("<LoadType>");
const CATUnicodeString kForeignMark("FF");
const CATUnicodeString kIsCompCatalog("IsCompCatalog");
const CATUnicodeString kHasComponentShapeRep("HasComponentShapeRep");
const CATUnicodeString kTotalComponent("totalComponent");

// Read in place: a character of the text is a byte of its 8-bit form.
bool blankEdged(const CATUnicodeString& name) {
  const int length = name.GetLengthInChar();
  // An empty name has no edge to test, and stopping here keeps text[length - 1] from reading
  // before the start of the text.
  if (length <= 0) return false;
  const char* text = name.CastToCharPtr();
  // The blank tested for is the space alone. "Part 1" has length 6 with 'P' at 0 and '1' at 5, so
  // its inner space passes; "Part1 " also has length 6, but its space at 5 is reported.
  return text[0] == ' ' || text[length - 1] == ' ';
}

bool isCatalogLinksSequence(RQ3CAAVekSession* session) {
  // Starts at 0, so having no session counts as not being in the sequence.
  unsigned char sequence = 0;
  if (session) session->getCatalogLinksSequence(sequence);
  return sequence != 0;
}

// The type of the host document a session document is bound to.
bool boundToProduct(RQ3CAAVekDocument* document) {
  // Stays null without a document, and the test below then answers false. The type name is checked
  // for null as well before strcmp reads it.
  CATDocument* host = nullptr;
  if (document) document->getCATIADocument(host);
  return host && host->IsA() && std::strcmp(host->IsA(), "CATProduct") == 0;
}

// The cgr loads of a side file.
bool loadedAsCgr(RQ3CAACache* cache, const CATUnicodeString& fullName) {
  CATUnicodeString type;
  // Without a cache the type stays empty and matches none of the three cgr kinds.
  if (cache) cache->getDataAtLine(fullName, kLoadTypeTag, type);
  return type == "Cgr" || type == "consultCgr" || type == "LFCCgr";
}

}  // namespace

// Raises the modified status of a parent whose child was found changed. The parent may be an
// absolute occurrence or this work space itself; anything else is left untouched. The result is 0
// on every path, so callers learn nothing from it.
long RQ3CAAVekWorkSpace::markParentModifiedBySynch(VekComponent* parent) {
  auto* occurrence =
      rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(parent, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME);
  int status = 0;
  if (occurrence)
    occurrence->getModifiedStatus(&status);
  else if (parent == this)
    getModifiedStatus(&status);
  else
    return 0;
  rq3vek::journal()->writeMsg("component parent_current_status=%d", status);
  // These three statuses outrank the synchronisation mark and must not be overwritten: a parent at
  // 1 stays at 1, while one at 0 goes on to become 5.
  if (status == -1 || status == 1 || status == 3) return 0;
  rq3vek::journal()->writeMsg("change component's parent modified status to MODIFIED_BY_SYNCH");
  PROCManager* process = PROCManager::getInstance();
  // Under these two commands the parent's action status is left as it was, and the session's save
  // manager is enabled at the end instead.
  const bool keepAction = process->isCommandSaveAs() || process->isCommandSaveSelected();
  if (occurrence) {
    occurrence->setAbsolutesModifiedStatus(5);
    if (!keepAction) occurrence->setActionStatus(2);
  } else {
    setModifiedStatus(5);
    if (!keepAction) setActionStatus(2);
  }
  if (keepAction && _p_session) _p_session->setSaveManagerEnabled(1);
  return 0;
}

long RQ3CAAVekWorkSpace::createAbsoluteOccurrence(
    VekComponent* parentComponent, CATIProduct* child, int index, RQ3CAACache* cache,
    const CATUnicodeString& shortFileName, const CATUnicodeString& fullFileName, unsigned char foreignFile,
    unsigned char ignoreNode, const CATUnicodeString& componentPath, int level,
    RQ3CAAVekDocument* sessionDocument, RQ3CAAVekAbsoluteOccurrence*& occurrence) {
  // With no description, the fill has no first-parent instance and takes the form that works from
  // the child alone.
  return createAbsoluteOccurrence(parentComponent, child, index, cache, shortFileName, fullFileName,
                                  foreignFile, ignoreNode, componentPath, level, sessionDocument, occurrence,
                                  nullptr);
}

// Makes one absolute occurrence and fills it in one of three ways: as an ignore node, from the
// instance description, or from the child itself. The out parameter is set on the last step, so a
// caller that gets a failure also gets null, and must not delete anything: the work space already
// holds the object.
long RQ3CAAVekWorkSpace::createAbsoluteOccurrence(
    VekComponent* parentComponent, CATIProduct* child, int index, RQ3CAACache* cache,
    const CATUnicodeString& shortFileName, const CATUnicodeString& fullFileName, unsigned char foreignFile,
    unsigned char ignoreNode, const CATUnicodeString& componentPath, int level,
    RQ3CAAVekDocument* sessionDocument, RQ3CAAVekAbsoluteOccurrence*& occurrence,
    ChildDescription* described) {
  EMHOperation trace(_CteCLASS_NAME, "createAbsoluteOccurrence");
  occurrence = nullptr;
  auto* created = new RQ3CAAVekAbsoluteOccurrence();
  // The ignore-node fill takes neither the instance nor the description text, so neither is asked
  // for then. A null instance selects the plain fill, which is also what keeps described from
  // being dereferenced when it is null.
  CATIProduct* instance = described && !ignoreNode ? described->instanceInFirstParent() : nullptr;
  HRESULT rc = ignoreNode ? created->setFrameWorkParametersForIgnoreNode(child, shortFileName, fullFileName)
               : instance
                   ? created->setFrameWorkParametersForAbsolute(
                         parentComponent, child, index, cache, shortFileName, fullFileName, foreignFile,
                         componentPath, level, sessionDocument, instance, *described->text())
                   : created->setFrameWorkParametersForAbsolute(parentComponent, child, index, cache,
                                                                shortFileName, fullFileName, foreignFile,
                                                                componentPath, level, sessionDocument);
  // Every occurrence made here is the work space's, filed or not (a fill that
  // stopped half-way may already be its parent's child; a second ignore node
  // has the first one's empty UID).
  keepUnowned(created);
  // The object is not deleted here because keepUnowned has already handed it to the work space. It
  // is left unlinked and without its work space set.
  if (FAILED(rc))
    return trace.fail(rq3vek::kFailedCall, "setFrameWorkParametersForAbsolute", static_cast<long>(rc));
  linkAbsoluteOccurrence(created);
  created->setWorkSpace(this);

  // The two flags matter only without the structure analysis.
  unsigned char read = 0, ignored = 0;
  const bool analysed = PROCManager::getInstance()->manageStructureAnalysis();
  if (!analysed) {
    created->mustReadFromCATIA(read);
    created->isAnIgnoreNode(ignored);
  }
  // With structure analysis on, this step is skipped whatever the flags hold. Otherwise an
  // occurrence that need not be read from CATIA and is no ignore node becomes a pseudo foreign
  // file when it is flexible in a context parent.
  if (!analysed && !read && !ignored) {
    unsigned char flexible = 0;
    created->isFlexibleInAContextParent(flexible);
    rq3vek::journal()->writeMsg(flexible ? "isFlexibleInAContextParent returns TRUE"
                                         : "isFlexibleInAContextParent returns FALSE");
    if (flexible) created->setAsPseudoForeignFile(1);
  }
  // The null test must come first, since manageBomOrder may use the environment manager without
  // checking it.
  if (_p_env_manager && manageBomOrder()) created->valuateCATIAOrderInstanceProperty();
  occurrence = created;
  return trace.end(0L);
}

// Answers from _kept_bom_order when it holds 0 or 1, and otherwise asks the environment manager,
// which must not be null by then.
bool RQ3CAAVekWorkSpace::manageBomOrder() {
  if (_kept_bom_order >= 0) return _kept_bom_order != 0;
  const bool manage = _p_env_manager->isManageBomOrder() != 0;
  // The value -1 means not asked yet, and the answer replaces it. Any other negative value is left
  // in place, so the setting is then asked again at each call.
  if (_kept_bom_order == -1) _kept_bom_order = manage ? 1 : 0;
  return manage;
}

// Makes the occurrence of a component, a child without a document of its own. The fill may file
// the object in the document that holds the parent, so ownership is settled afterwards by looking
// for it there.
long RQ3CAAVekWorkSpace::createAbsoluteComponent(VekComponent* parentComponent, CATIProduct* child,
                                                 CATUnicodeString /*componentPath*/,
                                                 CATUnicodeString componentName, int index,
                                                 RQ3CAAVekAbsoluteOccurrence*& occurrence) {
  EMHOperation trace(_CteCLASS_NAME, "createAbsoluteComponent");
  occurrence = nullptr;
  auto* created = new RQ3CAAVekAbsoluteOccurrence();
  // The component's UID continues its parent's.
  const CATUnicodeString prefix = parentComponent ? parentComponent->get_UID() : CATUnicodeString();
  HRESULT rc =
      created->setFrameWorkParametersForComponent(parentComponent, child, prefix, componentName, index);
  // Its document destroys a component it filed; any other is the work space's.
  RQ3CAAVekDocument* holder = nullptr;
  // The document that may have filed the component is the parent occurrence's document, or the
  // work space's linked document when the parent is the work space. With neither, holder stays
  // null and the work space keeps the component.
  if (auto* parent = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(parentComponent,
                                                                  _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME))
    parent->getAbsoluteDocument(holder);
  else if (parentComponent == this)
    holder = rq3vek::exactly<RQ3CAAVekDocument>(getLinkedDocument(), _CteRQ3CAAVekDOCUMENT_CLASSNAME);
  TYPMapCATUnicodeStringPVoid* filed = holder ? holder->getLinkedComponentAbsoluteOccurrences() : nullptr;
  // Compares pointers, not just UIDs: if another component is already filed under this UID, the
  // new one still needs an owner. This runs before the failure test so that a component whose fill
  // failed has an owner too.
  if (!filed || filed->find(created->get_UID(), CATUnicodeString()) != created) keepUnowned(created);
  if (FAILED(rc))
    return trace.fail(rq3vek::kFailedCall, "setFrameWorkParametersForComponent", static_cast<long>(rc));
  occurrence = created;
  return trace.end(0L);
}

// Looks for the documents an occurrence refers to. The type decides the first searches: flattening
// links for a CATProduct, multi-model links for a CATPart. The design table search follows for any
// type. A negative result from the assembly, multi-model or design table step ends the method and
// skips the steps after it.
long RQ3CAAVekWorkSpace::searchLinkedDocuments(RQ3CAAVekAbsoluteOccurrence* occurrence,
                                               RQ3CAAVekDocument* document, int type) {
  EMHOperation trace(_CteCLASS_NAME, "searchLinkedDocuments", EMHOperation::kQuiet);
  PROCManager* process = PROCManager::getInstance();
  unsigned char answer = 0;
  if (_p_session) _p_session->getSaveLinkAnswer(&answer);
  const bool compCatalog = getBooleanProperty(kIsCompCatalog) != 0;
  const bool active = isCurrentWorkspace() != 0;
  // The product is searched when its work space is the current one, is marked as a component
  // catalog, or the session's save-link answer is set.
  if (type == DOCUMENT_TYPE_CATPRODUCT && (active || compCatalog || answer))
    searchForFlatteningLinks(occurrence);
  if (type == DOCUMENT_TYPE_CATPART) {
    long rc = checkForMMLAssy(occurrence);
    if (rc < 0) return trace.fail(rq3vek::kFailedCall, "checkForMMLAssy", rc);
    // Without the setting for reference links, or without an environment manager, the links come
    // from the cache and the conditions below do not apply.
    if (!(_p_env_manager && _p_env_manager->searchRefRefLinks())) {
      rc = getMMLFromCache(occurrence);
      if (rc < 0) return trace.fail(rq3vek::kFailedCall, "getMMLFromCache", rc);
    } else {
      const bool saving = process->isCommandSave() || process->isCommandSaveAs() ||
                          process->isCommandImport() || process->isCommandBRR();
      // Plain save is missing from this list on purpose of the test below: a catalog work space
      // that is not current is searched on Save As, but on Save it is searched only when the
      // save-link answer is set.
      const bool catalogReads =
          compCatalog && (process->isCommandSaveAs() || process->isCommandCreateSpreadsheet() ||
                          process->isCommandImport() || process->isCommandBRR());
      // Outside the four saving commands the search is unconditional. For example, Save in a work
      // space that is not current, with answer 0, gives saving true and the other three false, so
      // no search is made.
      if (!saving || active || catalogReads || answer) {
        rc = searchForMML(occurrence);
        if (rc < 0) return trace.fail(rq3vek::kFailedCall, "searchForMML", rc);
      }
    }
  }
  if (_p_session && _p_session->isDesignTablesManagedOnCurrentProcess() &&
      rq3vek::searchesDesignTables(this, _p_session)) {
    long rc = searchForDesignTable(this, occurrence, document);
    if (rc < 0) return trace.fail(rq3vek::kFailedCall, "searchForDesignTable", rc);
  }
  return trace.end(0L);
}

namespace {

// Reports the failed call and ends the operation with the failure (E_FAIL for a success).
long failed(EMHOperation& trace, long rc, const char* call) {
  trace.fail(rq3vek::kFailedCall, call);
  // Some callers come here with a success code but a null result, such as 0 from
  // createAbsoluteOccurrence with no occurrence. Passing that code on would hide the failure, so
  // it becomes E_FAIL.
  return trace.end(static_cast<long>(FAILED(rc) ? rc : E_FAIL));
}

}  // namespace

// One child instance as createAssemblyInstance builds it: what it learns of
// the child, then what it makes of its document. What creation made goes to
// the session when the call returns, or stays the work space's when the
// session keeps another of its UID or the call stops before registering it.
struct RQ3CAAVekWorkSpace::InstanceBuild {
  InstanceBuild(RQ3CAAVekWorkSpace* w, CATIProduct* parent, CATIProduct* instance, VekComponent* component,
                const KnownDocument* k)
      : workSpace(w), parentProduct(parent), child(instance), parentComponent(component), known(k) {}
  // The destructor registers the raw pointers held here, so a copy would register the same objects
  // a second time.
  InstanceBuild(const InstanceBuild&) = delete;
  InstanceBuild& operator=(const InstanceBuild&) = delete;

  // These members must stay declared before description: its initializer reads workSpace, child
  // and known, and C++ initializes members in order of declaration.
  RQ3CAAVekWorkSpace* workSpace;
  CATIProduct* parentProduct;
  CATIProduct* child;
  VekComponent* parentComponent;
  // The child's document and file name as the walk found them; null: asked here.
  const KnownDocument* known;
  // Its instance description for the ignore-node test and the fill.
  ChildDescription description{workSpace->_p_tools, child, known ? known->fatherRoot : nullptr};
  CATUnicodeString instanceName;
  // ---- The child
  CATDocument* childDocument = nullptr;
  CATUnicodeString componentName, fullName, directory, shortName;
  bool component = false;
  unsigned char foreign = 0;
  bool broken = false;
  unsigned char mustRead = 0;
  // Null after the checks means the session has no document for this file, and fillInstanceItem
  // then creates the item, document and file.
  RQ3CAAVekDocument* sessionDocument = nullptr;
  // ---- What is made of its document
  RQ3CAAVekItem* item = nullptr;
  RQ3CAAVekDocument* document = nullptr;
  RQ3CAAVekFile* file = nullptr;
  // Set by createInstanceItem alone. In the other cases item comes from a document the session
  // already has and must not be registered again.
  bool registering = false;
  // The host document this call opened, or whose work mode it switched.
  bool opened = false, switched = false;

  // Runs on each way out of createAssemblyInstance, failures included, so the objects made before
  // a failed step are still handed over. Pointers never filled are skipped.
  ~InstanceBuild() {
    if (!registering) return;
    if (item) workSpace->registerMade(item);
    if (document) workSpace->registerMade(document);
    if (file) workSpace->registerMade(file);
  }
};

// With null for the known document, the child's name, document and file are asked of the tools
// instead of taken from the walk.
long RQ3CAAVekWorkSpace::createAssemblyInstance(CATIProduct* parentProduct, CATIProduct* child,
                                                VekComponent* parentComponent,
                                                CATUnicodeString& componentPath, int level,
                                                RQ3CAAVekAbsoluteOccurrence*& occurrence,
                                                unsigned char& secondaryPart) {
  return createAssemblyInstance(parentProduct, child, parentComponent, componentPath, level, occurrence,
                                secondaryPart, nullptr);
}

// Takes one child through naming checks, description, ignore and secondary-part tests, then its
// occurrence, item and relative occurrence. A result of 0 does not promise an occurrence: an empty
// instance name, a skipped foreign file or a secondary part can end the call successfully with
// occurrence still null, so callers must test both.
long RQ3CAAVekWorkSpace::createAssemblyInstance(CATIProduct* parentProduct, CATIProduct* child,
                                                VekComponent* parentComponent,
                                                CATUnicodeString& componentPath, int level,
                                                RQ3CAAVekAbsoluteOccurrence*& occurrence,
                                                unsigned char& secondaryPart, const KnownDocument* known) {
  EMHOperation trace(_CteCLASS_NAME, "createAssemblyInstance");
  occurrence = nullptr;
  secondaryPart = 0;
  PROCManager* process = PROCManager::getInstance();
  if (!parentComponent || !child)
    return trace.fail(rq3vek::kNullArgument, "ip_parent_component", static_cast<long>(E_FAIL));
  InstanceBuild b(this, parentProduct, child, parentComponent, known);

  // ---- Naming checks
  HRESULT nameRead = S_OK;
  if (known && known->instanceName) {
    b.instanceName = *known->instanceName;
    nameRead = known->instanceNameRead;
  } else {
    nameRead = _p_tools->getPrdInstanceNameWithoutNewLines(child, b.instanceName);
  }
  // A failed read is reported but does not stop the call here. A name that is still empty is
  // handled in describeInstance, which lists it for the user.
  if (FAILED(nameRead)) trace.fail(rq3vek::kFailedCall, "getPrdInstanceNameWithoutNewLines");
  if (blankEdged(b.instanceName)) {
    trace.fail(rq3vek::kNameWithLineBreaks, b.instanceName);
    // Once the process is already stopping, further badly named instances fail without another
    // dialog.
    if (!process->get_stop_process()) {
      RQ3CAAIHMMessageDialog::showInformation(1, kBlankEdgedName, b.instanceName.CastToCharPtr());
      if (process->isCommandSave() || process->isCommandSaveAs())
        RQ3CAAIHMMessageDialog::showInformation(0, kCancelled);
    }
    // Set after the dialogs, because the test above reads the same flag to decide whether to show
    // them.
    process->set_stop_process(true);
    return trace.end(static_cast<long>(E_FAIL));
  }
  // Counts the instances that pass the blank test, and serves as the index given to the
  // occurrence. It goes up even when a later step makes no occurrence, so indexes can have gaps.
  ++_instance_counter;

  // describeInstance hands componentPath by reference to isAComponent. This copy lets the path be
  // put back after a foreign child.
  const CATUnicodeString pathOnEntry = componentPath;
  long rc = describeInstance(trace, b, componentPath);
  // The helpers share this trace and end it whenever the instance is finished, with success or
  // failure. The result alone cannot tell: 0 with the trace ended means stop, 0 with it open means
  // continue.
  if (trace.ended()) return rc;
  // A component whose shape lies in a foreign file is not handled here; it goes on as a document
  // child, with the shape's path as its file name.
  if (b.component && !b.foreign) return createComponentInstance(trace, b, componentPath, occurrence);

  // ---- Document children
  const int type = documentTypeOfShortName(b.shortName);
  unsigned char ignore = 0;
  rc = checkDocumentInstance(trace, b, type, ignore);
  if (trace.ended()) return rc;

  // ---- Secondary parts: a document of the parent's document, no occurrence
  if (!ignore && !b.broken && isASecondaryPart(b.fullName, child)) {
    // The attach call reports through secondaryPart, and the method ends before any occurrence is
    // created for this child.
    const long attached = attachSecondaryPart(child, b.childDocument, b.fullName, b.directory, b.shortName,
                                              parentComponent, level, secondaryPart);
    return trace.end(attached);
  }

  // ---- The occurrence
  long made = createAbsoluteOccurrence(parentComponent, child, _instance_counter, _p_cache_manager,
                                       b.shortName, b.fullName, b.foreign, ignore, componentPath, level,
                                       b.sessionDocument, occurrence, &b.description);
  // Both tests are needed, because a success code without an occurrence would be dereferenced
  // below.
  if (made < 0 || !occurrence) return failed(trace, made, "createAbsoluteOccurrence");
  // An ignore node keeps its bare occurrence and gets no item, document or relative occurrence.
  if (ignore) {
    occurrence->setAsIgnoreNode(1);
    return trace.end(0L);
  }
  // The parent's item is needed at the end to create the relative occurrence. It is looked up
  // first so that a missing one fails before anything is opened or made for the child's document.
  RQ3CAAVekItem* parentItem = nullptr;
  if (auto* parent = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(
          parentComponent, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME)) {
    parent->getAbsoluteItem(parentItem);
    if (!parentItem) return failed(trace, E_FAIL, "getAbsoluteItem");
  } else {
    getWorkSpaceItem(parentItem);
    if (!parentItem) return failed(trace, E_FAIL, "getWorkSpaceItem");
  }
  // Fills b.mustRead from the occurrence. fillInstanceItem uses it to decide whether design table
  // data can stand in for opening the document.
  occurrence->mustReadFromCATIA(b.mustRead);
  if (b.broken) occurrence->setAsBrokenIcon(1);

  rc = fillInstanceItem(trace, b, type, level, occurrence);
  if (trace.ended()) return rc;
  // Keeps the result without returning, since this helper leaves the trace open: the document and
  // work mode below are put back even when the relative occurrence could not be created.
  const long result = linkRelativeOccurrence(trace, b, parentItem, occurrence);
  if (b.foreign) componentPath = pathOnEntry;

  // ---- What this call opened or switched goes back
  if ((b.opened || b.switched) && b.childDocument && !isCatalogLinksSequence(_p_session)) {
    // The work mode is restored before the document is removed, while there is still an open
    // document for it to apply to. The short name is the same one given to setWorkMode when the
    // mode was switched.
    if (b.switched) _p_switch_manager->restore(b.shortName);
    if (b.opened) CATDocumentServices::Remove(*b.childDocument, 1);
  }
  return trace.end(result);
}

// Works out what the child is and where its file lies, filling b for the later steps. The order
// matters: the kind decides which file name is used, and that name is then split, looked up in the
// session and given to the cache. Returning 0 with the trace still open means continue.
long RQ3CAAVekWorkSpace::describeInstance(EMHOperation& trace, InstanceBuild& b,
                                          CATUnicodeString& componentPath) {
  PROCManager* process = PROCManager::getInstance();
  CATIProduct* child = b.child;
  CATIProduct* parentProduct = b.parentProduct;
  // ---- Kind of child
  // A component's reference lies in its father's document: a child the walk
  // found stored elsewhere is none.
  const KnownDocument* known = b.known;
  // Needs the document and file name of both child and father. A child in Sub.CATProduct under a
  // father in Root.CATProduct has its own document; when the two names are equal, isAComponent
  // must decide.
  const bool ownDocument = known && known->document && known->fatherDocument && known->fatherFullName &&
                           known->fullName != *known->fatherFullName;
  // For a child with its own document the call is skipped altogether, so neither componentPath nor
  // componentName is changed by it.
  b.component = !ownDocument && _p_tools->isAComponent(child, parentProduct, b.childDocument, componentPath,
                                                       b.componentName) != 0;
  if (b.component) {
    CATUnicodeString shapePath;
    // Asked for components alone, so foreign implies component in all that follows.
    isAForeignFile(child, b.foreign, shapePath);
    if (b.foreign) b.fullName = shapePath;
  }
  // A foreign component already has the path of its shape as full name, and asking for its
  // document here would overwrite that path.
  if (!b.component || !b.foreign) {
    if (b.known) {
      b.childDocument = b.known->document;
      b.fullName = b.known->fullName;
    } else {
      HRESULT rc = _p_tools->getDocumentFileName(child, b.childDocument, b.fullName);
      if (FAILED(rc)) return failed(trace, rc, "getDocumentFileName");
    }
  }
  // In the details state, a foreign file that is not managed on save ends the call with success
  // and no occurrence, unless it passes the extension test and its side file says it was loaded as
  // a cgr.
  if (b.foreign && process->isProcessStateDetails() &&
      !(_p_env_manager && _p_env_manager->manageForeignFilesOnSave()) &&
      !(UTILFile::getExtension(b.fullName).Compare("Cgr") > 0 && loadedAsCgr(_p_cache_manager, b.fullName)))
    return trace.end(0L);
  if (FAILED(splitFullName(b.fullName, b.directory, b.shortName)))
    return failed(trace, E_FAIL, "splitPathAndFileName");
  // An empty instance name is added to a message list for the user and the child is skipped with
  // success, so the walk is not failed by it. The parent is named by its part number when it is
  // the root, and by its instance name otherwise.
  if (b.instanceName.IsNull()) {
    CATUnicodeString parentName;
    if (parentProduct) {
      if (!parentProduct->GetFatherProduct())
        parentName = parentProduct->GetPartNumber();
      else
        parentProduct->GetPrdInstanceName(parentName);
    }
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kEmptyNameList, kEmptyName);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(
        2, kEmptyNameList, kEmptyNameWhere, b.shortName.CastToCharPtr(), parentName.CastToCharPtr());
    return trace.end(0L);
  }
  // A failed lookup stops the instance. A successful one may leave sessionDocument null, which
  // later selects creation.
  if (!_p_session || FAILED(_p_session->getSessionDocument(b.fullName, b.sessionDocument)))
    return failed(trace, E_FAIL, "getSessionDocument");
  // The walk's document and file name are passed on to spare a second search. They do not fit a
  // foreign child, whose full name was replaced by the shape's path, so that case uses the form
  // that asks for itself.
  b.broken =
      (b.known && !b.foreign ? _p_tools->isBrokenIcon(child, _p_switch_manager, b.childDocument, b.fullName)
                             : _p_tools->isBrokenIcon(child, _p_switch_manager)) != 0;
  rq3vek::journal()->writeMsg(b.broken ? "is a broken icon" : "is not a broken icon");
  // The fills read the document's side file through the cache.
  if (_p_cache_manager) _p_cache_manager->addDocument(b.fullName, b.childDocument);
  return 0;
}

// Finishes a component child and ends the trace on every path. Unlike a document child, a
// component is created first and tested for being an ignore node afterwards, so an ignored one
// still has its filled occurrence.
long RQ3CAAVekWorkSpace::createComponentInstance(EMHOperation& trace, InstanceBuild& b,
                                                 CATUnicodeString& componentPath,
                                                 RQ3CAAVekAbsoluteOccurrence*& occurrence) {
  rq3vek::journal()->writeMsg("Current absolute occurrence is component");
  long rc = createAbsoluteComponent(b.parentComponent, b.child, componentPath, b.componentName,
                                    _instance_counter, occurrence);
  if (rc < 0 || !occurrence) return failed(trace, rc, "createAbsoluteComponent");
  unsigned char ignore = 0;
  if (_p_ignore_nodes_manager)
    _p_ignore_nodes_manager->isAnIgnoreNode(b.child, b.shortName, RQ3CAAToolsIgnoreNodes::_CteKIND_COMPONENT,
                                            b.description.text(), ignore);
  // Leaving here keeps an ignored component out of the parent's shape flag and component count.
  if (ignore) {
    occurrence->setAsIgnoreNode(1);
    return trace.end(0L);
  }
  unsigned char hasShapes = 0, shapesModified = 0;
  long shapes = getShapeRepresentations(b.child, occurrence, VekUtilities::getFileExtension(b.shortName), 0,
                                        hasShapes, shapesModified);
  if (shapes < 0) return failed(trace, shapes, "getShapeRepresentations");
  if (hasShapes) {
    rq3vek::journal()->writeMsg("set CteVekABS_PROPERTY_HAS_COMPONENT_SHAPE_REP to TRUE");
    b.parentComponent->addBooleanProperty(kHasComponentShapeRep, 1);
    // A negative count is taken as none yet: -1 becomes 1, and 2 becomes 3.
    const int total = b.parentComponent->getIntegerProperty(kTotalComponent);
    b.parentComponent->addIntegerProperty(kTotalComponent, (total < 0 ? 0 : total) + 1);
  }
  if (shapesModified) markParentModifiedBySynch(b.parentComponent);
  return trace.end(0L);
}

// Decides whether a document child goes on, and whether as an ignore node. It may drop the session
// document or end the trace; otherwise it returns 0 with ignore set.
long RQ3CAAVekWorkSpace::checkDocumentInstance(EMHOperation& trace, InstanceBuild& b, int type,
                                               unsigned char& ignore) {
  PROCManager* process = PROCManager::getInstance();
  rq3vek::journal()->writeMsg("abs_type = %d", type);
  if (type == DOCUMENT_TYPE_CATPRODUCT && !b.broken && _p_env_manager &&
      _p_env_manager->needToCheckGhostLinks()) {
    unsigned char conform = 0;
    if (checkProductConformity(b.child, conform) < 0 || !conform)
      return failed(trace, E_FAIL, "checkProductConformity");
  }
  // Without a file name the session document found earlier is not used, and the child is treated
  // as one the session does not have.
  if (b.shortName.IsNull()) {
    rq3vek::journal()->writeMsg("abs_file_name is empty");
    b.sessionDocument = nullptr;
  }
  // In this process state a document already in session needs no new occurrence, unless the CATIA
  // status is managed in the tree. The call ends with success and occurrence null.
  if (b.sessionDocument && process->isProcessStateDetailsFactory() &&
      !(_p_env_manager && _p_env_manager->isManageCatiaStatusInCatiaTree())) {
    rq3vek::journal()->writeMsg("Le document existe deja en session!\n");
    return trace.end(0L);
  }
  ignore = 0;
  // A child that is not broken is ignored when either the ignore-node rules or the
  // export-as-reference test says so. A broken icon is tested under its own kind with an empty
  // file name, and the reference test is not made for it.
  if (!b.broken) {
    unsigned char reference = 0;
    RQ3CAAToolsExportAsReference().isAnExportAsReference(b.fullName, reference);
    if (_p_ignore_nodes_manager)
      _p_ignore_nodes_manager->isAnIgnoreNode(b.child, b.shortName, RQ3CAAToolsIgnoreNodes::_CteKIND_INSTANCE,
                                              b.description.text(), ignore);
    ignore = ignore || reference;
  } else if (_p_ignore_nodes_manager) {
    _p_ignore_nodes_manager->isAnIgnoreNode(b.child, CATUnicodeString(),
                                            RQ3CAAToolsIgnoreNodes::_CteKIND_BROKEN_ICON,
                                            b.description.text(), ignore);
  }
  return 0;
}

// Gives b.item a value in one of three ways: created when the session has no document for the
// file, refreshed when the session's document is out of date, or taken as it is. The first two
// read the properties and then search for linked documents; the last does neither.
long RQ3CAAVekWorkSpace::fillInstanceItem(EMHOperation& trace, InstanceBuild& b, int type, int level,
                                          RQ3CAAVekAbsoluteOccurrence* occurrence) {
  PROCManager* process = PROCManager::getInstance();
  CATIProduct* child = b.child;
  // ---- Item, document and file
  unsigned char documentBroken = 0;
  if (b.sessionDocument) b.sessionDocument->isABrokenIcon(documentBroken);
  // The session's document was recorded as broken, but this instance is not, so its data can now
  // be filled in.
  const bool refreshBroken = b.sessionDocument && documentBroken && !b.broken;
  // Excludes the broken case, so at most one refresh applies. A foreign child whose session
  // document is bound to a CATProduct is not refreshed.
  const bool refreshForeign =
      b.sessionDocument && !refreshBroken && b.foreign && !boundToProduct(b.sessionDocument);
  const bool creation = !b.sessionDocument;
  // The path of a further instance of the same document: it shares the default item, and nothing
  // is opened or read again.
  if (!creation && !refreshBroken && !refreshForeign) {
    b.sessionDocument->getDefaultItem(b.item);
    if (!b.item) return failed(trace, E_FAIL, "getDefaultItem");
    return 0;
  }
  const bool dummy = RQ3CAAToolsDummyPart::getInstance()->isADummyPart(child, 1) != 0;
  const bool designTableData = _p_cache_manager && _p_cache_manager->isDesignTable(b.fullName);
  // Opening and switching are skipped for a dummy part, and for design table data in the cache
  // when the occurrence need not be read from CATIA. With mustRead set, design table data alone
  // does not prevent opening.
  if (!((!b.mustRead && designTableData) || dummy)) {
    // Just a CATPart with no open document and an existing file is opened here. A broken one is
    // left closed in the details factory state.
    if (!b.childDocument && type == DOCUMENT_TYPE_CATPART && UTILFile::existingFile(b.fullName) &&
        !(b.broken && process->isProcessStateDetailsFactory())) {
      HRESULT rc = _p_tools->getAndSwitchdocument(child, _p_switch_manager, b.childDocument);
      if (FAILED(rc)) return failed(trace, rc, "getAndSwitchdocument");
      // Remembered so that createAssemblyInstance removes this document again, and leaves alone
      // one that was already open.
      b.opened = b.childDocument != nullptr;
      if (!b.childDocument) occurrence->setAsBrokenIcon(1);
    }
    // A part in any mode other than design is switched to design before its properties are read.
    // If the mode cannot be read, or is design already, nothing is switched and nothing needs
    // restoring.
    EnumWorkMode mode = WORK_MODE_NONE;
    if (b.childDocument && type == DOCUMENT_TYPE_CATPART &&
        SUCCEEDED(RQ3CAAToolsWorkModeServices::getWorkMode(child, mode)) && mode != WORK_MODE_DESIGN) {
      _p_switch_manager->setWorkMode(child, WORK_MODE_DESIGN, mode, b.shortName, 0);
      b.switched = true;
    }
  }
  CATListValCATUnicodeString keys, values;
  long rc = manageProperties(b.childDocument, child, b.fullName, type, keys, values);
  if (rc < 0) return failed(trace, rc, "manageProperties");
  const CATUnicodeString partNumber = child->GetPartNumber();
  // Asked of the occurrence rather than copied from b.broken, because the failed opening above may
  // have marked it as broken since.
  unsigned char nowBroken = 0;
  occurrence->isABrokenIcon(nowBroken);

  if (creation)
    rc = createInstanceItem(trace, b, type, level, dummy, partNumber, keys, values, nowBroken, occurrence);
  else
    rc = refreshInstanceItem(trace, b, level, refreshBroken, partNumber, keys, values, nowBroken, occurrence);
  if (trace.ended()) return rc;

  // ---- Searches for the documents linked to the child
  if (!nowBroken) {
    // On creation the new document is in b.document and the session's is null; on a refresh it is
    // the other way round.
    long found = searchLinkedDocuments(occurrence, creation ? b.document : b.sessionDocument, type);
    if (found < 0) return failed(trace, found, "searchLinkedDocuments");
  }
  return 0;
}

// Builds the item, then its document, then the file, each made by the one before it. The duplicate
// part number test comes between item and document, because it needs the item's UID and should
// stop before more is made.
long RQ3CAAVekWorkSpace::createInstanceItem(EMHOperation& trace, InstanceBuild& b, int type, int level,
                                            bool dummy, const CATUnicodeString& partNumber,
                                            CATListValCATUnicodeString& keys,
                                            CATListValCATUnicodeString& values, unsigned char nowBroken,
                                            RQ3CAAVekAbsoluteOccurrence* occurrence) {
  PROCManager* process = PROCManager::getInstance();
  CATIProduct* child = b.child;
  // Set before the first object exists, so that whatever is made from here on is registered even
  // if a later step fails.
  b.registering = true;
  HRESULT made = occurrence->createDefaultItem(b.fullName, partNumber, keys, b.item, nowBroken, values);
  if (FAILED(made) || !b.item) {
    // A failed item is linked to nothing.
    delete b.item;
    // Keeps the destructor of b from registering the item just deleted.
    b.item = nullptr;
    return failed(trace, made, "createDefaultItem");
  }
  // Looks for an item the session already holds under the new item's UID. The new one is
  // registered when b is destroyed, after this lookup.
  RQ3CAAVekItem* same = nullptr;
  _p_session->getSessionItem(b.item->get_UID(), same);
  RQ3CAAVekDocument* sameDocument = nullptr;
  if (same) same->getItemDefaultDocument(sameDocument);
  unsigned char open = 0;
  if (_p_cache_manager) _p_cache_manager->isOpen(b.fullName, open);
  // When saving, a part that the cache reports as open may share its UID with a session item
  // without being treated as a duplicate.
  const bool unchangedPart = type == DOCUMENT_TYPE_CATPART && open && process->isCommandSave();
  // A shared UID is looked into further when both items are distinct, the other has a document,
  // and the child is neither broken, a dummy nor an open part being saved.
  if (same && same != b.item && !nowBroken && !dummy && sameDocument && !unchangedPart) {
    CATIProduct* root = nullptr;
    CATUnicodeString rootFile, sameFile;
    _p_tools->getRootCatiproduct(child, root, rootFile);
    sameDocument->getFullPathName(sameFile);
    // The clash counts when the other item's file belongs to the same assembly as this child. The
    // same part number in a file outside that assembly goes through.
    if (root && _p_tools->isFileInAssembly(root, sameFile)) {
      RQ3CAAIHMMessageDialog::showInformation(1, kDuplicatePartNumber, b.item->get_UID().CastToCharPtr());
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(1, kDuplicateList, kDuplicatePartNumber,
                                                         b.item->get_UID().CastToCharPtr());
      rq3vek::journal()->writeMsg("Duplicate part number for p_document %s", b.fullName.CastToCharPtr());
      process->set_stop_process(true);
      return trace.end(static_cast<long>(E_FAIL));
    }
  }
  HRESULT filled = b.item->createDefaultDocument(level, b.fullName, b.childDocument, keys, values, b.document,
                                                 nowBroken, b.directory);
  // The file name and the foreign marks are set before the result of createDefaultDocument is
  // tested, so the occurrence carries them even when no document was made.
  occurrence->setAbsoluteFullFileName(b.fullName);
  if (b.foreign) {
    // A foreign file that does not exist on disk gets both statuses set to 0 when foreign files
    // are managed on save.
    if (!UTILFile::existingFile(b.directory + UTILFile::getPathSeparator() + b.shortName) && _p_env_manager &&
        _p_env_manager->manageForeignFilesOnSave()) {
      occurrence->setActionStatus(0);
      occurrence->setModifiedStatus(0);
    }
    // One of the three cgr loads makes the occurrence a cache component; anything else makes it a
    // foreign file. The document gets the foreign mark in both cases.
    EnumLoadedFor loadedFor = LOADED_FOR_NONE;
    _p_tools->isLoadedForLFCOrConsultOrAsCGR(b.fullName, nullptr, loadedFor);
    if (loadedFor == LOADED_FOR_LFC_CGR || loadedFor == LOADED_FOR_CONSULT_CGR || loadedFor == LOADED_FOR_CGR)
      occurrence->setAsCacheComponent();
    else
      occurrence->setAsForeignFile(1);
    if (b.document) b.document->addStringProperty(_CteVekPROP_IS_A_FOREIGN_FILE, kForeignMark);
  }
  if (FAILED(filled) || !b.document) return failed(trace, filled, "createDefaultDocument");
  // The stop flag may be raised while the document is being made. The call then ends with the
  // document's own success code, and without a file.
  if (process->get_stop_process()) return trace.end(static_cast<long>(filled));
  unsigned char hasShapes = 0, shapesModified = 0;
  // A failure here is reported, but the document is kept and its file is still created.
  if (getShapeRepresentations(child, b.document, VekUtilities::getFileExtension(b.shortName), 0, hasShapes,
                              shapesModified) < 0)
    trace.fail(rq3vek::kFailedCall, "getShapeRepresentations");
  int status = 0;
  occurrence->getModifiedStatus(&status);
  // The same three statuses are protected as in markParentModifiedBySynch, but the action status
  // is changed here whatever the command: an occurrence at 0 becomes 5 with action 2, and one at 3
  // keeps both.
  if (shapesModified && status != -1 && status != 1 && status != 3) {
    rq3vek::journal()->writeMsg("abs occ parent_current_status=%d", status);
    rq3vek::journal()->writeMsg("change abs occ modified status to MODIFIED_BY_SYNCH");
    occurrence->setAbsolutesModifiedStatus(5);
    occurrence->setActionStatus(2);
  }
  b.document->createDefaultFile(b.shortName, b.file, nowBroken);
  if (!b.file) return failed(trace, E_FAIL, "createDefaultFile");
  return 0;
}

// Refills objects the session already has, in place, so that other occurrences sharing them see
// the new data. Nothing is created, and registering stays false.
long RQ3CAAVekWorkSpace::refreshInstanceItem(EMHOperation& trace, InstanceBuild& b, int level,
                                             bool refreshBroken, const CATUnicodeString& partNumber,
                                             CATListValCATUnicodeString& keys,
                                             CATListValCATUnicodeString& values, unsigned char nowBroken,
                                             RQ3CAAVekAbsoluteOccurrence* occurrence) {
  RQ3CAAVekDocument* sessionDocument = b.sessionDocument;
  sessionDocument->getDefaultItem(b.item);
  if (!b.item) return failed(trace, E_FAIL, "getDefaultItem");
  // The item is refilled when the document was broken. For a foreign child the document alone is
  // refilled, and then marked as foreign.
  if (refreshBroken) b.item->setFrameWorkParameters(b.fullName, partNumber, keys, nowBroken, values);
  sessionDocument->setFrameWorkParameters(level, b.fullName, b.childDocument, keys, values, nowBroken,
                                          b.directory);
  occurrence->setAbsoluteFullFileName(b.fullName);
  if (refreshBroken) {
    // If the stop flag is set by now, the call ends with success and the file keeps its earlier
    // data.
    if (PROCManager::getInstance()->get_stop_process()) return trace.end(0L);
    RQ3CAAVekFile* defaultFile = nullptr;
    sessionDocument->getDefaultFile(defaultFile);
    if (defaultFile) {
      defaultFile->setFrameWorkParameters(b.shortName, b.childDocument, nowBroken, 0);
      sessionDocument->setDefaultFile(defaultFile);
    }
  } else {
    sessionDocument->addStringProperty(_CteVekPROP_IS_A_FOREIGN_FILE, kForeignMark);
  }
  return 0;
}

// Ties the occurrence to its item and to its relative occurrence under the parent's item. It never
// ends the trace; the caller does that after putting the document and work mode back.
long RQ3CAAVekWorkSpace::linkRelativeOccurrence(EMHOperation& trace, InstanceBuild& b,
                                                RQ3CAAVekItem* parentItem,
                                                RQ3CAAVekAbsoluteOccurrence* occurrence) {
  // ---- Relative occurrence
  occurrence->setAbsoluteItem(b.item);
  b.item->addAbsoluteOccurrence(occurrence);
  // The messages name the occurrence: its UID is asked for them only.
  JNLManager* journal = rq3vek::journal();
  if (journal->writesMessages())
    journal->writeMsg("Looking for relative occurrence of absolue %s", occurrence->get_UID().CastToCharPtr());
  RQ3CAAVekRelativeOccurrence* relative = nullptr;
  // An existing relative occurrence is reused, and one is created under the parent's item when
  // there is none. Either way its matrix is written anew below.
  occurrence->getRelativeOccurrence(relative);
  long result = 0;
  if (!relative) {
    if (journal->writesMessages())
      journal->writeMsg("Relative occurrence of absolue %s does not exist. Create one.",
                        occurrence->get_UID().CastToCharPtr());
    CATUnicodeString occUid;
    occurrence->getOccurrenceID(occUid);
    HRESULT rc = parentItem->createRelativeOccurrence(occUid, b.instanceName, b.item, relative);
    if (FAILED(rc) || !relative) {
      trace.fail(rq3vek::kFailedCall, "createRelativeOccurrence");
      // The failure is kept for the caller instead of returned at once. A success code with no
      // relative occurrence becomes E_FAIL.
      result = FAILED(rc) ? rc : E_FAIL;
    }
  }
  if (relative) {
    // Starts as all zeros, not as an identity: the tools call below has to fill all 16 values for
    // the placement to mean anything.
    double matrix[16] = {};
    _p_tools->getRelativeMatrixInParentContext(b.child, matrix, b.known ? b.known->fatherRoot : nullptr);
    relative->setRelativeMatrix(matrix);
    occurrence->setRelativeOccurrence(relative);
    if (journal->writesMessages())
      journal->writeMsg("Relative occurrence was successful created for absolue %s",
                        occurrence->get_UID().CastToCharPtr());
  }
  return result;
}
