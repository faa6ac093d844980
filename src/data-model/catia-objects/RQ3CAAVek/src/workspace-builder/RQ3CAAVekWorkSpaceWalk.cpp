// The structure walk of an assembly work space: the product tree below one
// product, depth first in the product's order of children, each child made an
// occurrence by createAssemblyInstance; which children are left out, which
// subtrees are descended into, the component path, and when the walk stops.
#include <cstring>
#include <utility>
#include <vector>

#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATISpecObject.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsIgnoreNodes.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekAssemblyBuild.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPHash.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPVekLink.h"
#include "UTILFile.h"
#include "VekConstants.h"

namespace {

// Feature types whose instances the walk leaves out, with all that is below them. A type added
// here must start with "Arr", or arrangement() turns it away before reading the list.
const char* const kArrangementTypes[] = {
    "ArrRun",        "ArrArea",         "ArrBoundary", "ArrBox",         "ArrGridPlane",
    "ArrGrid",       "ArrNet",          "ArrPathway",  "ArrLogicalLine", "ArrDistributionSystem",
    "ArrLogicalSet", "ArrPathwaySystem"};
const CATUnicodeString kStringTag("CATUnicodeString");
const CATUnicodeString kProductTag("CATIProduct");
const int kDuplicateList = 11205;
const int kDuplicateName = 11116;
const int kDuplicateNameEnd = 11117;
const int kStopLists[] = {11201, 11202, 11203};
const int kPathCut = 2009;
const int kMaxCuts = 1000;

bool arrangement(const CATUnicodeString& type) {
  // Every one of them starts so: most types are told apart by three bytes.
  if (std::strncmp(type.CastToCharPtr(), "Arr", 3) != 0) return false;
  for (const char* name : kArrangementTypes)
    if (type == name) return true;
  return false;
}

// The number of links of a new vector, which goes.
int linkCount(TYPVectorPVekLink* links) {
  const int count = links ? links->size() : 0;
  delete links;
  return count;
}

// Null is let through, because an item can come with one of its two interfaces missing.
void releaseInterface(CATBaseUnknown* object) {
  if (object) object->Release();
}

// Whether a save descends for the scenes of the work space's document.
bool scenesAskDescent(RQ3CAAVekWorkSpace* ws, ENVManager* environment, const EMHOperation& trace) {
  if (!PROCManager::getInstance()->isProcessSave() || !environment ||
      !environment->isSaveScenesManagedOnSave())
    return false;
  RQ3CAAVekDocument* document = nullptr;
  ws->getWorkSpaceDefaultDocument(document);
  // With no default document the answer is no and the failure is only traced, so the walk goes on
  // without the scenes.
  if (document) return document->hasScene();
  trace.fail(rq3vek::kFailedCall, "getWorkSpaceDefaultDocument");
  return false;
}

// The instance names met among one product's children, as shared texts in
// one open table made for the children's number: a name met costs no
// allocation of its own, as the children of every product are checked.
class NamesSeen {
 public:
  // Makes a power of two of at least 8 slots and at least twice the count: 4 children give 8
  // slots, 5 give 16. A count of 0 makes no slots at all, and the first insert then makes them.
  explicit NamesSeen(int count) {
    size_t room = 8;
    while (room < static_cast<size_t>(count > 0 ? count : 0) * 2) room *= 2;
    if (count > 0) _slots.resize(room);
  }
  // False when an equal name was met before.
  bool insert(const CATUnicodeString& name) {
    // Keeps at least half of the slots free. With 16 slots the eighth name still fits (16 is not
    // above 16), while the ninth would make 18 and doubles the table first. This must come before
    // find(), which needs a table that is not empty and has a free slot to end its search.
    if ((_used + 1) * 2 > _slots.size()) grow();
    Slot& slot = find(_slots, name);
    if (slot.used) return false;
    slot.used = true;
    slot.name = name;
    ++_used;
    return true;
  }

 private:
  struct Slot {
    bool used = false;
    CATUnicodeString name;
  };
  // Returns the slot that holds the name, or the free slot where it belongs; the caller tells them
  // apart by the used flag. The mask replaces a division and is right only while the size is a
  // power of two. With 8 slots the mask is 7, so a hash of 13 starts at slot 5 and goes on to 6, 7
  // and then 0.
  static Slot& find(std::vector<Slot>& slots, const CATUnicodeString& name) {
    const size_t mask = slots.size() - 1;
    for (size_t at = TYPTextHash()(name) & mask;; at = (at + 1) & mask) {
      Slot& slot = slots[at];
      // Names are not removed from the table, so a free slot proves that the name is not further
      // on.
      if (!slot.used || slot.name == name) return slot;
    }
  }
  void grow() {
    std::vector<Slot> larger(_slots.empty() ? 8 : _slots.size() * 2);
    // A name's place depends on the mask, so each one is looked up anew in the larger table
    // instead of being copied to the same index.
    for (Slot& slot : _slots)
      if (slot.used) find(larger, slot.name) = std::move(slot);
    _slots.swap(larger);
  }
  std::vector<Slot> _slots;
  size_t _used = 0;
};

// A failed descent stops the whole walk once one of these lists holds a message.
bool stopListHoldsAMessage() {
  for (int list : kStopLists)
    if (RQ3CAAIHMMessageDialog::hasDynamicMessage(list)) return true;
  return false;
}

}  // namespace

namespace rq3vek {

// Takes the last segment and its slash off the path, in place. "A/B" becomes "A", and a path
// without a slash becomes empty. Where the slash is doubled the cut is repeated: "A//B" first
// becomes "A/", then "A". After kMaxCuts cuts without an end it fails, and the path stays as short
// as it has become.
long cutComponentSegment(CATUnicodeString& path, const CATUnicodeString& context) {
  for (int cuts = 0;; ++cuts) {
    if (cuts >= kMaxCuts) {
      EMHOperation(context, "", EMHOperation::kUntraced).fail(kPathCut, "num");
      return E_FAIL;
    }
    const int slash = path.SearchSubString("/", -1, CATUnicodeString::CATSearchModeBackward);
    if (slash < 0) {
      path = CATUnicodeString();
      return 0;
    }
    const bool doubled = slash > 0 && path.SubString(slash - 1, 1) == "/";
    path = path.SubString(0, slash);
    if (!doubled) return 0;
  }
}

}  // namespace rq3vek

// Splits a full name into directory and short name, asking the file utilities only for a name not
// yet split. The last answer is tried first, then the held texts, then the map of all splits. The
// two outputs are written only on success.
HRESULT RQ3CAAVekWorkSpace::splitFullName(const CATUnicodeString& fullName, CATUnicodeString& directory,
                                          CATUnicodeString& shortName) {
  if (!_last_split || _last_split->first != fullName) {
    if (const SplitAnswer* held = _split_texts.find(fullName)) {
      _last_split = *held;
    } else {
      auto found = _splits.find(fullName);
      if (found == _splits.end()) {
        SplitName split;
        const HRESULT rc = UTILFile::splitPathAndFileName(fullName, split.directory, split.shortName);
        // A failure is not stored, so the same name is split again when next asked for, and the
        // last answer stays what it was.
        if (FAILED(rc)) return rc;
        found = _splits.emplace(fullName, std::move(split)).first;
      }
      // Points at the entry inside _splits, so entries must neither move nor be erased while this
      // pointer or the held texts can still lead to them.
      _last_split = &*found;
      _split_texts.hold(fullName, _last_split);
    }
  }
  directory = _last_split->second.directory;
  shortName = _last_split->second.shortName;
  return S_OK;
}

// Gives the document type of a short name, remembered with the split it came from. This works best
// right after splitFullName(), while the last split is still that of the same document.
int RQ3CAAVekWorkSpace::documentTypeOfShortName(const CATUnicodeString& shortName) {
  // Compares the addresses of the characters, not the characters. Only a name that shares its text
  // with the last split counts as the same; an equal name held elsewhere is simply asked for
  // again.
  if (!_last_split || _last_split->second.shortName.CastToCharPtr() != shortName.CastToCharPtr())
    return _p_tools->returnDocumentType(shortName);
  const SplitName& split = _last_split->second;
  // Asked once for each split; the mark for not asked is what tells a missing answer from a stored
  // one.
  if (split.type == SplitName::kTypeNotAsked) split.type = _p_tools->returnDocumentType(shortName);
  return split.type;
}

// For a caller that knows nothing yet of the product's document: the null makes the other overload
// look it up.
long RQ3CAAVekWorkSpace::createStructure(CATIProduct* parentProduct, VekComponent* parentComponent,
                                         CATUnicodeString& componentPath, int level) {
  return createStructure(parentProduct, parentComponent, componentPath, level, nullptr);
}

// Walks the children of one product: each is tested, made an occurrence, checked and, where
// descentOf() says so, descended into through descendInto(), which calls this method again one
// level down. A negative result is a failure. A stop request and a duplicate name both end the
// loop with 0. With a known parent, its document and full name are taken from there instead of
// being looked up.
long RQ3CAAVekWorkSpace::createStructure(CATIProduct* parentProduct, VekComponent* parentComponent,
                                         CATUnicodeString& componentPath, int level,
                                         const KnownDocument* parent) {
  EMHOperation trace(_CteCLASS_NAME, "createStructure");
  PROCManager* process = PROCManager::getInstance();
  rq3vek::Children children(parentProduct);
  if (!children.hasProduct())
    return trace.fail(rq3vek::kNullObject, "p_parent_as_CATIAProduct", static_cast<long>(E_FAIL));
  // A product without a collection of children is a leaf, which is a success.
  if (!children.hasCollection()) {
    rq3vek::journal()->writeMsg("No children");
    return trace.end(0L);
  }
  const int count = children.count();
  // The instance names met so far, as shared texts: no copy of their characters.
  NamesSeen namesSeen(count);
  CATDocument* parentDocument = parent ? parent->document : nullptr;
  CATUnicodeString parentFullName = parent ? parent->fullName : CATUnicodeString(), parentDirectory,
                   parentShortName;
  HRESULT rc = parent ? S_OK : _p_tools->getDocumentFileName(parentProduct, parentDocument, parentFullName);
  // A known document's name was split when its instance was met; only its
  // children use the parts.
  if (SUCCEEDED(rc) && (!parent || count > 0))
    rc = splitFullName(parentFullName, parentDirectory, parentShortName);
  if (FAILED(rc)) return trace.fail(rq3vek::kFailedCall, "splitPathAndFileName", static_cast<long>(rc));
  const bool withScenes = scenesAskDescent(this, _p_env_manager, trace);
  rq3vek::journal()->writeMsg("There is (are) %d child (children) found on current product %s", count,
                              parentFullName.CastToCharPtr());
  // Where nothing is journalled, what one step found of a child serves the next.
  const bool journalled = EMHOperation::journalWrites();
  // Most products of an assembly are parts: no child, no reference test.
  const CATUnicodeString reference =
      count > 0 && _p_env_manager ? _p_env_manager->getReferenceProduct() : CATUnicodeString();

  // The segment the previous child added to the component path, cut before
  // the next child and after the last one.
  bool segmentPending = false;
  auto cutPending = [&]() -> bool {
    if (!segmentPending) return true;
    // Cleared before the cut, so a cut that failed is not tried a second time by end().
    segmentPending = false;
    return rq3vek::cutComponentSegment(componentPath, trace.context()) >= 0;
  };
  auto end = [&](long result) {
    // A cut that fails turns a success into a failure, but an earlier failure keeps its own
    // result. Leaving the loop through end() gives the caller its path back without the last
    // child's segment.
    if (!cutPending() && result >= 0) result = static_cast<long>(E_FAIL);
    return trace.end(result);
  };

  // The children's descriptions are read below the root of this product's document.
  RQ3CAAToolsFatherRoot fatherRoot;
  for (int index = 1; index <= count; ++index) {
    CATIProduct* child = nullptr;
    CATISpecObject* feature = nullptr;
    if (!children.item(index, child, feature)) {
      trace.fail(rq3vek::kNullObject, "p_child_as_CATIAProduct");
      // A child that cannot be read costs only itself; its brothers are still walked.
      continue;
    }
    // The child's interfaces go back whatever happens to it.
    struct Held {
      CATIProduct* child;
      CATISpecObject* feature;
      ~Held() {
        releaseInterface(child);
        releaseInterface(feature);
      }
    } held{child, feature};
    if (!child) {
      trace.fail(rq3vek::kNullObject, "pi_child_catiproduct");
      continue;
    }
    CATUnicodeString instanceName;
    // A failed read does not leave the child out here. Its result goes along in childKnown, for
    // createAssemblyInstance to see.
    const HRESULT nameRead = _p_tools->getPrdInstanceNameWithoutNewLines(child, instanceName);
    CATDocument* childDocument = nullptr;
    CATUnicodeString childFullName, childShortName;
    if (isChildLeftOut(trace, child, feature, instanceName, parentShortName, reference, childDocument,
                       childFullName, childShortName))
      continue;
    // Holds the addresses of fatherRoot, instanceName and parentFullName, which are locals of this
    // call or of this turn of the loop, so nobody may keep it past the turn. In a descent the same
    // record becomes the parent of the next level.
    const KnownDocument childKnown{childDocument, childFullName,  &fatherRoot,    &instanceName,
                                   nameRead,      parentDocument, &parentFullName};
    const KnownDocument* known = journalled ? nullptr : &childKnown;

    // Done only for a child that is kept: a segment left by an earlier child stays pending across
    // those left out. If the path was "P" and one child made it "P/A", the next kept child starts
    // from "P" again.
    if (!cutPending()) return trace.end(static_cast<long>(E_FAIL));
    const CATUnicodeString pathBefore = componentPath;
    RQ3CAAVekAbsoluteOccurrence* occurrence = nullptr;
    unsigned char secondary = 0;
    long made = createAssemblyInstance(parentProduct, child, parentComponent, componentPath, level,
                                       occurrence, secondary, known);
    // Whether a segment was added is told by comparing the texts, so a child that leaves the path
    // alone causes no cut.
    segmentPending = componentPath != pathBefore;
    if (made < 0) {
      trace.fail(rq3vek::kFailedCall, "createAssemblyInstance");
      return end(static_cast<long>(E_FAIL));
    }
    // A requested stop is not an error: this level ends with 0, and descendInto() sees the same
    // request one level up.
    if (process->get_stop_process()) return end(0L);

    // A secondary part is neither checked for its name nor descended into; what concerns it is
    // noted on its parent.
    if (secondary) {
      if (markSecondaryPart(trace, child, parentComponent) < 0) return end(static_cast<long>(E_FAIL));
      continue;
    }
    if (!occurrence) {
      // Only in this process state may a child come without an occurrence; elsewhere that fails
      // the walk.
      if (process->isProcessStateDetailsFactory()) continue;
      trace.fail(rq3vek::kNullObject, "p_child_abs");
      return end(static_cast<long>(E_FAIL));
    }
    unsigned char ignore = 0, component = 0;
    occurrence->isAnIgnoreNode(ignore);
    occurrence->isAComponent(component);
    // An ignored node ends here, before the name check and the descent. For a component the
    // segment is cut at once; as the cut clears the pending flag, the next turn does not cut
    // again.
    if (ignore) {
      if (!process->isProcessUpdateStatus() && _p_ignore_nodes_manager)
        _p_ignore_nodes_manager->updateInstanceDescription(child);
      if (component && !cutPending()) return trace.end(static_cast<long>(E_FAIL));
      continue;
    }

    unsigned char broken = 0;
    occurrence->isABrokenIcon(broken);
    if (openParentsIfNeeded(trace, occurrence, parentComponent, broken) < 0)
      return end(static_cast<long>(E_FAIL));

    // Only children that got this far count as met, so a name shared with one left out, secondary
    // or ignored is no duplicate. A real duplicate puts its messages in the list and ends this
    // product's loop, but with 0, so the caller sees no failure.
    if (!namesSeen.insert(instanceName)) {
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(
          2, kDuplicateList, kDuplicateName, parentShortName.CastToCharPtr(), instanceName.CastToCharPtr());
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kDuplicateList, kDuplicateNameEnd);
      return end(0L);
    }
    unsigned char selected = 0;
    if (_p_session) _p_session->isCSO(child, selected);
    // A selected child that cannot be marked is traced, and the walk goes on with it.
    if (selected && FAILED(occurrence->setAbsolutesModifiedStatus(2)))
      trace.fail(rq3vek::kFailedCall, "setAbsolutesModifiedStatus");

    bool switcherOff = false;
    const long descent =
        descentOf(trace, child, occurrence, childShortName, component, broken, withScenes, switcherOff);
    // A failure here costs only this child. descentOf() fails before it turns the switcher off, so
    // there is nothing to turn on again.
    if (descent < 0) continue;
    const bool descend = descent > 0;

    if (process->isCommandSynchronizeActiveShapes())
      markActiveShapeAction(occurrence, parentComponent, childFullName, component);

    if (descend) {
      const long below = descendInto(trace, child, parentComponent, occurrence, componentPath, level,
                                     component, switcherOff, known);
      if (below < 0) return end(static_cast<long>(E_FAIL));
      if (below > 0) return end(0L);
    } else if (switcherOff) {
      _p_switch_manager->setSwitchEnabled(1);
    }
  }
  return end(0L);
}

// Tells whether the walk passes over a child, and fills in its document, full name and short name
// for the steps that follow. A child whose feature or file name cannot be read is also left out,
// with the failure traced, rather than ending the walk. The outputs are complete only when the
// answer is false.
bool RQ3CAAVekWorkSpace::isChildLeftOut(EMHOperation& trace, CATIProduct* child, CATISpecObject* feature,
                                        const CATUnicodeString& instanceName,
                                        const CATUnicodeString& parentShortName,
                                        const CATUnicodeString& reference, CATDocument*& childDocument,
                                        CATUnicodeString& childFullName, CATUnicodeString& childShortName) {
  PROCManager* process = PROCManager::getInstance();
  if (!feature) {
    trace.fail(rq3vek::kNullObject, "pi_child_catispecobject");
    return true;
  }
  const CATUnicodeString type = feature->GetType();
  if (arrangement(type)) {
    rq3vek::journal()->writeMsg(
        "Item with instance name \"%s\" has a not supported Feature type : %s from "
        "SuperType : %s",
        instanceName.CastToCharPtr(), type.CastToCharPtr(), feature->GetSuperType().CastToCharPtr());
    return true;
  }
  if (rq3vek::debugMode())
    rq3vek::journal()->writeMsg("Item with instance name \"%s\" has a supported Feature type : %s",
                                instanceName.CastToCharPtr(), type.CastToCharPtr());

  childDocument = nullptr;
  CATUnicodeString childDirectory;
  HRESULT rc = _p_tools->getDocumentFileName(child, childDocument, childFullName);
  if (SUCCEEDED(rc)) rc = splitFullName(childFullName, childDirectory, childShortName);
  if (FAILED(rc)) {
    trace.fail(rq3vek::kFailedCall, "splitPathAndFileName on child");
    return true;
  }
  if (process->isCommandSynchronizeActiveShapes()) {
    unsigned char context = 0;
    // If the test itself fails, the child is kept: only a clear yes leaves it out.
    if (FAILED(_p_tools->isInsertReplaceRBRContextProduct(child, context))) {
      trace.fail(rq3vek::kFailedCall, "isInsertReplaceRBRContextProduct");
    } else if (context) {
      rq3vek::journal()->writeMsg("document %s is a Context node, don't store it",
                                  childShortName.CastToCharPtr());
      return true;
    }
  }
  // Comes before the reference test, so it is also done for a child that turns out to be a
  // reference product.
  if (process->isCommandSave() && process->manageCATIAIcons() && _p_session)
    _p_session->removeNotModifiedChildren(child, childFullName);

  // The reference only has to occur somewhere in the part number: with "REF" as reference, both
  // "REF" and "MY_REF_1" match.
  if (!reference.IsNull() && child->GetPartNumber().SearchSubString(reference) >= 0) {
    rq3vek::journal()->writeMsg("Found a product reference matching product reference name %s",
                                reference.CastToCharPtr());
    // Keyed by the parent's short name, and the first match is the one kept. Further matching
    // children of the same parent are left out without an entry.
    if (!_p_reference_products->find(parentShortName, kStringTag)) {
      auto* value = new CATUnicodeString(childFullName);
      // The map has the text only if the insert succeeds; when it is refused, the text is still
      // owned here and is deleted.
      if (!_p_reference_products->insert(parentShortName, value, kStringTag)) delete value;
    }
    if (!_p_reference_catiproducts->find(parentShortName, kProductTag))
      _p_reference_catiproducts->insert(parentShortName, child, kProductTag);
    return true;
  }
  return false;
}

// Decides whether the walk goes below a child: 1 for yes, 0 for no, -1 for a failure. switcherOff
// comes back true when the work mode switch was turned off here, and whoever acts on the answer
// must then turn it on again.
long RQ3CAAVekWorkSpace::descentOf(EMHOperation& trace, CATIProduct* child,
                                   RQ3CAAVekAbsoluteOccurrence* occurrence,
                                   const CATUnicodeString& childShortName, unsigned char component,
                                   unsigned char broken, bool withScenes, bool& switcherOff) {
  PROCManager* process = PROCManager::getInstance();
  switcherOff = false;
  unsigned char noneModified = 0, pseudoForeign = 0;
  if (hasNoChildrenModified(childShortName, noneModified) < 0 ||
      FAILED(occurrence->isAPseudoForeignFile(pseudoForeign))) {
    trace.fail(rq3vek::kFailedCall, "hasNoChildrenModified");
    return -1;
  }
  bool descend = false;
  switcherOff = false;
  // Taken when something below changed, and also for a structure analysis, whatever changed. The
  // child is then descended into unless the save level says to skip it or it is a broken icon.
  if (!noneModified || process->manageStructureAnalysis()) {
    if (occurrence->isToBeSkippedBySaveSelectecLevel()) {
      rq3vek::journal()->writeMsg("Stop recursivity");
    } else {
      rq3vek::journal()->writeMsg("There are modified children");
      if (broken)
        rq3vek::journal()->writeMsg("Current child is a broken icon");
      else
        descend = true;
    }
  } else {
    rq3vek::journal()->writeMsg("Current command is not a SAVE AS command, and there is no child modified");
    if (process->isCommandSave() && _p_env_manager && _p_env_manager->isManageCatiaStatusInCatiaTree() &&
        firstLevelAnalysisForSP(child, occurrence) < 0) {
      trace.fail(rq3vek::kFailedCall, "firstLevelAnalysisForSP");
      return -1;
    }
    // With nothing changed below, a plain child is not descended into. A pseudo foreign file or a
    // component still is, and so is any child when the scenes ask for it.
    descend = pseudoForeign || component || withScenes;
    // Nothing below changed: the scenes alone ask for the descent, which
    // then switches no work mode.
    if (withScenes && _p_switch_manager && _p_switch_manager->isSwitchEnabled()) {
      // Turned off only if it was on, so turning it on later restores what was there. Deeper
      // levels find it off already and leave their own switcherOff false, so only the level that
      // turned it off turns it on again.
      _p_switch_manager->setSwitchEnabled(0);
      switcherOff = true;
    }
  }
  return descend ? 1 : 0;
}

// Sets the action status of an occurrence from its shapes. It gets 2 if it is active and is either
// a part or a product with at least one alternate shape, and 0 otherwise. A component keeps 0
// itself and passes its mark to the parent.
void RQ3CAAVekWorkSpace::markActiveShapeAction(RQ3CAAVekAbsoluteOccurrence* occurrence,
                                               VekComponent* parentComponent,
                                               const CATUnicodeString& childFullName,
                                               unsigned char component) {
  occurrence->setActionStatus(0);
  CATUnicodeString uid;
  occurrence->getOccurrenceID(uid);
  // Starts as deactivated, so if the question below leaves it untouched nothing is marked.
  unsigned char deactivated = 1;
  if (!component && !uid.IsNull()) {
    RQ3CAAVekDocument* document = nullptr;
    occurrence->getAbsoluteDocument(document);
    const bool part = UTILFile::isACATPart(childFullName) != 0;
    occurrence->isDeactivated(deactivated, part ? 1 : 0);
    int alternates = 0;
    // Only counted for what is not a part, since an active part is marked without alternates. An
    // active product with 2 alternates gets status 2, one with none stays at 0.
    if (!part && document) alternates = linkCount(document->getLinkedAlternateShapeRepresentations());
    if (!part) rq3vek::journal()->writeMsg("nb ASR = %d", alternates);
    if (!deactivated && (part || alternates > 0)) occurrence->setActionStatus(2);
  } else if (component) {
    unsigned char foreign = 0;
    occurrence->isAForeignFile(foreign);
    occurrence->isDeactivated(deactivated, 0);
    const int shapes = linkCount(occurrence->getLinkedComponentShapeRepresentations());
    rq3vek::journal()->writeMsg("nb CSR = %d", shapes);
    // One active component with a shape that is not a foreign file is enough to mark the parent;
    // the others do not take the mark back here.
    if (!foreign && !deactivated && shapes > 0) {
      rq3vek::journal()->writeMsg("update MAJ flag for parent");
      parentComponent->addIntegerProperty(_CteVekPROP_MAJ, 2);
    }
  }
}

// Notes a secondary part on its parent, as the part is not walked as an occurrence of its own.
// Only the analysis can fail the call; a parent that cannot be marked is traced and the result is
// still 0.
long RQ3CAAVekWorkSpace::markSecondaryPart(EMHOperation& trace, CATIProduct* child,
                                           VekComponent* parentComponent) {
  rq3vek::journal()->writeMsg("Current product is a secondary part, stop recurse!");
  if (firstLevelAnalysisForSP(child, parentComponent) < 0) {
    trace.fail(rq3vek::kFailedCall, "firstLevelAnalysisForSP");
    return E_FAIL;
  }
  unsigned char selected = 0;
  if (_p_session) _p_session->isCSO(child, selected);
  // The rest is about the selection only: a selected secondary part makes its parent count as
  // modified.
  if (!selected) return 0;
  if (auto* parentOccurrence = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(
          parentComponent, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME)) {
    if (FAILED(parentOccurrence->setAbsolutesModifiedStatus(2))) trace.fail(2007, "set parent as selected");
  } else if (parentComponent == this) {
    setModifiedStatus(2);
  }
  return 0;
}

// Asks the occurrence to have its parents opened when its own state calls for it and nothing on
// the parent already covers it. With a modified status of 3 and a parent action of 0 the request
// is made, outside a structure analysis. With a parent action of 2, or a broken icon, it is not. A
// refused request is the one failure.
long RQ3CAAVekWorkSpace::openParentsIfNeeded(EMHOperation& trace, RQ3CAAVekAbsoluteOccurrence* occurrence,
                                             VekComponent* parentComponent, unsigned char broken) {
  int modified = 0, action = 0;
  occurrence->getModifiedStatus(&modified);
  // The action status counts only together with a modified status of -1, so it is read only then.
  if (modified == -1) occurrence->getActionStatus(&action);
  // The parent's action only matters for a child that opens its parents.
  if ((modified == 1 || modified == 3 || (modified == -1 && action == 1)) && !broken) {
    const int parentAction = parentComponent->getIntegerProperty(_CteVekPROP_MAJ);
    if (parentAction != 1 && parentAction != 2 && !PROCManager::getInstance()->manageStructureAnalysis() &&
        FAILED(occurrence->forceParentsToOpenIfNeeded())) {
      trace.fail(rq3vek::kFailedCall, "forceParentsToOpenIfNeeded");
      return E_FAIL;
    }
  }
  // The identifier is only read for the journal's record.
  if (EMHOperation::journalWrites()) {
    CATUnicodeString occUid;
    occurrence->getOccurrenceID(occUid);
    rq3vek::journal()->writeMsg("childAbs OccUID %s", occUid.CastToCharPtr());
  }
  return 0;
}

// Walks the subtree of one child and sums up the outcome for the loop above: 0 to go on with the
// next child, 1 to end quietly because a stop was requested, negative to fail.
long RQ3CAAVekWorkSpace::descendInto(EMHOperation& trace, CATIProduct* child, VekComponent* parentComponent,
                                     RQ3CAAVekAbsoluteOccurrence* occurrence, CATUnicodeString& componentPath,
                                     int level, unsigned char component, bool switcherOff,
                                     const KnownDocument* known) {
  long below = 0;
  if (component) {
    // A component gets no level of its own: its children hang from the component's parent, and the
    // path goes on from the one that holds its segment.
    below = createStructure(child, parentComponent, componentPath, level + 1, known);
  } else {
    // Any other child starts a fresh path for its subtree, so the caller's path is not touched by
    // it.
    CATUnicodeString ownPath;
    below = createStructure(child, occurrence, ownPath, level + 1, known);
  }
  // Comes before the result is looked at, so the switch is on again whichever way this method is
  // left.
  if (switcherOff) _p_switch_manager->setSwitchEnabled(1);
  if (below < 0) {
    trace.fail(rq3vek::kFailedCall, "createStructure on recurse");
    // A failed subtree alone does not end the walk: without a message in one of the stop lists the
    // failure is traced and the next child is tried.
    if (stopListHoldsAMessage()) {
      rq3vek::journal()->writeMsg("Stop createStructure");
      return E_FAIL;
    }
    rq3vek::journal()->writeMsg("Continue createStructure");
  }
  // Looked at after a failed descent as well, so a stop requested below still ends the levels
  // above.
  if (PROCManager::getInstance()->get_stop_process()) {
    rq3vek::journal()->writeMsg("createStructure - '_stop_process' = TRUE : EXIT");
    return 1;
  }
  return 0;
}
