// The save over the host's PDM exchange (xPDM): the documents are prepared in
// CATIA and the host's session service writes them into the staging folder,
// renaming those whose name the PDM side changed. The pairs to rename are
// collected while the documents are prepared.
//
// The host's PDM-exchange services are reached through the substitutes of the
// host wrappers, which succeed and do nothing: with them nothing would reach
// the staging folder, and the check-in would report a save that saved nothing
// as a success. So while they are what is installed the variant refuses to
// write and queues its message in the save's list of documents not saved,
// which ends the save before the check-in.
#include "APIDraftingInterfaces.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATFrmEditor.h"
#include "CATIIniInteractiveSession.h"
#include "CATILinkableObject.h"
#include "CATIProduct.h"
#include "CATListPtrRQ3CAACATIxPDMItem.h"
#include "EMHOperation.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACATIxPDMItem.h"
#include "RQ3CAACATxPDMSessionServices.h"
#include "RQ3CAACATxPDMTools.h"
#include "RQ3CAACmdSaveMessages.h"
#include "RQ3CAACmdSaveTargets.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAACmdSaveWrites.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPVekDocument.h"
#include "TYPVectorPVekLink.h"
#include "UTILFile.h"
#include "VekConstants.h"
#include "VekLink.h"

using namespace rq3writes;

namespace {

const CATUnicodeString kPX1("RQ3CAACmdSaveUtilityPX1::");

// Works on a path as CATIA or the host reports it and drops the directory part. The overload below
// reads the name held by the document object instead, which may already be the one the PDM side
// gave it.
CATUnicodeString fileNameOf(const CATUnicodeString& path) {
  CATUnicodeString directory, name;
  UTILFile::splitPathAndFileName(path, directory, name);
  return name;
}

CATUnicodeString fileNameOf(RQ3CAAVekDocument* document) {
  CATUnicodeString name;
  document->getFileName(name);
  return name;
}

// Selects the documents that have a root product. prepareDocument uses it for opening the pointing
// documents and for setting the initial file name on the PDM item.
bool isProductOrPart(int type) { return type == DOCUMENT_TYPE_CATPRODUCT || type == DOCUMENT_TYPE_CATPART; }

// Drawings are updated before they are saved, unless the command only makes
// spreadsheets.
bool drawingsUpdated(ENVManager* environment) {
  // Asked twice in a save: prepareDocument opens the assemblies of a drawing on a true answer, and
  // saveDocumentsInSession closes them on a true answer. Both must use the same test, or opened
  // assemblies would stay behind.
  PROCManager* process = PROCManager::getInstance();
  return !process->isCommandCreateSpreadsheet() &&
         (process->isCommandBRR() ? environment->isUpdateDrawingInLUS() != 0
                                  : environment->updateDrawing() != 0);
}

// A foreign file's reference product, through the first occurrence of its
// default item (null when it has none).
CATIProduct_var foreignReference(const EMHOperation& op, RQ3CAAVekDocument* document) {
  RQ3CAAVekItem* item = nullptr;
  if (FAILED(document->getDefaultItem(item)) || !item) {
    op.fail(kNullObject, "p_default_item");
    return NULL_var;
  }
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
  CATIProduct* instance = nullptr;
  // The tests run from left to right and protect one another: the size is read once the list is
  // known to exist, and the first entry once the size is known not to be 0.
  if (FAILED(item->getAbsoluteOccurrences(occurrences)) || !occurrences || occurrences->size() == 0 ||
      !(*occurrences)[0])
    op.fail(kNullObject, "p_abs_occ_list");
  else
    (*occurrences)[0]->get_CATIAProduct(instance);
  delete occurrences;
  CATIProduct_var reference;
  if (instance) reference = instance->GetReferenceProduct();
  return reference;
}

// The document behind a product's shape representation "Default".
CATDocument* defaultRepresentationDocument(const CATIProduct_var& product) {
  // A null product is accepted, because foreignReference may have found none. The caller then gets
  // a null document and skips the file.
  if (product == NULL_var) return nullptr;
  CATILinkableObject* representation = nullptr;
  CATDocument* document = nullptr;
  if (SUCCEEDED(product->GetShapeRep(representation, "Default")) && representation)
    document = representation->GetDocument();
  // The representation is released here, while the document is handed back as a plain pointer that
  // the caller does not release.
  if (representation) representation->Release();
  return document;
}

}  // namespace

RQ3CAACmdSaveUtilityPX1::~RQ3CAACmdSaveUtilityPX1() {
  // The two lists are parallel: the new name at a position belongs to the old name at the same
  // position. They must be filled and emptied together.
  _old_names.RemoveAll();
  _new_names.RemoveAll();
}

bool RQ3CAACmdSaveUtilityPX1::isPDMExchangeInstalled() {
  CATUnicodeString implementation;
  // Success of the call is not enough, since the substitutes succeed as well. The implementation
  // must also have given its name, so a null string counts as not installed.
  return SUCCEEDED(RQ3CAACATxPDMTools::getCurrentImplementationInfo(implementation)) &&
         !implementation.IsNull();
}

// Runs before a document is touched, so a refusal leaves CATIA and the name pairs as they were. It
// returns S_OK without opening an operation record when the exchange is installed.
HRESULT RQ3CAACmdSaveUtilityPX1::checkDocumentWriter() {
  if (isPDMExchangeInstalled()) return S_OK;
  EMHOperation op(kPX1, "checkDocumentWriter", EMHOperation::kUntraced);
  journal()->writeMsg("The host's PDM exchange is not installed: no document is written into staging.");
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, rq3save::kListNotSaved,
                                                     rq3save::kMsgPDMExchangeMissing);
  return op.fail(kCallFailed, "RQ3CAACATxPDMTools::getCurrentImplementationInfo", E_FAIL);
}

// Runs the two passes in a fixed order: manageAllWorkSpaces prepares the documents and collects
// the name pairs, then saveDocumentsInSession looks these pairs up. In the reverse order the
// session save would find no pairs to rename.
HRESULT RQ3CAACmdSaveUtilityPX1::saveCATIAFilesInWorkSpaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  EMHOperation op(kPX1, "saveCATIAFilesInWorkSpaces", EMHOperation::kReturnRecord);
  if (FAILED(checkDocumentWriter())) return op.end(E_FAIL);
  HRESULT rc = 0;
  rq3save::progress(0, 307, 0, "0");
  // A failed preparation does not keep the session save from running, but its E_FAIL stays in rc.
  // If the preparation fails and the session save succeeds, the result is still E_FAIL.
  if (FAILED(manageAllWorkSpaces(workspaces))) {
    op.fail(kCallFailed, "manageAllWorkSpaces");
    rc = E_FAIL;
  }
  rq3save::progress(0, 308, -2, "0");
  if (FAILED(saveDocumentsInSession())) {
    op.fail(kCallFailed, "saveDocumentsInSession");
    rc = E_FAIL;
  }
  return op.end(rc);
}

// ---- The documents prepared in CATIA ------------------------------------------------------

HRESULT RQ3CAACmdSaveUtilityPX1::manageAllWorkSpaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  // Goes through the workspaces from the last to the first and hands their modified documents to
  // prepareDocument. A workspace that is null, has no default document or gives no document list
  // is recorded and passed over. E_FAIL comes back for a null workspace list or when
  // prepareDocument asks to stop; the other failures are recorded and the pass goes on.
  EMHOperation op(kPX1, "manageAllWorkSpaces", EMHOperation::kReturnRecord);
  if (!workspaces) return op.fail(kNullArgument, "ip_list_wsp", E_FAIL);
  journal()->writeMsg("Number of workspaces: %d", workspaces->size());
  const CATUnicodeString staging = _p_session->getStagingPath();
  for (int w = workspaces->size() - 1; w >= 0; --w) {
    RQ3CAAVekWorkSpace* workspace = (*workspaces)[w];
    if (!workspace) {
      op.fail(kNullObject, "p_current_wsp");
      continue;
    }
    journal()->writeMsg("Treating workspace: %s", workspace->get_UID().CastToCharPtr());
    RQ3CAAVekDocument* own = nullptr;
    if (workspace->getWorkSpaceDefaultDocument(own) < 0 || !own) {
      op.fail(kNullObject, "getWorkSpaceDefaultDocument");
      continue;
    }
    TYPVectorPRQ3CAAVekDocument* documents = nullptr;
    if (_p_session->getModifiedCATIADocuments(workspace, documents) < 0 || !documents) {
      delete documents;
      op.fail(kNullObject, "p_list_modified_docs");
      continue;
    }
    journal()->writeMsg("Number of modified documents for current workspace: %d", documents->size());
    for (int d = 0; d < documents->size(); ++d) {
      if (!(*documents)[d]) continue;
      // Just kStopPass ends the pass. A skipped document and a finished one both lead on to the
      // next. The list belongs to this method, so it is deleted on this early exit too, and
      // updateWorkspaces is then not reached.
      if (prepareDocument(op, workspace, own, (*documents)[d], staging) == kStopPass) {
        delete documents;
        return op.end(E_FAIL);
      }
    }
    delete documents;
    // Comes after the document loop, so the workspace's modified documents have been through
    // prepareDocument by then.
    if (saveShapeRepresentationsUnderReleasedDocuments(workspace) < 0)
      op.fail(kCallFailed, "saveShapeRepresentationsUnderReleasedDocuments");
  }
  if (FAILED(updateWorkspaces(workspaces))) op.fail(kCallFailed, "updateWorkspaces");
  return op.end(0);
}

// Brings one modified document up to date in CATIA and readies it for the session save. The steps
// build on each other: find the open CATIA document, find its reference product, update a drawing,
// pass the data into CATIA, then settle the file name. kNextDocument skips this document,
// kStopPass ends the whole pass and kGoOn means the steps were gone through, even if some of them
// recorded a failure.
RQ3CAACmdSaveUtility::DataIntoCATIA RQ3CAACmdSaveUtilityPX1::prepareDocument(
    EMHOperation& op, RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* own, RQ3CAAVekDocument* document,
    const CATUnicodeString& staging) {
  journal()->writeMsg("Treating modified document: %s", document->get_UID().CastToCharPtr());
  const CATUnicodeString fileName = fileNameOf(document);
  // Two names are in play from here on: oldName is the one the file has in CATIA, fileName the one
  // the document has now. Whether they are the same decides further down how a new document gets
  // into staging.
  const CATUnicodeString oldName = document->getStringProperty(_CteVekPROP_DOC_OLD_FILE_NAME);
  CATUnicodeString path;
  document->getPathName(path);
  // A document with a path name was written before: the session save writes it again.
  const bool written = !path.IsNull();
  journal()->writeMsg(written ? "Old file path is existing" : "Old file path is not existing");
  // Serves the journal line alone; the steps below work with oldName. With the path D:\work and
  // the old name A.CATPart it reads D:\work\A.CATPart, and without a path just A.CATPart.
  const CATUnicodeString oldFile = written ? path + UTILFile::getPathSeparator() + oldName : oldName;
  journal()->writeMsg("Old file name is %s", oldFile.CastToCharPtr());

  const int type = _p_tools->returnDocumentType(fileName);
  // The second test is a range over the enumeration, so it relies on the order of the constants: a
  // type placed between DOCUMENT_TYPE_TXT and DOCUMENT_TYPE_XLSM is skipped here as well.
  if (type == DOCUMENT_TYPE_DESIGNTABLE || (type >= DOCUMENT_TYPE_TXT && type <= DOCUMENT_TYPE_XLSM))
    return kNextDocument;
  const bool foreign =
      (type == DOCUMENT_TYPE_MODEL || type == DOCUMENT_TYPE_NONE) && document->isAForeignFile() != 0;
  const bool isOwn = own->get_UID() == document->get_UID();
  if (isOwn)
    journal()->writeMsg("Current document is workspace [%s] compare to [%s]",
                        document->get_UID().CastToCharPtr(), own->get_UID().CastToCharPtr());
  const bool foreignManaged = foreign && _p_environment->manageForeignFilesOnSave();
  CATIProduct_var reference;
  // Must come before the CATIA document is looked up, because the fallback below reaches the
  // document through this reference.
  if (foreignManaged) reference = foreignReference(op, document);

  CATDocument* catDocument = nullptr;
  unsigned char opened = 0;
  if (FAILED(getDocumentFromMode(0, document, catDocument, opened))) {
    op.fail(kCallFailed, "RQ3CAACmdSaveUtility::getDocumentFromMode");
    return kNextDocument;
  }
  // The lookup can succeed and still give no document. For a managed foreign file the document
  // behind the shape representation is taken instead; for other files the null leads to the skip
  // below.
  if (!catDocument && foreignManaged) catDocument = defaultRepresentationDocument(reference);
  if (!catDocument) {
    op.fail(kNullObject, "p_catdocument");
    return kNextDocument;
  }
  if (isProductOrPart(type)) {
    // The root product of the open document becomes the reference that dataIntoCATIA and
    // getPDMItem work with. Without it, or if the pointing documents cannot be opened, the
    // document is skipped before its data is changed.
    CATIProduct* root = rq3saveout::rootProductOf(op, *_p_tools, catDocument);
    if (!root) return kNextDocument;
    reference = root;
    CATListValCATUnicodeString pointing;
    if (FAILED(openInSessionPointingDocuments(document, pointing))) {
      journal()->writeMsg("openInSessionPointingDocuments is failed. Skip.");
      return kNextDocument;
    }
  }
  if (type == DOCUMENT_TYPE_CATDRAWING && drawingsUpdated(_p_environment)) {
    // The assemblies are opened before the update so that the drawing's links have them in the
    // session. They stay open until saveDocumentsInSession closes them after the save. A failed
    // update is recorded and the drawing is still processed.
    openDrawingLinkedAssembly(document);
    if (FAILED(APIDraftingInterfaces::updateDrawing(catDocument, true)))
      op.fail(kCallFailed, "updateDrawing");
  }

  if (isOwn)
    journal()->writeMsg("Manage document as workspace: %s ", fileName.CastToCharPtr());
  else
    journal()->writeMsg("Manage document as absolute occurrence : %s ", fileName.CastToCharPtr());
  // The reference is null here for a drawing, for instance, as it is set just for products, parts
  // and managed foreign files. A result other than kGoOn is passed up unchanged, so a kStopPass
  // from the data step also ends the pass in manageAllWorkSpaces.
  const DataIntoCATIA data =
      dataIntoCATIA(op, workspace, document, catDocument, reference.get(), UTILFile::getExtension(fileName));
  if (data != kGoOn) return data;
  if (FAILED(updateAllDesignTableFileName(catDocument, document)))
    op.fail(kCallFailed, "RQ3CAACmdSaveUtility::updateAllDesignTableFileName");
  if (type == DOCUMENT_TYPE_CATANALYSIS && FAILED(saveAnalysisFiles(workspace)))
    op.fail(kCallFailed, "manageAnalysisFiles");

  // Settles how a document without a path gets its file. With fileName and oldName both A.CATPart
  // it is saved into staging at once. With fileName B.CATPart and oldName A.CATPart, the PDM item
  // is given A.CATPart as its initial name and the change to B.CATPart is left to the session
  // save. Other types with a changed name need no step here.
  if (!written) {
    if (sameName(fileName, oldName)) {
      // A new document the PDM side keeps under its CATIA name: the session
      // save would not write it.
      journal()->writeMsg("Save As of file %s", oldName.CastToCharPtr());
      const CATUnicodeString target = rq3save::targetIn(staging, oldName, oldName);
      // A null target means that no usable path in staging came out of the name, so nothing is
      // written for it.
      if (!target.IsNull() && FAILED(CATDocumentServices::SaveAs(*catDocument, target)))
        op.fail(kCallFailed, "CATDocumentServices::SaveAs");
    } else if (isProductOrPart(type)) {
      RQ3CAACATIxPDMItem* item = nullptr;
      RQ3CAACATxPDMTools::getPDMItem(reference.get(), item);
      // Without its PDM item the document cannot be given its initial name. This stops the whole
      // preparation, not just this document, and the caller reports E_FAIL.
      if (!item) {
        op.fail(kCallFailed, "RQ3CAACATxPDMTools::getPDMItem");
        return kStopPass;
      }
      journal()->writeMsg("Set initial document file name to %s", oldName.CastToCharPtr());
      if (FAILED(RQ3CAACATxPDMSessionServices::SetInitialDocFileName(*item, oldName)))
        op.fail(kCallFailed, "RQ3CAACATxPDMSessionServices::SetInitialDocFileName");
      item->Release();
    }
  }
  // The drawing variant works from the document object alone, while the one for the remaining
  // types also needs the open CATIA document.
  if (type == DOCUMENT_TYPE_CATDRAWING) {
    if (FAILED(saveDrawingAuxiliaryFiles(document))) op.fail(kCallFailed, "saveDrawingAuxiliaryFiles");
  } else if (FAILED(saveProductAndPartAuxiliaryFiles(document, catDocument))) {
    op.fail(kCallFailed, "saveProductAndPartAuxiliaryFiles");
  }
  return kGoOn;
}

// ---- The session saved by the host -------------------------------------------------------

HRESULT RQ3CAACmdSaveUtilityPX1::saveDocumentsInSession() {
  EMHOperation op(kPX1, "saveDocumentsInSession", EMHOperation::kReturnRecord);
  const CATUnicodeString staging = _p_session->getStagingPath();
  // Parallel lists again: an item, its document and, for renames, its new name share a position.
  // The CATList types count from 1 and the vectors from 0, so itemsToRename[1] goes with
  // documentsToRename[0].
  CATListPtrRQ3CAACATIxPDMItem itemsToSave, itemsToRename;
  TYPVectorPRQ3CAAVekDocument documentsToSave, documentsToRename;
  CATListValCATUnicodeString newNames;
  HRESULT rc = getDocumentsInSessionToRenameOrSave(staging, itemsToSave, documentsToSave, itemsToRename,
                                                   documentsToRename, newNames);
  journal()->writeMsg("Number of document to rename : %d", itemsToRename.Size());
  // Without the whole list, or with a staging file still in the way of a new
  // name, the session save would write an incomplete or clashing set.
  if (FAILED(rc)) {
    op.fail(kCallFailed, "getDocumentsInSessionToRenameOrSave");
  } else {
    CATUnicodeString message;
    // Just the renames are passed along. The host works out by itself what else to write, and
    // itemsToSave serves afterwards to find out which documents were in fact written.
    rc = RQ3CAACATxPDMSessionServices::SaveSessionToDirectory(staging.CastToCharPtr(), message,
                                                              &itemsToRename, &newNames);
    if (FAILED(rc)) {
      op.fail(kCallFailed, "RQ3CAACATxPDMSessionServices::SaveSessionToDirectory");
      journal()->writeMsg("Error message from SaveSessionToDirectory : \n %s", message.CastToCharPtr());
    } else {
      // Secondary documents were marked by saveSecondaryParts.
      const auto primary = [](TYPVectorPRQ3CAAVekDocument& documents, int i) {
        // Gives null for a position past the end, for an item without a document object, as with
        // files known from the name pairs alone, and for a secondary document. The loops below
        // leave such entries alone.
        RQ3CAAVekDocument* document = i < documents.size() ? documents[i] : nullptr;
        return document && !document->getBooleanProperty("IsSecondary") ? document : nullptr;
      };
      for (int i = 1; i <= itemsToRename.Size(); ++i) {
        RQ3CAAVekDocument* document = primary(documentsToRename, i - 1);
        if (!document) continue;
        CATUnicodeString fullPath, written;
        // The full path is read before setFullPathName replaces it further down, since
        // deleteOldFile needs the place the document had before the save. A failed delete turns
        // the result into E_FAIL, but the loop goes on.
        document->getFullPathName(fullPath);
        if (FAILED(deleteOldFile(fullPath, document, nullptr))) {
          op.fail(kCallFailed, "RQ3CAACmdSaveUtility::deleteOldFile");
          rc = E_FAIL;
        }
        document->setAsSaved(1);
        // Asked after the session save, so that the document takes over the path the host now
        // reports for the item.
        itemsToRename[i]->GetDocFileName(written);
        if (!written.IsNull()) document->setFullPathName(written);
      }
      for (int i = 1; i <= itemsToSave.Size(); ++i) {
        RQ3CAAVekDocument* document = primary(documentsToSave, i - 1);
        // Starts as true so that a query which leaves it untouched counts as not saved. A document
        // is marked saved when the host no longer wants to save it and reports a file name.
        bool needed = true;
        CATUnicodeString written;
        itemsToSave[i]->NeedToBeSaved(needed);
        itemsToSave[i]->GetDocFileName(written);
        if (!document || needed || written.IsNull()) continue;
        document->setAsSaved(1);
        document->setFullPathName(written);
      }
    }
  }
  // The assemblies opened for the drawings go again, whatever became of the save.
  if (drawingsUpdated(_p_environment)) {
    // No list of opened assemblies is kept, so the session's documents are gone through and the
    // drawings among them closed. If the session gives no list, the loop does not start.
    TYPVectorPVekDocument* all = nullptr;
    _p_session->getAllDocuments(all);
    for (int i = 0; all && i < all->size(); ++i) {
      RQ3CAAVekDocument* document = catiaDocument((*all)[i]);
      if (document && document->getType() == DOCUMENT_TYPE_CATDRAWING) closeDrawingLinkedAssembly(document);
    }
    delete all;
  }
  return op.end(rc);
}

// Writes nothing itself: it adds name pairs for the result and computation files of the analysis.
// getDocumentsInSessionToRenameOrSave looks them up when the session has no document object for a
// file.
HRESULT RQ3CAACmdSaveUtilityPX1::saveAnalysisFiles(RQ3CAAVekWorkSpace* analysisWorkspace) {
  EMHOperation op(kPX1, "manageAnalysisFiles", EMHOperation::kReturnRecord);
  if (!analysisWorkspace) return op.end(S_OK);
  TYPVectorCATUnicodeString* results = nullptr;
  TYPVectorCATUnicodeString* computations = nullptr;
  analysisWorkspace->getAnalysisResultFile(results);
  analysisWorkspace->getAnalysisComputationFile(computations);
  // The session save renames a file whose name the PDM side changed.
  for (TYPVectorCATUnicodeString* files : {results, computations})
    forEachPair(files, [&](const CATUnicodeString& oldPath, const CATUnicodeString& newName) {
      // The old side comes as a path and the new side as a bare name. D:\calc\R1.dat with the new
      // name R2.dat gives the pair R1.dat, R2.dat. Equal or refused names give no pair, and the
      // file then keeps its name.
      const CATUnicodeString oldName = fileNameOf(oldPath);
      if (sameName(oldName, newName) || !rq3save::acceptName(newName, oldPath)) return;
      _old_names.Append(oldName);
      _new_names.Append(newName);
    });
  return op.end(S_OK);
}

// Follows the links from a primary document to its secondary ones and prepares those that are
// modified and not yet marked saved. They get their new file name and part number, and a name pair
// if the name changes. The file itself is left to the session save.
HRESULT RQ3CAACmdSaveUtilityPX1::saveSecondaryParts(RQ3CAAVekWorkSpace* workspace,
                                                    RQ3CAAVekDocument* document) {
  EMHOperation op(kPX1, "saveSecondaryParts", EMHOperation::kReturnRecord);
  if (!document) return op.fail(kNullArgument, "ip_document", E_FAIL);
  TYPVectorPVekLink* links = document->getGRMDocumentLinksWhereUsedAsPrimary(_CteCATIA_secondary_Link_type);
  if (!links || links->size() == 0) {
    journal()->writeMsg("There is no secondary part.");
    delete links;
    return op.end(S_OK);
  }
  journal()->writeMsg("Number of SP = %d", links->size());
  const CATUnicodeString staging = _p_session->getStagingPath();
  HRESULT rc = S_OK;
  for (int i = 0; i < links->size(); ++i) {
    VekLink* link = (*links)[i];
    VekComponent* end = link ? link->get_Secondary() : nullptr;
    RQ3CAAVekDocument* secondary = catiaDocument(end);
    unsigned char saved = 0;
    // The mark is set at the end of this loop, so a secondary part that hangs on several primary
    // documents is prepared once and passed over when it is met again.
    if (secondary) secondary->getAsSaved(saved);
    if (!link) {
      journal()->writeMsg("Cannot retrieve SP document's GRM link. Loop on next SP document");
    } else if (!secondary) {
      journal()->writeMsg("Cannot retrieve SP document. Loop on next SP document");
    } else if (!secondary->getBooleanProperty("Modified_Flag")) {
      journal()->writeMsg("SP is not modified! Loop on next SP document");
    } else if (saved) {
      journal()->writeMsg("SP document is traited! Loop on next SP document");
    } else {
      CATUnicodeString oldName, newName;
      secondary->getFileName(oldName);
      // The name is kept as the original one before setFileName overwrites it further down.
      secondary->setOriginalDocumentName(oldName);
      // The CATIA document is looked up before the document takes its new
      // name: a secondary document ("IsSecondary") is looked up under its
      // short file name, which the rename would turn into the new one.
      CATDocument* catia = nullptr;
      unsigned char opened = 0;
      rc = getDocumentFromMode(0, secondary, catia, opened);
      newName = secondary->getStringProperty("New_File_name");
      if (!rq3save::acceptName(newName, oldName)) continue;  // neither renamed nor marked saved
      secondary->setFileName(newName);
      if (FAILED(rc) || !catia) {
        op.fail(kCallFailed, "RQ3CAACmdSaveUtility::getDocumentFromMode");
        continue;
      }
      CATIProduct* product = nullptr;
      const rq3save::ReleasedAtEnd release{product};
      if (_p_tools) _p_tools->getActiveCATIProduct(catia, product);
      if (product) {
        rc = _p_doc_properties
                 ? _p_doc_properties->updatePartNumber(product, secondary->getStringProperty("Part_Number"))
                 : E_FAIL;
        if (FAILED(rc)) op.fail(kCallFailed, "RQ3CAAToolsCommon::updatePartNumber");
        // The pair must carry the name CATIA has the file under, because the later lookup compares
        // it with the file name the host's item reports. Without a product the document's name
        // from before the rename is used.
        oldName = fileNameOf(catia->StorageName());
      } else {
        journal()->writeMsg("Cannot retrieve SP document CATIProduct. Loop on next SP document");
      }
      if (!sameName(oldName, newName)) {
        _old_names.Append(oldName);
        _new_names.Append(newName);
      }
      secondary->setAsSaved(1);
      secondary->setFullPathName(staging + newName);
    }
  }
  delete links;
  return op.end(rc);
}

// Sorts the host's items in the session into those to rename and those to save, and clears staging
// files that stand in the way. The new name comes from the document object if the session has one,
// otherwise from the name pairs. E_FAIL keeps saveDocumentsInSession from calling the session
// save.
HRESULT RQ3CAACmdSaveUtilityPX1::getDocumentsInSessionToRenameOrSave(
    const CATUnicodeString& staging, CATListPtrRQ3CAACATIxPDMItem& itemsToSave,
    TYPVectorPRQ3CAAVekDocument& documentsToSave, CATListPtrRQ3CAACATIxPDMItem& itemsToRename,
    TYPVectorPRQ3CAAVekDocument& documentsToRename, CATListValCATUnicodeString& newNames) {
  EMHOperation op(kPX1, "getDocumentsInSessionToRenameOrSave", EMHOperation::kReturnRecord);
  CATListPtrRQ3CAACATIxPDMItem* items = nullptr;
  RQ3CAACATxPDMSessionServices::GetxPDMItemsInSession(items);
  if (!items) return op.fail(kCallFailed, "GetxPDMItemsInSession", E_FAIL);
  journal()->writeMsg("Number of document in session : %d", items->Size());
  const CATUnicodeString separator = UTILFile::getPathSeparator();
  HRESULT rc = S_OK;
  for (int i = 1; i <= items->Size(); ++i) {
    RQ3CAACATIxPDMItem* item = (*items)[i];
    // A null item makes the list incomplete and so fails the method, though the loop goes on. An
    // item that cannot give its file name is recorded and left out without failing it.
    if (!item) {
      op.fail(kNullObject, "pi_pdm_item");
      rc = E_FAIL;
      continue;
    }
    CATUnicodeString fullName;
    if (FAILED(item->GetDocFileName(fullName))) {
      op.fail(kCallFailed, "CATIxPDMItem::GetDocFileName");
      continue;
    }
    journal()->writeMsg("Manage %s", fullName.CastToCharPtr());
    CATUnicodeString directory, fileName;
    UTILFile::splitPathAndFileName(fullName, directory, fileName);
    RQ3CAAVekDocument* document = nullptr;
    _p_session->getSessionDocument(fullName, document);
    CATUnicodeString newName = fileName;
    bool toRename = false;
    if (document) {
      document->getFileName(newName);
      RQ3CAAVekItem* owner = nullptr;
      document->getDefaultItem(owner);
      TYPVectorPVekLink* catalogs = nullptr;
      if (owner) owner->getPointingCatalogDocuments(catalogs);
      // A file of no known type whose owning item is pointed to by a catalog is left out
      // altogether: it is not renamed, not saved, and its target in staging is not cleared.
      const bool catalogSpecific = catalogs && catalogs->size() > 0 && _p_tools &&
                                   _p_tools->returnDocumentType(fileName) == DOCUMENT_TYPE_NONE;
      delete catalogs;
      if (catalogSpecific) {
        journal()->writeMsg("It is a comp_catalog specific, skip it.");
        continue;
      }
      toRename = !sameName(newName, fileName);
    } else {
      // Locate gives a position counted from 1, and 0 if the name is not there. The position is
      // valid in _new_names too, because pairs are appended to both lists together.
      const int pair = _old_names.Locate(fileName);
      if (pair > 0) {
        newName = _new_names[pair];
        toRename = !sameName(newName, fileName);
      } else {
        journal()->writeMsg("It isn't a document to rename");
      }
    }
    // A new name out of the staging folder: neither renamed nor saved, and listed.
    if (toRename && !rq3save::acceptName(newName, fileName)) continue;
    bool checkTarget = true;
    if (toRename) {
      itemsToRename.Append(item);
      // The document is null for a file found through the name pairs. It is appended all the same,
      // as leaving it out would shift the later documents against their items.
      documentsToRename.push_back(document);
      newNames.Append(newName);
      journal()->writeMsg("File %s to rename : %s", fileName.CastToCharPtr(), newName.CastToCharPtr());
    } else {
      bool needed = false;
      item->NeedToBeSaved(needed);
      if (needed) {
        itemsToSave.Append(item);
        documentsToSave.push_back(document);
      }
      checkTarget = !sameName(directory + separator, staging);
    }
    const CATUnicodeString target = staging + newName;
    if (checkTarget && UTILFile::existingFile(target)) {
      journal()->writeMsg("Deleting existing file : %s", target.CastToCharPtr());
      if (FAILED(UTILFile::deleteFile(target))) {
        rc = op.fail(kCallFailed, "UTILFile::deleteFile", E_FAIL);
        break;  // no session save may overwrite it
      }
    }
  }
  // Drops the pointers held by this list and not the items, which the output lists still refer to.
  items->RemoveAll();
  delete items;
  return op.end(rc);
}

// ---- The assemblies a drawing shows ------------------------------------------------------

HRESULT RQ3CAACmdSaveUtilityPX1::openDrawingLinkedAssembly(RQ3CAAVekDocument* drawing) {
  EMHOperation op(kPX1, "openDrawingLinkedAssembly", EMHOperation::kReturnRecord);
  CATIIniInteractiveSession* interactive = rq3saveout::interactiveSession();
  if (!interactive) return op.fail(kNullObject, "pi_interactive_session", E_FAIL);
  TYPVectorPVekLink* links = nullptr;
  if (drawing) drawing->getDrawingItems(links);
  if (!links || links->size() == 0) journal()->writeMsg("There is no assemblies linked to current drawing");
  if (links)
    rq3saveout::forEachPointedDocument(*links, op, [&](RQ3CAAVekDocument* pointed) {
      const CATUnicodeString fileName = fileNameOf(pointed);
      if (!UTILFile::isACATProduct(fileName)) {
        journal()->writeMsg("Drawing pointed document is not an assembly. Skip.");
        return;
      }
      // Asked with both names, since the window may show the assembly under its old file name or
      // its current one. An assembly that is already open is not opened a second time.
      if (isWindowOpenedForDocument(fileName, pointed->getStringProperty(_CteVekPROP_DOC_OLD_FILE_NAME))) {
        windowAlreadyOpen(pointed, fileName);
      } else {
        CATDocument* shown = nullptr;
        pointed->getCATIADocument(shown);
        const CATUnicodeString storage = shown ? shown->StorageName() : CATUnicodeString();
        CATFrmEditor* editor = nullptr;  // the session's
        if (FAILED(interactive->Open(storage.CastToCharPtr(), FALSE, &editor)) || !editor)
          op.fail(kCallFailed, "CATIIniInteractiveSession::Open");
        else
          openedForDrawing(pointed, editor->GetDocument());
      }
      // Done for assemblies already open as well as for those just opened. The workspace is found
      // by the UID it shares with the document, and without one there are no shapes to restore.
      auto* own = rq3saveout::catiaSide<RQ3CAAVekWorkSpace>(_p_session->getWorkSpace(pointed->get_UID()),
                                                            _CteRQ3CAAVekWORKSPACE_CLASSNAME);
      if (own && restoreActiveShapes(own) < 0) op.fail(kCallFailed, "restoreActiveShapes");
    });
  delete links;
  // Given back at the end, because the loop above still opens assemblies through this session
  // interface.
  interactive->Release();
  return op.end(0);
}
