// Phase 3 of a save: the CATIA documents written into the staging folder
// under the names the PDM side gave them, their old copies removed, the
// instances and analysis links pointed at the new files.
#include <vector>

#include "CATApplicationFrame.h"
#include "CATDocEnvManager.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATIAApplication.h"
#include "CATIADocument.h"
#include "CATIAlias.h"
#include "CATIDocEnvironment.h"
#include "CATIDocId.h"
#include "CATIProduct.h"
#include "CATISpecObject.h"
#include "CATLib.h"
#include "CATSession.h"
#include "CATSessionServices.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAACmdSaveMessages.h"
#include "RQ3CAACmdSaveOutputs.h"
#include "RQ3CAACmdSaveTargets.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsDocument.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAVekItem.h"
#include "RQ3ICAAEntryPoints.h"
#include "oleauto.h"

using namespace rq3saveout;

namespace {

// The save's list of the files the host could not write into staging.
const int kListNotSaved = rq3save::kListNotSaved;

// The text is taken by value, so the caller's string keeps its case; saveDocument uses the result
// only to compare paths.
CATUnicodeString upper(CATUnicodeString text) {
  text.ToUpper();
  return text;
}

// A name beside the target that no file has.
CATUnicodeString freeNameBeside(const CATUnicodeString& target) {
  // The plain suffix is tried first, then numbered ones until a name is free. If
  // A.CATPart.rq3-previous and A.CATPart.rq3-previous1 both exist, the loop stops at i = 2 and
  // returns A.CATPart.rq3-previous2.
  CATUnicodeString name = target + ".rq3-previous";
  for (int i = 1; UTILFile::existingFile(name); ++i) {
    CATUnicodeString number;
    number.BuildFromNum(i);
    name = target + ".rq3-previous" + number;
  }
  return name;
}

// Writes a document at the target through write(). A file already there (an
// earlier copy, or the document's own file) is moved aside first and deleted
// only once the new file is complete; when the write fails it is put back.
// A rename never replaces a file: the aside name is one no file has.
template <class Write>
HRESULT writeKeepingTheOldFile(const CATUnicodeString& target, Write write) {
  // Stays null when nothing was at the target, and so doubles as the flag that tells the end of
  // the function whether there is an old file to delete or put back.
  CATUnicodeString aside;
  if (UTILFile::existingFile(target)) {
    aside = freeNameBeside(target);
    // Nothing has been written yet, so a failed rename leaves the old file where it was and
    // write() is not called.
    if (FAILED(UTILFile::renameFile(target, aside))) {
      journal()->writeMsg("The file %s cannot be moved aside for its new copy: it is not written over.",
                          target.CastToCharPtr());
      return E_FAIL;
    }
  }
  HRESULT rc = write();
  // A host that answers without writing has not saved the document either.
  if (SUCCEEDED(rc) && !UTILFile::existingFile(target)) rc = E_FAIL;
  if (aside.IsNull()) return rc;
  if (SUCCEEDED(rc)) {
    UTILFile::deleteFile(aside);
  } else {
    // A failed write can leave a partial file at the target. It has to go first, because the
    // rename that brings the old copy back needs the name free.
    if (UTILFile::existingFile(target)) UTILFile::deleteFile(target);
    if (FAILED(UTILFile::renameFile(aside, target)))
      journal()->writeMsg("The previous copy of %s stays as %s.", target.CastToCharPtr(),
                          aside.CastToCharPtr());
  }
  return rc;
}

// Whether a document may be written at the target, which is not its own file.
// The file of another document of the session is not written over (two
// documents given one name would lose one of them); a file that no document
// holds is replaced, and said so. Taken: something is at the target.
bool targetIsFree(const CATUnicodeString& target, bool taken, CATDocument* self) {
  if (!taken) return true;
  // self is handed over so that the document being saved is not taken for a rival holder of its
  // own target.
  if (CATDocument* holder = rq3save::openOn(target, self)) {
    journal()->writeMsg("The file %s is the one of the document %s of the session: it is not written over.",
                        target.CastToCharPtr(), holder->StorageName().CastToCharPtr());
    return false;
  }
  journal()->writeMsg("Replacing the file %s, which no document of the session holds.",
                      target.CastToCharPtr());
  return true;
}

// The document types whose documents are marked modified when a document they point to is saved.
bool marksPointing(int type) { return (type >= 1 && type <= 5) || type == 8; }

}  // namespace

// ---- The step of phase 3 ----------------------------------------------------------------

HRESULT RQ3CAACmdSaveUtility::saveCATIAFiles() {
  // Runs the write steps in order, then the restoring steps, which also run when nothing may be
  // written. Most failures are reported through op or the journal without leaving the function, so
  // one failed step does not keep the later ones from running.
  OutputOperation op("saveCATIAFiles");
  // Declared at the top so that it lives until the return, after manageCacheFiles has run.
  const rq3save::AcceptedNames names;
  TYPVectorPRQ3CAAVekWorkSpace* workspaces = nullptr;
  if (!_p_session || _p_session->getOrderedWorkSpaces(workspaces, 1) < 0 || !workspaces) {
    // The vector belongs to this function once filled: it is deleted here on the early exit and
    // once more at the end, after its last use. Deleting a null pointer does nothing.
    delete workspaces;
    return op.fail(kCallFailed, "getOrderedWorkSpaces", E_FAIL);
  }
  // A variant that cannot write on this installation writes nothing: the
  // documents only get their work modes and shapes back.
  const bool writes = SUCCEEDED(checkDocumentWriter());
  if (writes) {
    PROCManager* process = PROCManager::getInstance();
    // Only these two commands look at the link answer. When it is non-zero, the links of each
    // active drawing are loaded before any document is written.
    if (process->isCommandSave() || process->isCommandSaveAs()) {
      unsigned char links = 0;
      _p_session->getSaveLinkAnswer(&links);
      for (int i = 0; links && i < workspaces->size(); ++i) {
        CATDocument* active = nullptr;
        // Reads left to right: the workspace pointer, the call and the returned document are all
        // checked before IsA is used on it.
        if ((*workspaces)[i] && (*workspaces)[i]->get_ActiveDocument(active) >= 0 && active &&
            CATUnicodeString(active->IsA()) == "CATDrawing")
          _p_tools->loadAllDrawingLinks(active);
      }
    }
    if (instancePropertiesManagement(workspaces) < 0) op.fail(kCallFailed, "instancePropertiesManagement");
    rq3save::progress(0, 306, 0, "0");
    if (FAILED(saveExternalFiles())) journal()->writeMsg("ERROR : saveExternalFiles is failed.");
    if (_p_environment->isCompositeManaged() && FAILED(saveCompositeFiles()))
      journal()->writeMsg("ERROR : saveCompositeFiles is failed.");
    {
      // The inner braces set the lifetime of this object: it covers the design tables, the catalog
      // files and the workspace documents, and is gone before the .dat files are copied.
      const WorkSpaceDocuments writing;
      if (FAILED(saveCATIAFilesDesignTables(workspaces))) op.fail(kCallFailed, "saveCATIAFilesDesignTables");
      if (FAILED(saveCompCatalogSpecificFiles(workspaces)))
        op.fail(kCallFailed, "saveCompCatalogSpecificFiles");
      if (FAILED(saveCATIAFilesInWorkSpaces(workspaces))) op.fail(kCallFailed, "saveCATIAFilesInWorkSpaces");
    }
    if (FAILED(copyDatFilesForCatalogComp(workspaces))) op.fail(kCallFailed, "copyDatFilesForCatalogComp");
  }
  unsigned char manageCache = 0, cacheActivated = 0;
  // True only when both queries succeed and both answers are non-zero. With manageCache = 1 and
  // cacheActivated = 0, for example, restoreAll below receives 0.
  const bool cache = _p_session->getHasToManageCache(manageCache) >= 0 && manageCache &&
                     _p_session->getCacheActivated(cacheActivated) >= 0 && cacheActivated;
  // Comes after all the writing steps, so the documents are written before their modes are put
  // back, and the shapes are activated after that.
  if (_p_switch_manager) _p_switch_manager->restoreAll(cache ? 1 : 0);
  if (activateAllShapeRepresentations(workspaces) < 0)
    op.fail(kCallFailed, "activateAllShapeRepresentations");
  rq3save::progress(0, 309, 0, "0");
  delete workspaces;
  // Without a usable writer the cache step is skipped and the result is E_FAIL, even though the
  // modes and shapes were restored above.
  return op.end(writes ? manageCacheFiles() : E_FAIL);
}

// ---- One document --------------------------------------------------------------------------

HRESULT RQ3CAACmdSaveUtility::saveDocument(RQ3CAAVekDocument* document, CATDocument*& catiaDocument,
                                           unsigned char& savedUnderNewPath) {
  // Works out the target in staging, refuses it if another document holds it, calls the entry
  // point, then writes. There are two ways to write: in place when the target is already the
  // document's own file, or as a new file otherwise. savedUnderNewPath becomes 1 only in the
  // second case and only when the write succeeded.
  OutputOperation op("saveDocument");
  savedUnderNewPath = 0;
  if (!document) return op.fail(kNullArgument, "ip_document", E_FAIL);
  if (!catiaDocument) return op.fail(kNullArgument, "iop_catia_document", E_FAIL);
  const CATUnicodeString staging = _p_session->getStagingPath();
  const CATUnicodeString storage = catiaDocument->StorageName();
  CATUnicodeString fileName;
  document->getFileName(fileName);
  const CATUnicodeString oldFileName = document->getStringProperty(_CteVekPROP_DOC_OLD_FILE_NAME);
  // A name out of the staging folder, or a folder in the way: not saved, and listed.
  bool taken = false;
  // The display name stands in for the old file name when the document has none recorded.
  const CATUnicodeString target = rq3save::targetIn(
      staging, fileName, oldFileName.IsNull() ? CATUnicodeString(catiaDocument->DisplayName()) : oldFileName,
      &taken);
  if (target.IsNull()) return op.end(E_FAIL);
  // A document that could not even be tried is not saved: listing it stops the
  // check-in, which would otherwise take a staging folder without it.
  const auto notTried = [&](const CATUnicodeString& call, HRESULT rc) {
    RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(kListNotSaved, target, true);
    return op.fail(kCallFailed, call, rc);
  };
  // The own file is exempt from the check: the comparison with storage comes first, so
  // targetIsFree runs only for a different path.
  if (target != storage && !targetIsFree(target, taken, catiaDocument)) return notTried(target, E_FAIL);
  CATSession* session = CATSession::GetPtrSession();
  if (!session) return notTried("GetPtrSession", E_FAIL);
  RQ3ICAAEntryPoints* hooks = nullptr;
  const HRESULT queried = session->QueryInterface(IID_RQ3ICAAEntryPoints, reinterpret_cast<void**>(&hooks));
  // A call that succeeds but gives no interface is turned into E_FAIL; otherwise the success code
  // of the query would be returned for a document that was not saved.
  if (FAILED(queried) || !hooks) return notTried("QueryInterface", FAILED(queried) ? queried : E_FAIL);

  journal()->writeMsg("saving document from old file name %s to new file name %s",
                      oldFileName.CastToCharPtr(), fileName.CastToCharPtr());
  journal()->writeMsg("Call function RQ3ICAAEntryPoints::entryPointBeforeLocalSave");
  // The entry point is told both paths before the file is touched. Its failure does not stop the
  // save and is written to the journal only in debug mode.
  if (FAILED(hooks->entryPointBeforeLocalSave(storage, target)) && RQ3CAADebugOptions::getDebugModeValue())
    journal()->writeMsg("entryPointBeforeLocalSave is failed.");
  hooks->Release();

  CATDocument& cat = *catiaDocument;
  // In-place save: the model already has the right path, so it is not changed, and
  // savedUnderNewPath stays 0.
  if (target == storage) {
    journal()->writeMsg("about to Save document");
    if (FAILED(writeKeepingTheOldFile(target,
                                      [&] { return CATDocumentServices::SaveAs(cat, target, "", FALSE); })))
      op.fail(kCallFailed, "CATDocumentServices::SaveAs");
    return op.end(0);
  }

  CATUnicodeString previousFullPath, pathName;
  // The old path is read before setFullPathName replaces it, since it is needed at the end to undo
  // the change if the write fails.
  document->getFullPathName(previousFullPath);
  document->getPathName(pathName);
  document->setFullPathName(target);
  journal()->writeMsg("about to Save As document");
  CATUnicodeString nameUsed;
  // The import command rules this out before isACorElement is asked, so an imported document goes
  // through saveAsCAA below.
  const bool fromPDM = !PROCManager::getInstance()->isCommandImport() &&
                       _p_tools->isACorElement(catiaDocument, storage, nameUsed);
  const CATUnicodeString upperPath = upper(pathName), upperStaging = upper(staging);
  const bool besideStaging = !pathName.IsNull() && (upperPath.SearchSubString(upperStaging) >= 0 ||
                                                    upperStaging.SearchSubString(upperPath) >= 0);
  // Starts as a failure, so a branch that never reaches the write leaves savedUnderNewPath at 0
  // and gets the previous path put back.
  HRESULT rc = E_FAIL;
  if (fromPDM && besideStaging) {
    CATIADocument* automation = nullptr;
    if (FAILED(catiaDocument->QueryInterface(IID_CATIADocument, reinterpret_cast<void**>(&automation))) ||
        !automation) {
      op.fail(kCallFailed, "QueryInterface on CATIADocument");
    } else {
      // The interface is only asked for as a condition of this branch. It is released at once, and
      // the write itself works on the CATDocument.
      automation->Release();
      rc = writeKeepingTheOldFile(target, [&] { return saveAsCAA(cat, target); });
      if (FAILED(rc)) {
        RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(kListNotSaved, target, true);
        op.fail(kCallFailed, "CATIADocument::SaveAs");
      }
    }
  } else {
    // A document from the PDM side with no path name is written straight by the host service. The
    // others take saveAsCAA, which also handles the document environment and the documents
    // pointing here.
    const bool direct = fromPDM && pathName.IsNull();
    rc = writeKeepingTheOldFile(target, [&] {
      return direct ? CATDocumentServices::SaveAs(cat, target, "", FALSE) : saveAsCAA(cat, target);
    });
    if (FAILED(rc)) {
      op.fail(kCallFailed, "CATDocumentServices::SaveAs");
      RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(kListNotSaved, target, true);
    }
  }
  if (SUCCEEDED(rc))
    savedUnderNewPath = 1;
  else
    document->setFullPathName(previousFullPath);  // the model keeps where the document still is
  // The return is 0 even when the write failed: a caller learns whether a new file exists from
  // savedUnderNewPath, not from this code.
  return op.end(0);
}

// Moves the document to the file environment if it is in another one, writes it, then marks the
// documents pointing to it as modified. saveDocument calls it inside writeKeepingTheOldFile, so
// the path is free by then.
HRESULT RQ3CAACmdSaveUtility::saveAsCAA(CATDocument& document, const CATUnicodeString& path) {
  OutputOperation op("saveAsCAA");
  CATIDocId* id = nullptr;
  CATIDocEnvironment* environment = nullptr;
  CATUnicodeString environmentName;
  // Each call needs the result of the one before, hence the single chain. If a link fails, or the
  // environment is already the file one, the environment is left alone and the save still goes on.
  if (SUCCEEDED(document.GetDocId(&id)) && id && SUCCEEDED(id->GetDocEnvironment(environment)) &&
      environment && SUCCEEDED(environment->GetEnvName(environmentName)) &&
      environmentName != _CteFILE_DOC_ENV) {
    CATIDocEnvironment* file = CATDocEnvManager::GetEnvironment(_CteFILE_DOC_ENV);
    if (file && SUCCEEDED(document.SetDocEnvironment(file)))
      journal()->writeMsg("Document environment has been changed for document [%s] : from %s to File",
                          document.StorageName().CastToCharPtr(), environmentName.CastToCharPtr());
  }
  if (id) id->Release();
  // The result is kept rather than returned at once, because the pointing documents are still to
  // be handled.
  const HRESULT rc = CATDocumentServices::SaveAs(document, path, "", FALSE);
  // What points to the document must be saved again to point to its new file.
  CATListPtrCATDocument pointing;
  document.IsPointedBy(pointing);
  // CATIA lists count from 1, so the loop runs up to and including Size().
  for (int i = 1; i <= pointing.Size(); ++i) {
    CATDocument* other = pointing[i];
    // Documents already modified need no second mark, and marksPointing filters the rest by type:
    // type 8 is marked, type 6 is not.
    if (!other || other->IsDirty() || !marksPointing(_p_tools->returnDocumentType(other->DisplayName())))
      continue;
    other->SetDirty(TRUE);
    journal()->writeMsg("Set document %s as Modified", other->StorageName().CastToCharPtr());
  }
  return op.end(rc);
}

// Deletes the staging copy of an old file only if the cache data recorded for that file names the
// same item revision as the given item. A mismatch is a normal outcome and returns 0 with nothing
// deleted.
HRESULT RQ3CAACmdSaveUtility::deleteOldFile(CATUnicodeString oldFullPath, RQ3CAAVekDocument* document,
                                            RQ3CAAVekItem* item) {
  OutputOperation op("deleteOldFile");
  journal()->writeMsg("try to delete old file named [%s]", oldFullPath.CastToCharPtr());
  if (!_p_cache_manager) return op.fail(kNullObject, "_p_cache_manager", E_FAIL);
  CATUnicodeString version;
  _p_cache_manager->getDataAtLine(oldFullPath, "<DatFileVersion>", version);
  // The version decides which identity was recorded: "0" means an item ID with a revision ID,
  // while any other value, an empty one included, means a single revision UID.
  const bool oldForm = version == "0";
  CATUnicodeString itemId, itemRevId, itemRevUid;
  HRESULT rc = 0;
  if (oldForm) {
    if (FAILED(rc = _p_cache_manager->getDataAtLine(oldFullPath, "<ItemId>", itemId)))
      return op.fail(kCallFailed, "RQ3CAACache::getDataAtLine for Item ID", rc);
    if (FAILED(rc = _p_cache_manager->getDataAtLine(oldFullPath, "<ItemRevId>", itemRevId)))
      return op.fail(kCallFailed, "RQ3CAACache::getDataAtLine for Item Rev ID", rc);
  } else if (FAILED(rc = _p_cache_manager->getDataAtLine(oldFullPath, "<ItemRevUID>", itemRevUid))) {
    return op.fail(kCallFailed, "RQ3CAACache::getDataAtLine for Item Rev ID", rc);
  }
  // An item passed by the caller wins; the document's default item is asked for only when there is
  // none. With neither, the revision cannot be compared and nothing is deleted.
  if (!item && document) document->getDefaultItem(item);
  if (!item) return op.fail(kCallFailed, "RQ3CAAVekDocument::getDefaultItem", E_FAIL);
  bool same = false;
  if (oldForm) {
    CATUnicodeString id, revId;
    item->getItemID(id);
    item->getItemRevID(revId);
    // Both parts must agree. A file recorded as A100 / B is kept when the item is now A100 / C.
    same = id == itemId && revId == itemRevId;
  } else {
    CATUnicodeString revUid;
    item->getItemRevUID(revUid);
    same = revUid == itemRevUid;
  }
  if (!same) return op.end(0);  // another revision's file: it stays
  CATUnicodeString directory, oldFileName;
  if (FAILED(UTILFile::splitPathAndFileName(oldFullPath, directory, oldFileName)))
    return op.fail(kCallFailed, "UTILFile::splitPathAndFileName", E_FAIL);
  // The old name comes with the answer too: nothing out of the staging folder is deleted.
  if (!UTILFile::isPlainFileName(oldFileName)) {
    journal()->writeMsg("The old file name [%s] is not a plain file name: nothing is deleted.",
                        oldFileName.CastToCharPtr());
    return op.end(0);
  }
  // Only the file name of the old path is used: the directory split off above is dropped, so the
  // deletion happens in staging wherever the old path pointed. The name is appended without a
  // separator, so the staging path has to end with one.
  const CATUnicodeString staging = _p_session->getStagingPath();
  journal()->writeMsg("deleting file %s", (staging + oldFileName).CastToCharPtr());
  UTILFile::deleteFile(staging + oldFileName);
  // The companion file has the whole name plus the suffix: A.CATPart goes together with
  // A.CATPart.dat.
  UTILFile::deleteFile(staging + oldFileName + ".dat");
  return op.end(0);
}

// Puts the root product of the new document in the place of the old instance. The exchange is done
// by the father product, so it needs an instance that has one.
HRESULT RQ3CAACmdSaveUtility::replaceProduct(CATDocument* newDocument, CATIProduct* oldInstance) {
  OutputOperation op("replaceProduct");
  if (!oldInstance) return op.fail(kNullObject, "ipi_old_cati_product", E_FAIL);
  CATIProduct* root = nullptr;
  if (!newDocument || FAILED(_p_tools->getActiveCATIProduct(newDocument, root)) || !root)
    return op.fail(kCallFailed, "RQ3CAAToolsCommon::getActiveCATIProduct", E_FAIL);
  // Placed after the null check, so that the returns below need no release of their own.
  rq3save::ReleasedAtEnd releaseRoot{root};
  CATIProduct_var father = oldInstance->GetFatherProduct();
  // An instance with no father has nothing that could replace it: this is reported, but the result
  // is 0.
  if (!father) {
    op.fail(kCallFailed, "CATIProduct::GetFatherProduct");
    return op.end(0);
  }
  const HRESULT rc = father->ReplaceProduct(oldInstance, root);
  if (FAILED(rc)) op.fail(kCallFailed, "CATIProduct::ReplaceProduct");
  return op.end(rc);
}

// Swaps a document linked to an analysis for a copy of it at the new path: the old one is removed
// from the manager, its file copied, the copy opened, and a new link created and inserted. Each
// step uses what the previous one left, so the order matters.
HRESULT RQ3CAACmdSaveUtility::replaceAnalysisLinkedDoc(CATISamDocumentManager_var documentManager,
                                                       CATISamAnalysisModelFactory_var modelFactory,
                                                       CATString type, CATUnicodeString oldPath,
                                                       CATUnicodeString newPath, CATUnicodeString linkName) {
  OutputOperation op("replaceAnalysisLinkedDoc");
  if (!documentManager || !modelFactory) return op.fail(kNullArgument, "ip_document_manager", E_FAIL);
  CATDocument* old = nullptr;
  // The old document must already be open in the session, because RemoveDocument takes the
  // document and not its path.
  HRESULT rc = RQ3CAAToolsDocument::getDocumentInSession(oldPath, old);
  // A success code with a null pointer becomes E_FAIL, so the caller does not get a success for a
  // swap that was not done. The same pattern follows for the copy and the link.
  if (FAILED(rc) || !old)
    return op.fail(kCallFailed, "RQ3CAAToolsDocument::getDocumentInSession", FAILED(rc) ? rc : E_FAIL);
  if (FAILED(rc = documentManager->RemoveDocument(old)))
    return op.fail(kCallFailed, "CATISamDocumentManager::RemoveDocument", rc);
  if (CATFCopy(oldPath.CastToCharPtr(), newPath.CastToCharPtr(), 0) != CATLibSuccess)
    return op.fail(kCallFailed, "CATFCopy", E_FAIL);
  CATDocument* copy = nullptr;
  rc = CATDocumentServices::OpenDocument(newPath, copy, 0);
  if (FAILED(rc) || !copy)
    return op.fail(kCallFailed, "CATDocumentServices::OpenDocument", FAILED(rc) ? rc : E_FAIL);
  CATISpecObject* link = nullptr;
  rc = modelFactory->CreateAnalysisLink(type, "ELFFeatureStorageLink", link);
  if (FAILED(rc) || !link)
    return op.fail(kCallFailed, "CATISamAnalysisModelFactory::CreateAnalysisLink", FAILED(rc) ? rc : E_FAIL);
  rc = documentManager->InsertDocument(type, copy, link);
  // The link gets its name only once it is inserted. Failing to get the alias interface does not
  // change the result, which is that of InsertDocument.
  if (SUCCEEDED(rc)) {
    CATIAlias* alias = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_CATIAlias, reinterpret_cast<void**>(&alias))) && alias) {
      alias->SetAlias(linkName);
      alias->Release();
    }
  } else {
    op.fail(kCallFailed, "CATISamDocumentManager::InsertDocument");
  }
  // Reached whether or not the insertion worked, so this function's reference is given up in both
  // cases.
  link->Release();
  return op.end(rc);
}

HRESULT RQ3CAACmdSaveUtility::updateWorkspaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  OutputOperation op("updateWorkspaces");
  // Goes from the last workspace to the first: with three, the indexes are 2, 1, 0. A null vector
  // starts at -1, so the loop does not run and the result is 0.
  for (int i = workspaces ? workspaces->size() - 1 : -1; i >= 0; --i) {
    RQ3CAAVekWorkSpace* ws = (*workspaces)[i];
    if (!ws || !ws->isUpdateNeeded()) continue;
    CATIProduct* root = nullptr;
    ws->get_ActiveProduct(root);
    CATIProduct_var reference = root ? root->GetReferenceProduct() : CATIProduct_var();
    // A workspace that needs an update but has no active product ends here too, with a null
    // reference. The first failure stops the loop, so workspaces with a lower index are not
    // updated.
    if (!reference || FAILED(_p_tools->update(reference))) return op.fail(kCallFailed, "update", E_FAIL);
  }
  return op.end(0);
}

// ---- Through the host's automation -----------------------------------------------------

namespace {

// The automation save of a document with the file alerts off and the current window kept.
template <class Save>
HRESULT automationSave(const char* operation, CATDocument* document, Save save) {
  // Shared frame of the two script saves: it changes the alert setting, runs save(), then puts the
  // setting and the window back whatever save() returned.
  OutputOperation op(operation);
  if (!document) return op.fail(kNullArgument, "ip_document", E_FAIL);
  CATIADocument* automation = nullptr;
  if (FAILED(document->QueryInterface(IID_CATIADocument, reinterpret_cast<void**>(&automation))) ||
      !automation) {
    journal()->writeMsg("Cannot get CATIADocument");
    return op.end(E_FAIL);
  }
  CATIAApplication* application = nullptr;
  // Starts as true so that, if the current setting cannot be read, the restore at the end turns
  // the alerts on rather than leaving them off.
  CAT_VARIANT_BOOL alerts = VARIANT_TRUE;
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  // Without the application the save still runs, but the alert setting is neither changed nor
  // restored.
  const bool reached =
      frame &&
      SUCCEEDED(frame->QueryInterface(IID_CATIAApplication, reinterpret_cast<void**>(&application))) &&
      application;
  if (!reached) journal()->writeMsg("Cannot get CATIAApplication");
  if (reached && FAILED(application->get_DisplayFileAlerts(alerts)))
    journal()->writeMsg("Cannot get DisplayFileAlerts property");
  if (reached && FAILED(application->put_DisplayFileAlerts(VARIANT_FALSE)))
    journal()->writeMsg("Cannot get deactivate file alerts");
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  // Noted before the save so that the same window can be made current again afterwards.
  CATFrmWindow* window = layout ? layout->GetCurrentWindow() : nullptr;
  if (!layout) journal()->writeMsg("Cannot get current layout");
  // The pointer is only lent to save(): it is released below, so the callback must not release it.
  const HRESULT rc = save(automation);
  if (layout && window) layout->SetCurrentWindow(window);
  if (reached && FAILED(application->put_DisplayFileAlerts(alerts)))
    journal()->writeMsg("Cannot get restore file alerts value");
  if (application) application->Release();
  automation->Release();
  return op.end(rc);
}

}  // namespace

HRESULT RQ3CAACmdSaveUtility::saveAsCATScript(CATDocument* document, const CATUnicodeString& path) {
  return automationSave("saveAsCATScript", document, [&](CATIADocument* automation) {
    // Sized for two wide characters per character of the path plus the terminator: a path of 10
    // characters gets 21.
    std::vector<WCHAR> wide(static_cast<size_t>(path.GetLengthInChar()) * 2 + 1);
    path.ConvertToWChar(wide.data());
    // SysAllocString makes its own copy. The string stays owned here and is freed after SaveAs
    // whatever the result.
    CATBSTR name = SysAllocString(wide.data());
    const HRESULT rc = automation->SaveAs(name);
    SysFreeString(name);
    return rc;
  });
}

// Saves under the document's current name, so unlike saveAsCATScript it has no path to convert.
HRESULT RQ3CAACmdSaveUtility::saveCATScript(CATDocument* document) {
  return automationSave("saveCATScript", document,
                        [](CATIADocument* automation) { return automation->Save(); });
}

HRESULT RQ3CAACmdSaveUtility::updateCATIADocumentFileName(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  OutputOperation op("updateCATIADocumentFileName");
  // The switcher is the whole purpose here, so its absence is a failure, whereas saveCATIAFiles
  // simply skips its restore step without one.
  if (!_p_switch_manager) return op.fail(kNullObject, "_p_switch_manager", E_FAIL);
  forEachModifiedDocument(op, _p_session, workspaces, [&](RQ3CAAVekDocument* document) {
    CATUnicodeString fileName;
    document->getFileName(fileName);
    const CATUnicodeString oldName = document->getStringProperty(_CteVekPROP_DOC_OLD_FILE_NAME);
    journal()->writeMsg("Updating switcher: %s replaced by %s", oldName.CastToCharPtr(),
                        fileName.CastToCharPtr());
    // Zero means the switcher took the new name, and only then is the second message written.
    // Another answer does not stop the work or change the final 0.
    if (_p_switch_manager->updateDocumentName(oldName, fileName) == 0)
      journal()->writeMsg("Update switcher successfull: %s replaced by %s", oldName.CastToCharPtr(),
                          fileName.CastToCharPtr());
    return true;
  });
  return op.end(0);
}
