// The build of an assembly work space: its own item, document and file, then
// its structure (pre-analysis, walk, scenes, masks) and the searches for the
// documents linked to it.
#include "CATDocument.h"
#include "CATIProduct.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsExportAsReference.h"
#include "RQ3CAAToolsIgnoreNodes.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CAAToolsScenes.h"
#include "RQ3CAAVekAssemblyBuild.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "SOCKManagerForProgressBar.h"
#include "VekConstants.h"

namespace {

// Builds an assembly work space in two stages that share the work space's members and the session.
// The first binds the root product, leaves early for an export-as-reference or an ignored node,
// and reuses or creates the item; a light build ends there. The second runs the pre-analysis, the
// design table search, the walk when it is needed, and then the searches for links. A stop request
// seen between steps ends either stage with 0, whereas a cancel by the user ends it with E_FAIL,
// and that code decides how the work modes are put back.
const CATUnicodeString kShortFileName("ShortFileName");
const CATUnicodeString kFullPathName("fullPathName");
const CATUnicodeString kIsCompCatalog("IsCompCatalog");
const CATUnicodeString kStructureCreated("StructureCreated");
const CATUnicodeString kConfiguration("Configuration");
const CATUnicodeString kMask("Mask");
const CATUnicodeString kMaskModified("MaskModified");
const CATUnicodeString kScenesManaged("IsScenesManaged");
const CATUnicodeString kScenesManagedAsked("IsScenesManagedAsked");
const int kScenesQuestion = 11540;
const int kYes = 3;
const int kSilent = -2;
const int kStructureStart = 303;
const int kStructureEnd = 304;

// Takes the getter as a member pointer so that the link-sequence flags share one null test. The
// value starts at 0, so a missing session or a getter that writes nothing reads as "not in that
// sequence".
unsigned char sessionFlag(RQ3CAAVekSession* session, long (RQ3CAAVekSession::*get)(unsigned char&)) {
  unsigned char value = 0;
  if (session) (session->*get)(value);
  return value;
}

// Reads the answer already kept in the session and never asks the question itself; without a
// session the answer is no.
bool saveLinksAnswer(RQ3CAAVekSession* session) {
  unsigned char answer = 0;
  if (session) session->getSaveLinkAnswer(&answer);
  return answer != 0;
}

}  // namespace

namespace rq3vek {

// Whether the design tables of a work space (or of one of its occurrences)
// are searched: every work space in save-selected, none where only shapes or
// statuses are brought up to date, else the active one, a catalog component
// where its command reads them, and the others only when linked documents
// are saved.
bool searchesDesignTables(RQ3CAAVekWorkSpace* ws, RQ3CAAVekSession* session) {
  PROCManager* process = PROCManager::getInstance();
  if (process->isCommandSaveSelected()) return true;
  // Tested before the active work space, so under these commands even the active one is left out.
  if (process->isCommandSynchronizeActiveShapes() || process->isCommandUpdateStatus()) return false;
  if (ws->isCurrentWorkspace()) return true;
  if (ws->getBooleanProperty(kIsCompCatalog) &&
      (process->isCommandSaveAs() || process->isCommandStateDetailsUpdate() ||
       process->isCommandStateDetails() || process->isCommandCreateSpreadsheet() ||
       process->isCommandImport()))
    return true;
  // A catalog component under a command not listed above also ends here and follows the saved
  // answer like any other work space.
  return saveLinksAnswer(session);
}

}  // namespace rq3vek

// The steps run inside a lambda so that each of their returns passes through the restore of the
// work modes below. Only a null root leaves before it, when nothing has been switched yet.
long RQ3CAAVekWorkSpace::createAssemblyWorkSpace(CATIProduct* root, unsigned char light) {
  EMHOperation trace(_CteCLASS_NAME, "createAssemblyWorkSpace");
  if (!root) return trace.fail(rq3vek::kNullArgument, "ipi_root_product", static_cast<long>(E_FAIL));
  PROCManager* process = PROCManager::getInstance();
  auto build = [&]() -> long {
    long rc = set_ActiveProduct(root);
    // Success without an active document is turned into E_FAIL, because the storage name read
    // below needs that document.
    if (rc < 0 || !_p_active_document) {
      trace.fail(rq3vek::kFailedCall, "set_ActiveProduct");
      return rc < 0 ? rc : static_cast<long>(E_FAIL);
    }
    CATUnicodeString shortName = getStringProperty(kShortFileName);
    // A missing manager is only reported: the test further down is skipped and the product is
    // taken as not ignored.
    if (!_p_ignore_nodes_manager) trace.fail(rq3vek::kNullObject, "_p_ignore_nodes");

    const CATUnicodeString storageName = _p_active_document->StorageName();
    unsigned char ear = 0;
    rc = RQ3CAAToolsExportAsReference().isAnExportAsReference(storageName, ear);
    // The return code of the test counts only when the flag is set; it is then the result of the
    // whole build, and no item is made.
    if (ear) {
      setAsEAR(1);
      return rc;
    }
    unsigned char ignore = 0;
    if (_p_ignore_nodes_manager)
      _p_ignore_nodes_manager->isAnIgnoreNode(root, shortName,
                                              RQ3CAAToolsIgnoreNodes::_CteKIND_ACTIVE_DOCUMENT, ignore);
    if (ignore) {
      setAsIgnoreNode(1);
      return 0;
    }

    // A document met before keeps its item: nothing of it is made again.
    RQ3CAAVekDocument* known = nullptr;
    RQ3CAAVekItem* knownItem = nullptr;
    if (_p_session) _p_session->getSessionDocument(storageName, known);
    if (known) {
      setWorkSpaceDefaultDocument(known);
      known->getDefaultItem(knownItem);
    }
    // A known document can still lack a default item. It then takes the creation branch, with the
    // work space already tied to that document.
    if (knownItem) {
      setWorkSpaceItem(knownItem);
      setModifiedStatus(-1);
    } else {
      rc = createWorkSpaceItem();
      if (rc < 0) {
        trace.fail(rq3vek::kFailedCall, "createWorkSpaceItem");
        return rc;
      }
      if (process->get_stop_process()) return 0;
    }
    if (light) {
      // 0 records that the structure is still to be built; createAssemblyWorkspaceStructure writes
      // 1 when it starts.
      addIntegerProperty(kStructureCreated, 0);
      return 0;
    }
    if (rq3vek::cancelledByUser()) return static_cast<long>(E_FAIL);
    return createAssemblyWorkspaceStructure();
  };
  long result = build();
  // Only E_FAIL forces the restore. With any other result, success or failure, restoreAllWorkMode
  // may put it off.
  const long restored = restoreAllWorkMode(result == static_cast<long>(E_FAIL) ? 1 : 0);
  if (restored < 0) {
    trace.fail(rq3vek::kFailedCall, "restoreAllWorkMode");
    // A failed restore replaces a result of 0 only, so the code of an earlier failure still
    // reaches the caller.
    if (result == 0) result = restored;
  }
  return trace.end(result);
}

// Needs the active product set by set_ActiveProduct. The steps depend on their order: the skipped
// occurrences are set before the walk, and the link searches come after it.
long RQ3CAAVekWorkSpace::createAssemblyWorkspaceStructure() {
  EMHOperation trace(_CteCLASS_NAME, "createAssemblyWorkspaceStructure");
  addIntegerProperty(kStructureCreated, 1);
  PROCManager* process = PROCManager::getInstance();
  const CATUnicodeString shortName = getStringProperty(kShortFileName);
  const CATUnicodeString fullPath = getStringProperty(kFullPathName);
  CATIProduct* root = _p_active_product;
  if (!root) return trace.fail(rq3vek::kNullObject, "_p_active_product", static_cast<long>(E_FAIL));
  // A build started from within a drawing, catalog or flattening link sequence sends no start or
  // end message of its own to the progress bar.
  const bool inSequence = sessionFlag(_p_session, &RQ3CAAVekSession::getDrawLinksSequence) ||
                          sessionFlag(_p_session, &RQ3CAAVekSession::getCatalogLinksSequence) ||
                          sessionFlag(_p_session, &RQ3CAAVekSession::getFlatteningLinksSequence);
  const bool progress = !inSequence && rq3vek::buildShowsProgress();
  if (progress)
    SOCKManagerForProgressBar::getInstance()->sendMessageToProgressBar(0, kStructureStart, 0, "1");

  // Every instance of a document asks the dummy-part test of the same file. Nothing writes those files
  // during a build (only a load or a check-out does, and the questions of a build are modal), so the
  // disk is asked once per file.
  RQ3CAAToolsDummyPart::FileTestsKept kept;
  // Holds -1 for the length of this build. The guard below writes -2 on every way out, early
  // returns included.
  _kept_bom_order = -1;
  struct BomOrderKept {
    int8_t& state;
    ~BomOrderKept() { state = -2; }
  } bomOrderKept{_kept_bom_order};
  unsigned char modifiedBelow = 0;
  // A product the pre-analysis found with its reference keeps it until the
  // pre-analysis ends: it only switches back what it found without one.
  std::unordered_set<const CATIProduct*> soundProducts;
  // The member points at a local set, so it must be null again before this method returns,
  // whichever return is taken.
  struct SoundKept {
    std::unordered_set<const CATIProduct*>*& kept;
    ~SoundKept() { kept = nullptr; }
  } soundKept{_p_sound_products};
  if (!EMHOperation::journalWrites()) _p_sound_products = &soundProducts;
  long rc = structurePreAnalysis(root, modifiedBelow);
  // Cleared here as well as by the guard: the walk further down must not see the set, which is
  // valid for the pre-analysis only.
  _p_sound_products = nullptr;
  if (rc < 0) return trace.fail(rq3vek::kFailedCall, "structurePreAnalysis", rc);
  if (process->get_stop_process()) return trace.end(0L);

  if (_p_session && _p_session->isDesignTablesManagedOnCurrentProcess() &&
      rq3vek::searchesDesignTables(this, _p_session)) {
    rc = searchForDesignTable(this, _p_active_document);
    if (rc < 0) return trace.fail(rq3vek::kFailedCall, "searchForDesignTable", rc);
  }

  CATListValCATUnicodeString skipped;
  // No cache manager counts as a failed read, so the build cannot go past this point without one.
  HRESULT read = _p_cache_manager ? _p_cache_manager->getSkippedOccList(fullPath, skipped) : E_FAIL;
  if (FAILED(read)) return trace.fail(rq3vek::kFailedCall, "getSkippedOccList", static_cast<long>(read));
  rc = setSkippedOccList(skipped);
  if (rc < 0) return trace.fail(rq3vek::kFailedCall, "setSkippedOccList", rc);

  // Nothing below the root changed and the root is as delivered: no walk.
  unsigned char noneModified = 0, open = 0;
  hasNoChildrenModified(shortName, noneModified);
  if (_p_cache_manager) _p_cache_manager->isOpen(fullPath, open);
  // For example, with no structure analysis asked, an unmodified and open root gives false and
  // skips the walk; the same root not open gives true.
  const bool walk = process->manageStructureAnalysis() || !noneModified || !open;

  CATListValCATUnicodeString configurations;
  if (_p_cache_manager) _p_cache_manager->getConfiguration(fullPath, configurations);
  for (int i = 1; i <= configurations.Size(); ++i) addStringArrayProperty(kConfiguration, configurations[i]);

  if (process->manageScenes() && _p_env_manager && _p_env_manager->isSaveScenesManagedOnSave()) {
    RQ3CAAVekDocument* document = nullptr;
    getWorkSpaceDefaultDocument(document);
    if (!document) {
      trace.fail(rq3vek::kFailedCall, "getWorkSpaceDefaultDocument");
    } else {
      const bool save = process->isProcessSave();
      CATListValCATUnicodeString scenes;
      // When an open root is saved the list stays empty, so no question is asked and no scene name
      // is added.
      if (!save || !open) RQ3CAAToolsScenes().readScenesNamesInAssy(root, scenes);
      bool managed = true;
      if (save && scenes.Size() > 0 && _p_session) {
        // The question is put once per session: the answer is kept in two session properties, and
        // later assemblies read it from there.
        if (!_p_session->getBooleanProperty(kScenesManagedAsked)) {
          const int answer = RQ3CAAIHMMessageDialog::showQuestion(0, kScenesQuestion);
          if (answer == kSilent) rq3vek::journal()->writeMsg("Silent mode: scenes are managed (Yes)");
          _p_session->addBooleanProperty(kScenesManaged, answer == kYes || answer == kSilent ? 1 : 0);
          _p_session->addBooleanProperty(kScenesManagedAsked, 1);
        }
        managed = _p_session->getBooleanProperty(kScenesManaged) != 0;
      }
      // Outside a save managed is still true, so the names are added without a question.
      for (int i = 1; managed && i <= scenes.Size(); ++i) document->addSceneName(scenes[i]);
    }
  }

  if (walk) {
    CATUnicodeString componentPath;
    rc = createStructure(root, this, componentPath, 1);
    if (rc < 0) return trace.fail(rq3vek::kFailedCall, "createStructure", rc);
    if (process->get_stop_process()) return trace.end(0L);
  }
  if (rq3vek::cancelledByUser()) return trace.end(static_cast<long>(E_FAIL));

  if (progress) {
    SOCKManagerForProgressBar::getInstance()->sendMessageToProgressBar(0, kStructureEnd, 0, "1");
    if (_p_session) _p_session->setMMLLinksSequenceForPB(1);
  }
  rc = createMissingMML();
  if (rc < 0) return trace.fail(rq3vek::kFailedCall, "createMissingMML", rc);
  // The active work space, catalog components and a yes to saving links each suffice here; unlike
  // the design table search, the running command plays no part.
  if (isCurrentWorkspace() || getBooleanProperty(kIsCompCatalog) || saveLinksAnswer(_p_session)) {
    searchForFlatteningLinks(this);
    createFlatteningWorkspaces();
  }
  // Comes after the reuse of a known item, which set the status to -1, so a selected root ends
  // with 2.
  unsigned char selected = 0;
  if (_p_session) _p_session->isCSO(root, selected);
  if (selected) setModifiedStatus(2);

  if (process->manageCATIAIcons()) {
    int mask = 0;
    rc = RQ3CAAToolsMask::getMask(root, mask);
    if (rc < 0) return trace.fail(rq3vek::kFailedCall, "RQ3CAAToolsMask::getMask", rc);
    addIntegerProperty(kMask, mask);
    // The mask has just been read from the product, so it starts as unmodified.
    addBooleanProperty(kMaskModified, 0);
  }
  // A failure of this last step is traced but does not fail the build.
  if (updateMMLAssyLinks() < 0) trace.fail(rq3vek::kFailedCall, "updateMMLAssyLinks");
  return trace.end(0L);
}
