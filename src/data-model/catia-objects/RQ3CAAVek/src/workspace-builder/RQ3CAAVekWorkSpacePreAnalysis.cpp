// Before the structure walk: the side files of the whole product tree go into
// the cache, documents loaded from the PDM for consultation or life cycle are
// refused, and the documents modified or new are recorded so that the walk can
// skip unchanged subtrees.
#include "CATDocument.h"
#include "CATIProduct.h"
#include "ENVManager.h"
#include "EnumLoadedFor.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDocument.h"
#include "RQ3CAAToolsExportAsReference.h"
#include "RQ3CAAToolsIgnoreNodes.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAVekAssemblyBuild.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorCATUnicodeString.h"
#include "UTILFile.h"
#include "VekConstants.h"

namespace {

// Positive numbers are mostly texts for the message dialog, while kShapeRefused and
// kShapeKnownToThePDM are negative so that they travel as failing return codes.
// kSingleShapeWithoutSideFile is an answer too, but a positive one, so a FAILED test on it stays
// false.
const int kRefusedList = 11206;
const int kLoadedForConsultation = 11108;
const int kLoadedForLifeCycle = 11109;
const int kLoadedAsCgr = 11180;
const int kRefusedEnd = 11110;
const int kForeignShapeConflict = 11170;
const int kShapeRefused = -11171;
const int kShapeKnownToThePDM = -11170;
const int kSingleShapeWithoutSideFile = 11175;
const int kFailedModelChange = 2007;
const CATUnicodeString kLoadTypeTag("<LoadType>");
const CATUnicodeString kModifiedChildren("modified_children");
const CATUnicodeString kModifiedFlag("Modified_Flag");

// The load type the side file of the cache records for the file.
EnumLoadedFor loadType(RQ3CAACache* cache, const CATUnicodeString& fullName, CATDocument* document) {
  // Without a cache no load type can be read, and LOADED_FOR_NONE falls to the default of
  // refusal(), so the document is accepted.
  if (!cache) return LOADED_FOR_NONE;
  // The file is registered before its line is asked for, since a document met for the first time
  // has no entry to read from yet.
  cache->addDocument(fullName, document);
  CATUnicodeString type;
  cache->getDataAtLine(fullName, kLoadTypeTag, type);
  return loadedForOfLoadType(type);
}

// The message that refuses a document of this load type, 0 for one the save takes.
int refusal(EnumLoadedFor type, bool cgrRefused) {
  switch (type) {
    case LOADED_FOR_CONSULT:
    case LOADED_FOR_CONSULT_CGR:
      return kLoadedForConsultation;
    case LOADED_FOR_LFC:
    case LOADED_FOR_LFC_CGR:
      return kLoadedForLifeCycle;
    case LOADED_FOR_CGR:
      // A CGR load depends on who asks: structurePreAnalysis passes false for the product it was
      // called on and gets 0, while refusesLoadOf passes true for a child and gets 11180.
      return cgrRefused ? kLoadedAsCgr : 0;
    default:
      return 0;
  }
}

void refuse(int message, const CATUnicodeString& name) {
  // Both lines go under the same list number. structurePreAnalysis later asks for messages under
  // that number to tell a refusal from any other failure, so a refusal must be queued there before
  // E_FAIL is returned.
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(1, kRefusedList, message, name.CastToCharPtr());
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kRefusedList, kRefusedEnd);
}

// Keeps the shape lists free of duplicates when several instances use the same file. A null list
// is passed over, so callers need not test it.
void addOnce(TYPVectorCATUnicodeString* list, const CATUnicodeString& file) {
  if (list && !list->find(file)) list->push_back(file);
}

// The representation's document: in the CATIA session, else through the product.
CATDocument* shapeDocument(CATIProduct* product, const CATUnicodeString& name, const CATUnicodeString& path,
                           bool& inSession, const EMHOperation& trace) {
  CATDocument* document = nullptr;
  CATUnicodeString directory, fileName;
  // The session is searched by bare file name, so the directory of the path plays no part in the
  // match. inSession tells the caller which of the two ways was taken.
  UTILFile::splitPathAndFileName(path, directory, fileName);
  RQ3CAAToolsDocument::getDocumentInSession(fileName, document);
  inSession = document != nullptr;
  return document ? document : rq3vek::shapeRepresentationDocument(product, name, trace);
}

}  // namespace

// Entry without facts from a parent: the file name, load type and broken icon state are all asked
// for anew.
long RQ3CAAVekWorkSpace::structurePreAnalysis(CATIProduct* product, unsigned char& modifiedBelow) {
  return structurePreAnalysis(product, modifiedBelow, nullptr);
}

// Recursive walk, one call per product. Each call checks its own document, then loops over the
// children, doing their checks before descending into them. A return of 0 also covers a cancelled
// or stopped walk, so callers must test the stop flag as well; a negative return means a refused
// load.
long RQ3CAAVekWorkSpace::structurePreAnalysis(CATIProduct* product, unsigned char& modifiedBelow,
                                              const PreAnalysedChild* known) {
  EMHOperation trace(_CteCLASS_NAME, "structurePreAnalysis");
  // Cleared ahead of the early exits, so a caller reads 0 whenever the walk ends before finding a
  // change.
  modifiedBelow = 0;
  PROCManager* process = PROCManager::getInstance();
  if (process->get_stop_process()) return trace.end(0L);
  rq3vek::Children children(product);
  if (!children.hasProduct()) return trace.fail(rq3vek::kNullObject, "p_product_as_CATIAProduct", 0L);
  // A product without a collection ends here, before its own load type is read. When it was
  // reached by recursion, the parent's loop has already run the child checks on it.
  if (!children.hasCollection()) {
    rq3vek::journal()->writeMsg("No children");
    return trace.end(0L);
  }
  if (rq3vek::cancelledByUser()) return trace.end(0L);

  // With facts from the parent nothing is asked again; without them the name and document come
  // from the tools, and a failure there ends this branch only, with 0.
  CATDocument* document = known ? known->document : nullptr;
  CATUnicodeString fullName = known ? known->fullName : CATUnicodeString();
  if (!known && FAILED(_p_tools->getDocumentFileName(product, document, fullName)))
    return trace.fail(rq3vek::kFailedCall, "getDocumentFileName", 0L);
  // The check is skipped only if the parent accepted the load type read from this very file. If
  // the parent read that of a CGR file instead, loadAccepted is false and the document's own side
  // file is consulted here.
  if (!process->isProcessStateDetailsFactory() && !(known && known->loadAccepted)) {
    if (const int message = refusal(loadType(_p_cache_manager, fullName, document), false)) {
      refuse(message, fullName);
      return trace.end(static_cast<long>(E_FAIL));
    }
  }
  // Nothing is walked below a broken icon, and this is no error: the caller gets 0 and goes on
  // with the next child.
  if (known ? known->brokenIcon : _p_tools->isBrokenIcon(product, _p_switch_manager) != 0)
    return trace.end(0L);
  if ((process->isCommandSave() || process->isCommandSaveAs()) &&
      RQ3CAAToolsCommon::isReferencesProduct(product))
    return trace.end(0L);
  // A child's name was registered by its parent's loop a moment ago.
  if (_p_session && !known) _p_session->setCATIAFileName(fullName);
  CATUnicodeString directory, shortName = known ? known->shortName : CATUnicodeString();
  if (!known) splitFullName(fullName, directory, shortName);

  // Records the child and this product together, which marks the whole path upwards. With A over B
  // over C and C changed, the call on B records C and B and sets modifiedBelow; the call on A then
  // sees it and records B and A.
  auto noteModified = [&](const CATUnicodeString& childShortName) {
    if (addToModifiedElementsSet(childShortName) < 0 || addToModifiedElementsSet(shortName) < 0)
      trace.fail(rq3vek::kFailedCall, "addToModifiedElementsSet");
    modifiedBelow = 1;
  };
  // A child's shapes are analysed in its parent's loop. The root has no parent to do this, so its
  // shapes are handled here, with a null parent that keeps it from being treated as a component.
  if (product->GetFatherProduct() == NULL_var) {
    bool changed = false, broken = false;
    if (!analyseShapes(trace, product, nullptr, fullName, changed, broken,
                       EMHOperation::journalWrites() ? nullptr : &fullName))
      return trace.end(0L);
    if (changed) modifiedBelow = 1;
  }

  const bool readsLoadTypes = !process->isProcessStateDetailsFactory() &&
                              !process->isProcessLifeCycleFactory() &&
                              !process->isProcessSynchronizeActiveShapes();
  // Where nothing is journalled, a child's own pre-analysis takes what its
  // parent's found instead of asking again.
  const bool journalled = EMHOperation::journalWrites();
  // The children's descriptions are read below the root of this product's document.
  RQ3CAAToolsFatherRoot fatherRoot;
  // The collection is numbered from 1, so the last index is count() itself.
  for (int index = 1; index <= children.count(); ++index) {
    if (rq3vek::cancelledByUser()) return trace.end(0L);
    CATIProduct* child = nullptr;
    CATISpecObject* feature = nullptr;
    children.item(index, child, feature);
    // Releases the child and its feature however the iteration ends, by continue, return or
    // normally. The recursive call runs inside this scope, so the child stays referenced while its
    // subtree is walked.
    struct Held {
      CATIProduct* child;
      CATISpecObject* feature;
      ~Held() {
        if (child) child->Release();
        if (feature) feature->Release();
      }
    } held{child, feature};
    if (!child) {
      trace.fail(rq3vek::kNullObject, "pi_child_catiproduct");
      continue;
    }
    CATDocument* childDocument = nullptr;
    CATUnicodeString childFullName;
    if (FAILED(_p_tools->getDocumentFileName(child, childDocument, childFullName))) {
      trace.fail(rq3vek::kFailedCall, "getDocumentFileName on child");
      continue;
    }
    bool ownLoadType = false;
    // A component lies in its father's document: a child stored elsewhere is none.
    const bool notComponent = !journalled && document && childDocument && childFullName != fullName;
    // The refusal message is already queued when this returns true, so E_FAIL can go straight up
    // through the recursion.
    if (readsLoadTypes && refusesLoadOf(child, childFullName, childDocument, notComponent, ownLoadType))
      return trace.end(static_cast<long>(E_FAIL));
    if (_p_session) _p_session->setCATIAFileName(childFullName);
    CATUnicodeString childDirectory, childShortName;
    splitFullName(childFullName, childDirectory, childShortName);
    ChildDescription description(_p_tools, child, &fatherRoot);
    // An ignored child is left out with its whole subtree: it is not added to the products of the
    // work space and the recursion below is not reached.
    if (isPassedOverInPreAnalysis(child, childFullName, childShortName, description)) continue;
    if (_p_cache_manager) _p_cache_manager->addDocument(childFullName, childDocument);
    addCATIProduct(childShortName, child);

    unsigned char open = 0;
    if (!_p_cache_manager || FAILED(_p_cache_manager->isOpen(childFullName, open))) {
      trace.fail(rq3vek::kFailedCall, "RQ3CAACache::isOpen");
      continue;
    }
    unsigned char secondary = 0;
    if (detectSecondaryPart(child, childFullName, description, secondary) < 0) {
      trace.fail(kFailedModelChange, "detectSecondaryPart");
      continue;
    }
    // In a save, an open CATPart needs neither shape analysis nor descent. Its mask is recorded
    // here because the end of the recursive call, where other products get theirs, is not reached
    // for it.
    if (open && process->isCommandSave() && UTILFile::isACATPart(childFullName)) {
      if (process->manageCATIAIcons()) recordMask(trace, child);
      continue;
    }
    const bool brokenIcon =
        (journalled ? _p_tools->isBrokenIcon(child, _p_switch_manager)
                    : _p_tools->isBrokenIcon(child, _p_switch_manager, childDocument, childFullName)) != 0;
    bool broken = brokenIcon;
    bool changed = false;
    // False means a shape was refused and the stop flag is set. The walk returns 0 then, and the
    // calls above notice the flag after their own recursion.
    if (!broken && !analyseShapes(trace, child, product, fullName, changed, broken,
                                  journalled ? nullptr : &childFullName))
      return trace.end(0L);
    // A changed shape is enough, and so is a child that the cache does not report as open, unless
    // it is a broken icon. With open 0, broken 0 and changed false the child is recorded; with
    // broken 1 instead, only its unresolved links can still get it recorded.
    if (changed || (!open && !broken)) {
      noteModified(childShortName);
      unsigned char modified = 0;
      if (!open && _p_cache_manager && SUCCEEDED(_p_cache_manager->isModified(childFullName, modified)) &&
          modified)
        addBooleanProperty(kModifiedChildren, 1);
    } else {
      // A child that looks unchanged is still recorded when a document it links to is unresolved,
      // otherwise the later walk could skip its subtree.
      unsigned char unresolved = 0;
      if (_p_cache_manager) _p_cache_manager->hasLinkedUnresolvedDoc(childFullName, unresolved);
      if (unresolved) noteModified(childShortName);
    }

    // Tested only after the modification checks, so a secondary part can still mark its parents as
    // modified although its children are not visited.
    if (secondary) {
      rq3vek::journal()->writeMsg("document %s is a secondary part, continue on next product",
                                  childFullName.CastToCharPtr());
      continue;
    }
    unsigned char below = 0;
    // The load type counts as accepted only if it was read and came from the child's own file. For
    // one read from a CGR path the recursive call must read the own file again.
    const PreAnalysedChild facts{childDocument, childFullName, readsLoadTypes && ownLoadType, brokenIcon,
                                 childShortName};
    const long rc = structurePreAnalysis(child, below, journalled ? nullptr : &facts);
    // Only a refusal is passed up. Any other negative result is logged, and the loop goes on with
    // the next child.
    if (rc < 0) {
      trace.fail(rq3vek::kFailedCall, "structurePreAnalysis");
      // A refused document anywhere below refuses the whole tree.
      if (RQ3CAAIHMMessageDialog::hasDynamicMessage(kRefusedList)) return trace.end(rc);
    }
    // A stopped subtree returns 0 like a finished one, so the flag must be tested before the
    // siblings are visited.
    if (process->get_stop_process()) return trace.end(0L);
    if (below) noteModified(childShortName);
  }
  if (rq3vek::cancelledByUser()) return trace.end(0L);

  // This has to follow the loop, because modifiedBelow is final only once all children are done.
  // The mask is recorded for an open product with nothing modified below it, in a save that
  // manages the icons.
  unsigned char open = 0;
  if (!modifiedBelow && _p_cache_manager) _p_cache_manager->isOpen(fullName, open);
  if (!modifiedBelow && open && process->isCommandSave() && process->manageCATIAIcons())
    recordMask(trace, product);
  return trace.end(0L);
}

// Returns true when the child must not be saved, with the message queued. ownFile is set only
// where the load type comes from the child's own file, which lets the recursion skip a second
// reading.
bool RQ3CAAVekWorkSpace::refusesLoadOf(CATIProduct* child, const CATUnicodeString& childFullName,
                                       CATDocument* childDocument, bool notComponent, bool& ownFile) {
  CATUnicodeString cgrPath, name = childFullName;
  EnumLoadedFor type;
  ownFile = false;
  // A child known to lie in another document than its father skips the CGR query. Otherwise a CGR
  // file behind the child decides, through the load type recorded for that path.
  if (!notComponent && _p_tools->isCgrForeignFile(child, _p_switch_manager, cgrPath)) {
    type = loadType(_p_cache_manager, cgrPath, nullptr);
    CATUnicodeString instanceName;
    _p_tools->getPrdInstanceNameWithoutNewLines(child, instanceName);
    // The message then names the instance instead of the file: part number Bracket with instance
    // Bracket.1 gives "Bracket (Bracket.1)".
    name = child->GetPartNumber() + " (" + instanceName + ")";
  } else {
    type = loadType(_p_cache_manager, childFullName, childDocument);
    ownFile = true;
  }
  const int message = refusal(type, true);
  if (message) refuse(message, name);
  return message != 0;
}

bool RQ3CAAVekWorkSpace::isPassedOverInPreAnalysis(CATIProduct* child, const CATUnicodeString& childFullName,
                                                   const CATUnicodeString& childShortName,
                                                   ChildDescription& description) {
  unsigned char reference = 0, ignore = 0;
  RQ3CAAToolsExportAsReference().isAnExportAsReference(childFullName, reference);
  // The ignore rules are consulted only if the child is not an exported reference, and its
  // description text is fetched only in that case.
  if (!reference && _p_ignore_nodes_manager)
    _p_ignore_nodes_manager->isAnIgnoreNode(child, childShortName, RQ3CAAToolsIgnoreNodes::_CteKIND_INSTANCE,
                                            description.text(), ignore);
  if (reference || ignore) {
    rq3vek::journal()->writeMsg("document %s is an ignorenode, don't store it",
                                childShortName.CastToCharPtr());
    return true;
  }
  // Context products are passed over for this one command; under any other they are analysed like
  // the rest.
  if (PROCManager::getInstance()->isCommandSynchronizeActiveShapes()) {
    unsigned char context = 0;
    _p_tools->isInsertReplaceRBRContextProduct(child, context);
    if (context) {
      rq3vek::journal()->writeMsg("document %s is a Context node, don't store it",
                                  childShortName.CastToCharPtr());
      return true;
    }
  }
  return false;
}

// Wraps the shape analysis for the walk. changed and broken are only ever raised, never cleared,
// so the caller must initialise them. False is returned for a refused shape alone.
bool RQ3CAAVekWorkSpace::analyseShapes(const EMHOperation& trace, CATIProduct* product, CATIProduct* parent,
                                       const CATUnicodeString& documentName, bool& changed, bool& broken,
                                       const CATUnicodeString* productFullName) {
  unsigned char shapesChanged = 0, shapeBroken = 0;
  const long rc =
      preAnalysisForShapeRepresentation(product, parent, shapesChanged, shapeBroken, productFullName);
  if (rc == kShapeRefused) {
    PROCManager::getInstance()->set_stop_process(true);
    return false;
  }
  // Other failures are logged and the walk continues. For a shape known to the PDM the called
  // method has already set the stop flag, which ends the walk at the next test of it.
  if (rc < 0) trace.fail(rq3vek::kFailedCall, "preAnalysisForShapeRepresentation");
  if (shapesChanged) {
    rq3vek::journal()->writeMsg("At least one sr has changed for document %s", documentName.CastToCharPtr());
    changed = true;
  }
  if (shapeBroken) broken = true;
  return true;
}

void RQ3CAAVekWorkSpace::recordMask(const EMHOperation& trace, CATIProduct* product) {
  int mask = 0;
  // A mask of 0 stands for nothing to record, so only products with a mask reach the session's
  // list.
  if (RQ3CAAToolsMask::getMask(product, mask) < 0)
    trace.fail(kFailedModelChange, "RQ3CAAToolsMask::getMask");
  else if (mask != 0 && _p_session)
    _p_session->addPairMaskProduct(mask, product);
}

long RQ3CAAVekWorkSpace::preAnalysisForShapeRepresentation(CATIProduct* product, CATIProduct* parent,
                                                           unsigned char& changed, unsigned char& broken) {
  return preAnalysisForShapeRepresentation(product, parent, changed, broken, nullptr);
}

// Works in two stages: every shape file is put into the cache and tested for modification, then,
// if the session manages foreign files, the paths are sorted into the foreign or the other shape
// list. The outputs are cleared first, so they are valid on each exit.
long RQ3CAAVekWorkSpace::preAnalysisForShapeRepresentation(CATIProduct* product, CATIProduct* parent,
                                                           unsigned char& changed, unsigned char& broken,
                                                           const CATUnicodeString* productFullName) {
  EMHOperation trace(_CteCLASS_NAME, "preAnalysisForShapeRepresentation");
  changed = 0;
  broken = 0;
  if (!product) return trace.fail(rq3vek::kNullArgument, "ipi_product", static_cast<long>(E_FAIL));
  CATUnicodeString fullName;
  HRESULT rc = S_OK;
  if (productFullName) {
    fullName = *productFullName;
  } else {
    CATDocument* document = nullptr;
    rc = _p_tools->getDocumentFileName(product, document, fullName);
    if (FAILED(rc)) return trace.fail(rq3vek::kFailedCall, "getCATDocument", static_cast<long>(rc));
  }
  rq3vek::journal()->writeMsg("file full name is %s", fullName.CastToCharPtr());
  CATListValCATUnicodeString names, paths;
  CATListValCATUnicodeString* namesOut = &names;
  CATListValCATUnicodeString* pathsOut = &paths;
  rc = _p_tools->getShapeRepresentations(product, fullName, _p_switch_manager, namesOut, pathsOut);
  if (FAILED(rc)) return trace.end(static_cast<long>(rc));

  // Follows only shapes newly added to the cache. If the first is added from outside the session
  // and the second is already cached, it stays false; if all were cached it stays true, which
  // rules out the broken icon case below.
  bool lastInSession = true;
  for (int i = 1; i <= paths.Size(); ++i) {
    if (!_p_cache_manager) break;
    if (!_p_cache_manager->isInCache(paths[i])) {
      bool inSession = false;
      // The list of names may be shorter than that of paths, in which case an empty name is
      // passed.
      CATDocument* shape = shapeDocument(product, i <= names.Size() ? names[i] : CATUnicodeString(), paths[i],
                                         inSession, trace);
      lastInSession = inSession;
      _p_cache_manager->addDocument(paths[i], shape);
    }
    unsigned char modified = 0;
    _p_cache_manager->isModified(paths[i], modified);
    if (modified) changed = 1;
  }
  unsigned char manage = 0;
  if (_p_session) _p_session->getManagePreAnalysisForForeignFile(manage);
  if (!manage || paths.Size() == 0) return trace.end(0L);

  PROCManager* process = PROCManager::getInstance();
  CATDocument* parentDocument = nullptr;
  // Root products and products that are no components take this branch. All paths are checked
  // before the first is added to the list, so a conflict leaves the list untouched.
  if (!parent || !_p_tools->isAComponent(product, parent, parentDocument)) {
    for (int i = 1; i <= paths.Size(); ++i) {
      unsigned char known = 0;
      if (SUCCEEDED(_p_tools->itemRevUIDExistsInDatFile(paths[i], nullptr, known)) && known) {
        // The error is shown only if nothing has stopped the process yet, so a further conflict
        // does not bring up another dialog.
        if (!process->get_stop_process())
          RQ3CAAIHMMessageDialog::showError(1, kForeignShapeConflict, paths[i].CastToCharPtr());
        process->set_stop_process(true);
        return trace.end(static_cast<long>(kShapeKnownToThePDM));
      }
    }
    for (int i = 1; i <= paths.Size(); ++i) addOnce(_p_other_shape_files, paths[i]);
    return trace.end(0L);
  }

  unsigned char foreign = 0;
  const HRESULT answer = _p_tools->preAnalysisForForeignFile(product, &paths, foreign);
  if (answer == kShapeRefused) {
    process->set_stop_process(true);
    return trace.end(static_cast<long>(kShapeRefused));
  }
  // A component without children, whose newly added shape was not in session, is suspected of
  // being a broken icon. Only a failed or empty query for the active shape confirms it; its paths
  // then go to the foreign list and the caller learns of it through broken.
  if (answer == kSingleShapeWithoutSideFile && !lastInSession && getIntegerProperty(kModifiedFlag) != 3 &&
      !(_p_env_manager && _p_env_manager->manageForeignFilesOnSave()) && product->GetChildrenCount() == 0) {
    CATUnicodeString active;
    if (FAILED(_p_tools->getActiveShapeRepresentation(product, active)) || active.IsNull()) {
      rq3vek::journal()->writeMsg(" shape representation is a broken icon");
      foreign = 1;
      broken = 1;
    }
  }
  for (int i = 1; i <= paths.Size(); ++i)
    addOnce(foreign ? _p_foreign_shape_files : _p_other_shape_files, paths[i]);
  return trace.end(0L);
}
