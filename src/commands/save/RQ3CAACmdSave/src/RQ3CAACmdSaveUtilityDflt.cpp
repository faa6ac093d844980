// The default save variant: the documents the PDM side asked to save written
// into the staging folder in passes that follow the links between them
// (parts, products, the others in rounds, the products held back, the
// secondary documents).
#include "APIDraftingInterfaces.h"
#include "CATDocumentServices.h"
#include "CATFrmEditor.h"
#include "CATILinkableObject.h"
#include "CATIProduct.h"
#include "CATISamAccess.h"
#include "CATISamAnalysisContainer.h"
#include "CATISamAnalysisManager.h"
#include "CATISamAnalysisModelFactory.h"
#include "CATISamDocumentManager.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdSaveMessages.h"
#include "RQ3CAACmdSaveOutputs.h"
#include "RQ3CAACmdSaveTargets.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsDocument.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekItem.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorInt.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPVekLink.h"
#include "VekLink.h"

using namespace rq3saveout;

const CATUnicodeString RQ3CAACmdSaveUtilityDflt::_CteCLASS_NAME("RQ3CAACmdSaveUtilityDflt::");

namespace {

// The link type asked for by both secondary-document methods. They look links up with the given
// document as the primary, and take the document to save from the secondary end of each link.
const CATUnicodeString kSecondaryLink("CATIA_secondary_Link_type");

// Fixes the class name and the record mode, so a method of this class gives only its own name when
// it opens its trace. The object lives as long as the method, and op.end gives the value returned.
class DfltOperation : public EMHOperation {
 public:
  explicit DfltOperation(const char* operation)
      : EMHOperation(RQ3CAACmdSaveUtilityDflt::_CteCLASS_NAME, operation, EMHOperation::kReturnRecord) {}
};

CATUnicodeString fileNameOf(RQ3CAAVekDocument* document) {
  CATUnicodeString name;
  document->getFileName(name);
  return name;
}

// Takes its argument by value because ToUpper works in place, so the caller's string keeps its
// case.
CATUnicodeString upper(CATUnicodeString text) {
  text.ToUpper();
  return text;
}

// The path name, the separator and the old file name; the old name alone without a path name.
CATUnicodeString oldFullPath(RQ3CAAVekDocument* document) {
  // With the path name /work, the old name A.CATPart and the separator /, the result is
  // /work/A.CATPart. It names the file as it was before the save, which is how the passes look a
  // document up in the session and how saveOne names the file to delete.
  CATUnicodeString path;
  document->getPathName(path);
  const CATUnicodeString old = document->getStringProperty(_CteVekPROP_DOC_OLD_FILE_NAME);
  return path.IsNull() ? old : path + UTILFile::getPathSeparator() + old;
}

// Compares identifiers, not pointers, so two objects that stand for the same document still match.
// A work space that gives no default document counts as a plain no, not as an error.
bool isWorkspaceDocument(RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document) {
  RQ3CAAVekDocument* own = nullptr;
  return workspace->getWorkSpaceDefaultDocument(own) >= 0 && own && own->get_UID() == document->get_UID();
}

// This flag is how the passes hand work on to each other: a pass sets it on what it has finished,
// and later passes and rounds step over it. The value starts at 0, so a call that leaves it
// untouched reads as not saved.
bool saved(RQ3CAAVekDocument* document) {
  unsigned char is = 0;
  document->getAsSaved(is);
  return is != 0;
}

// The second flag shared by the passes. Pass 2 tests it to leave a product's reference link alone,
// and pass 4 tests it to choose the products to write again.
bool standBy(RQ3CAAVekDocument* document) {
  unsigned char is = 0;
  document->getAsStandBy(is);
  return is != 0;
}

// The extensions asked for are ASCII words, and case folding never makes an
// ASCII letter of another character: in any case they are told letter by
// letter, ASCII letters raised, without a raised copy of either.
bool sameInAnyCase(const char* a, const char* b) {
  const auto raised = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (; *a && *b; ++a, ++b)
    if (raised(*a) != raised(*b)) return false;
  // Equal only when both words end together. Comparing "xls" with "XLSX" leaves the loop after
  // three equal letters with an X still to read, so the answer is false.
  return *a == *b;
}

// With ignoreCase false the match is exact, so "XLS" is not "xls". Pass 1 asks in this strict way
// and pass 3 in any case, so the same file name can be treated differently in the two.
bool extensionIs(const CATUnicodeString& fileName, std::initializer_list<const char*> extensions,
                 bool ignoreCase) {
  const CATUnicodeString extension = UTILFile::getExtension(fileName);
  // The pointer reads the text of the local extension, so extension must stay declared outside the
  // loop. It is null for the exact comparison, which does not use it.
  const char* text = ignoreCase ? extension.CastToCharPtr() : nullptr;
  for (const char* e : extensions)
    if (ignoreCase ? sameInAnyCase(text, e) : extension == e) return true;
  return false;
}

// The work space whose own document is the document, or null.
RQ3CAAVekWorkSpace* workSpaceOfDocument(RQ3CAAVekSession* session, RQ3CAAVekDocument* document) {
  TYPVectorPRQ3CAAVekWorkSpace* all = nullptr;
  RQ3CAAVekWorkSpace* found = nullptr;
  if (session->getOrderedWorkSpaces(all, 0) >= 0 && all)
    for (int i = 0; i < all->size() && !found; ++i)
      if ((*all)[i] && isWorkspaceDocument((*all)[i], document)) found = (*all)[i];
  // The list is released here whatever the outcome, also when the call failed after filling it.
  // The work space found is returned and used by the caller after that.
  delete all;
  return found;
}

// The walk of every pass: a null list is refused (4101).
template <class Visit>
HRESULT eachDocument(EMHOperation& op, RQ3CAAVekSession* session, TYPVectorPRQ3CAAVekWorkSpace* workspaces,
                     Visit visit) {
  // The visitor returns true to go on, also when it has merely skipped a document, and false to
  // end the whole walk. Only a null list or such a false gives E_FAIL. Null entries and unreadable
  // lists are recorded and passed over, and the result can still be 0.
  if (!workspaces) {
    op.fail(kNullArgument, "ip_list_wsp");
    return E_FAIL;
  }
  // Work spaces are taken from the last to the first, but the documents inside each from the first
  // to the last. With three work spaces the order is 2, 1, 0.
  for (int w = workspaces->size() - 1; w >= 0; --w) {
    RQ3CAAVekWorkSpace* workspace = (*workspaces)[w];
    if (!workspace) {
      op.fail(kNullObject, "p_current_wsp");
      continue;
    }
    TYPVectorPRQ3CAAVekDocument* documents = nullptr;
    if (WorkSpaceDocuments::modified(session, workspace, documents) < 0 || !documents) {
      // A failed call may still have handed a list over, so it is deleted before the next work
      // space. Deleting null does nothing.
      delete documents;
      op.fail(kNullObject, "p_list_modified_docs");
      continue;
    }
    bool goOn = true;
    for (int d = 0; d < documents->size() && goOn; ++d) {
      RQ3CAAVekDocument* document = (*documents)[d];
      if (!document) {
        op.fail(kNullObject, "p_document");
        continue;
      }
      goOn = visit(workspace, document);
    }
    delete documents;
    // The test comes after the delete, so a visitor that ends the walk does not leak the list.
    if (!goOn) return E_FAIL;
  }
  return 0;
}

}  // namespace

RQ3CAACmdSaveUtilityDflt::~RQ3CAACmdSaveUtilityDflt() = default;

// Runs the passes in a fixed order over the same work spaces. They share no result but the saved
// and stand-by flags on the documents, so the order matters: pass 1 puts data into CATIA before
// anything else is written, pass 3 expects the simple parts to be saved, and pass 4 looks for the
// products left on stand-by.
HRESULT RQ3CAACmdSaveUtilityDflt::saveCATIAFilesInWorkSpaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  DfltOperation op("saveCATIAFilesInWorkSpaces");
  const WorkSpaceDocuments passes;
  rq3save::progress(0, 307, 0, "0");
  HRESULT rc = 0;
  // A failed pass is recorded and turns the final result into E_FAIL, but the passes after it
  // still run, so one bad pass does not keep the other documents from being written.
  const auto step = [&](HRESULT result, const char* name) {
    if (FAILED(result)) {
      op.fail(kCallFailed, name);
      rc = E_FAIL;
    }
  };
  if (PROCManager::getInstance()->manageMMLAssy())
    step(saveCATIAFilesInStagingToManageMMLAssyLinks(workspaces),
         "saveCATIAFilesInStagingToManageMMLAssyLinks");
  step(saveCATIAFilesPhase1(workspaces), "saveCATIAFilesPhase1");
  rq3save::progress(0, 308, 0, "0");
  step(saveCATIAFilesPhase2(workspaces), "saveCATIAFilesPhase2");
  rq3save::progress(0, 308, 0, "0");
  step(saveCATIAFilesPhase3(workspaces), "saveCATIAFilesPhase3");
  rq3save::progress(0, 308, 0, "0");
  step(saveCATIAFilesPhase4(workspaces), "saveCATIAFilesPhase4");
  step(manageSecondaryPartPhase2(workspaces), "manageSecondaryPartPhase2");
  return op.end(rc);
}

// Reports on the links to the journal ahead of the passes. It keeps its own loop rather than
// eachDocument because a work space without the HasMMLAssyLinks property is passed over without a
// record.
HRESULT RQ3CAACmdSaveUtilityDflt::saveCATIAFilesInStagingToManageMMLAssyLinks(
    TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  DfltOperation op("saveCATIAFilesInStagingToManageMMLAssyLinks");
  if (!workspaces) return op.fail(kNullArgument, "ip_list_wsp", E_FAIL);
  for (int w = workspaces->size() - 1; w >= 0; --w) {
    RQ3CAAVekWorkSpace* workspace = (*workspaces)[w];
    if (!workspace || !workspace->getBooleanProperty("HasMMLAssyLinks")) continue;
    journal()->writeMsg(workspace->getBooleanProperty("NeedToSaveAllFilesOutOfStagingDirectory")
                            ? "Save all files in staging"
                            : "Save only pointing and pointed files, and its parents, in staging");
    TYPVectorPRQ3CAAVekDocument* documents = nullptr;
    if (_p_session->getModifiedCATIADocuments(workspace, documents) >= 0 && documents) {
      for (int d = 0; d < documents->size(); ++d) {
        RQ3CAAVekDocument* document = (*documents)[d];
        if (!document || !UTILFile::isACATPart(fileNameOf(document))) continue;
        // Both flags start at 0, since the status of the two calls is not looked at and the values
        // go straight into the journal line.
        unsigned char links = 0, pointed = 0;
        hasMMLAssyLinks(document, links);
        isDocumentPointedByMMLAssyLink(document, pointed);
        journal()->writeMsg("%s: MML assembly links %d, pointed by an MML assembly link %d",
                            fileNameOf(document).CastToCharPtr(), links ? 1 : 0, pointed ? 1 : 0);
      }
    }
    delete documents;
  }
  return op.end(0);
}

// The one way the numbered passes write a document: save it, then tidy up after a changed path,
// then save its auxiliary files. False means that the save or the auxiliary files failed, and
// callers then leave the document unsaved. Trouble with the product replacement or the old file is
// only recorded. catDocument is a reference, so the later steps use it as saveDocument left it.
bool RQ3CAACmdSaveUtilityDflt::saveOne(const EMHOperation& trace, RQ3CAAVekWorkSpace* workspace,
                                       RQ3CAAVekDocument* document, CATDocument*& catDocument,
                                       RQ3CAAVekItem* item, CATIProduct* instance, bool withAuxiliaries) {
  unsigned char newPath = 0;
  if (FAILED(saveDocument(document, catDocument, newPath))) {
    trace.fail(kCallFailed, "saveDocument");
    return false;
  }
  if (newPath) {
    // Only the work space's own document has its product replaced, and only under the save
    // command. Other documents written to a new path go straight to the old-file step.
    if (PROCManager::getInstance()->isCommandSaveSelected() && isWorkspaceDocument(workspace, document)) {
      CATIProduct* old = instance;
      // Callers that hold no product pass null, as the part pass and pass 3 do. The product is
      // then looked up in the work space by the old file name.
      if (!old) workspace->getCATIProduct(document->getStringProperty(_CteVekPROP_DOC_OLD_FILE_NAME), old);
      if (!old)
        trace.fail(kNullObject, "pi_instance_product");
      else if (FAILED(replaceProduct(catDocument, old)))
        trace.fail(kCallFailed, "replaceProduct");
    }
    const CATUnicodeString fileName = fileNameOf(document);
    const CATUnicodeString old = document->getStringProperty(_CteVekPROP_DOC_OLD_FILE_NAME);
    // The names are compared in upper case because on a file system that ignores case
    // bracket.CATPart and Bracket.CATPart are one file, and deleting the "old" one would remove
    // what has just been written. Only a real change of name leads to the deletion.
    if (upper(fileName) != upper(old) && FAILED(deleteOldFile(oldFullPath(document), document, item)))
      trace.fail(kCallFailed, "deleteOldFile");
  }
  if (withAuxiliaries && FAILED(saveProductAndPartAuxiliaryFiles(document, catDocument))) {
    trace.fail(kCallFailed, "saveProductAndPartAuxiliaryFiles");
    return false;
  }
  return true;
}

// ---- An analysis's result and computation files ----------------------------------------

HRESULT RQ3CAACmdSaveUtilityDflt::saveAnalysisFiles(RQ3CAAVekWorkSpace* analysisWorkspace) {
  // Goes from the active document through its container to the analysis manager, and from there to
  // the document manager and the model factory. With those two it saves each linked result or
  // computation file where it lies, then points the analysis to the file's place in the staging
  // folder.
  EMHOperation op(_CteCLASS_NAME, "SaveAnalysisFiles", EMHOperation::kReturnRecord);
  if (!analysisWorkspace) return op.fail(kNullArgument, "ip_analysis_wsp", E_FAIL);
  CATDocument* analysis = nullptr;
  if (analysisWorkspace->get_ActiveDocument(analysis) < 0 || !analysis)
    return op.fail(kCallFailed, "get_ActiveDocument", E_FAIL);
  CATISamAccess_var access(analysis);
  CATISamAnalysisContainer* container = nullptr;
  if (!!access) access->GetSpecContainer(IID_CATISamAnalysisContainer, reinterpret_cast<void**>(&container));
  CATISamAnalysisManager* manager = nullptr;
  if (container) container->GetAnalysisManager(manager);
  // The container is needed only to reach the manager, so its reference is given back at once.
  // Each pointer is tested before use, so a break anywhere in the chain ends in the single test
  // further down.
  if (container) container->Release();
  CATISamDocumentManager* documents = nullptr;
  if (manager) manager->GetDocumentManager(documents);
  CATISamAnalysisModelFactory* made = nullptr;
  if (manager) manager->QueryInterface(IID_CATISamAnalysisModelFactory, reinterpret_cast<void**>(&made));
  const CATISamAnalysisModelFactory_var factory(made);
  // The smart pointer has taken its own reference, so the one that QueryInterface returned is
  // given back here. Without this the factory would stay counted once too often. The document
  // manager is treated the same way below.
  if (made) made->Release();
  if (manager) manager->Release();
  const CATISamDocumentManager_var documentManager(documents);
  if (documents) documents->Release();
  if (!documentManager || !factory) return op.fail(kCallFailed, "CATISamAnalysisManager", E_FAIL);

  const CATUnicodeString staging = _p_session->getStagingPath();
  HRESULT rc = S_OK;
  const auto treat = [&](TYPVectorCATUnicodeString* files, const char* type, const char* linkNames) {
    TYPVectorCATUnicodeString* names = analysisWorkspace->getDynamicProperty(linkNames);
    // The list is flat and holds pairs: the old path, then the new name. With five entries the
    // pairs are 0 and 1, then 2 and 3, and the fifth is left out because i + 1 must stay inside
    // the list.
    for (int i = 0; files && i + 1 < files->size(); i += 2) {
      const CATUnicodeString oldPath = (*files)[i], newName = (*files)[i + 1];
      const CATUnicodeString newPath = rq3save::targetIn(staging, newName, oldPath);
      // A null target means that no path in the staging folder could be formed from the new name,
      // so this pair is given up before anything is saved or linked again.
      if (newPath.IsNull()) {
        rc = E_FAIL;
        continue;
      }
      CATDocument* old = nullptr;
      if (FAILED(rc = RQ3CAAToolsDocument::getDocumentInSession(oldPath, old)) || !old) {
        op.fail(kCallFailed, "RQ3CAAToolsDocument::getDocumentInSession");
        rc = E_FAIL;
        continue;
      }
      unsigned char toBeSaved = 0;
      // The file is saved under its old path, and only if it has changes to write. This comes
      // before the link is replaced, so the new link is not set while changes are still only in
      // memory.
      if (SUCCEEDED(_p_tools->isDocumentToBeSaved(old, toBeSaved)) && toBeSaved) {
        journal()->writeMsg("About to Save document : %s", oldPath.CastToCharPtr());
        if (FAILED(rc = CATDocumentServices::Save(*old, 0))) {
          op.fail(kCallFailed, "CATDocumentServices::Save");
          continue;
        }
      }
      // When old and new path are the same, the link already leads to the right place and saving
      // was all there was to do.
      if (oldPath == newPath) continue;
      journal()->writeMsg("old file = %s - new file = %s", oldPath.CastToCharPtr(), newPath.CastToCharPtr());
      // The link names come in pairs like the files, with the name in second place at the same
      // index. A missing or shorter list does not stop the work: the name is then left empty.
      const CATUnicodeString linkName = names && i + 1 < names->size() ? (*names)[i + 1] : CATUnicodeString();
      rc = replaceAnalysisLinkedDoc(documentManager, factory, type, oldPath, newPath, linkName);
    }
  };
  TYPVectorCATUnicodeString* results = nullptr;
  TYPVectorCATUnicodeString* computations = nullptr;
  analysisWorkspace->getAnalysisResultFile(results);
  analysisWorkspace->getAnalysisComputationFile(computations);
  treat(results, "CATAnalysisResults", "AnalysisResult");
  treat(computations, "CATAnalysisComputations", "AnalysisComputation");
  return op.end(rc);
}

// ---- Pass 1: data into CATIA, then the parts -------------------------------------------

HRESULT RQ3CAACmdSaveUtilityDflt::saveCATIAFilesPhase1(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  // Works in two walks. The first puts the data into CATIA and saves the auxiliary files of
  // drawings and the files of analyses; the second, in saveCATPartDocumentsOnPhase1, writes the
  // parts. Splitting them means that the first part is written only after the data of the whole
  // list has gone in.
  DfltOperation op("saveCATIAFilesPhase1");
  if (!workspaces) return op.fail(kNullArgument, "ip_list_wsp", E_FAIL);
  if (saveModifiedCATShapes() < 0) op.fail(kCallFailed, "saveModifiedCATShapes");
  // Collects the parts that this pass itself had to open. The second walk uses the list to take
  // them out of the session again and to leave alone what was there before.
  CATListPtrCATDocument opened;
  // The walk hands over documents, not the end of a work space, so the end is seen when the work
  // space changes. With B then A, the first document calls workSpaceDone with null, A's first
  // document closes B, and A is closed after the walk.
  RQ3CAAVekWorkSpace* previous = nullptr;
  // After the documents of a work space, the representations under its released documents.
  const auto workSpaceDone = [&](RQ3CAAVekWorkSpace* workspace) {
    if (workspace && saveShapeRepresentationsUnderReleasedDocuments(workspace) < 0)
      op.fail(kCallFailed, "saveShapeRepresentationsUnderReleasedDocuments");
  };
  const HRESULT walked = eachDocument(
      op, _p_session, workspaces, [&](RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document) {
        if (workspace != previous) {
          workSpaceDone(previous);
          previous = workspace;
        }
        const CATUnicodeString fileName = fileNameOf(document);
        const CATUnicodeString extension = UTILFile::getExtension(fileName);
        const bool drawing = UTILFile::isACATDrawing(fileName), part = UTILFile::isACATPart(fileName),
                   product = UTILFile::isACATProduct(fileName), analysis = UTILFile::isACATAnalysis(fileName),
                   process = UTILFile::isACATProcess(fileName), catalog = UTILFile::isACatalog(fileName);
        const bool known = drawing || part || analysis || product || process || catalog;
        // Spreadsheets and text files carry no CATIA data to update, so they leave before anything
        // is opened. The known CATIA types are exempt from the test.
        if (!known && extensionIs(fileName, {"xls", "txt", "xlsx", "xlsm"}, false)) return true;
        // A foreign file comes through the first occurrence of its default item.
        CATIProduct* instance = nullptr;
        CATIProduct_var reference;
        // Needs both a foreign file and the setting that lets foreign files be managed on save. If
        // no occurrence is found the failure is recorded, but the document can still be reached by
        // the ordinary lookup below.
        if (!known && document->isAForeignFile() && _p_environment->manageForeignFilesOnSave()) {
          RQ3CAAVekItem* defaultItem = nullptr;
          TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
          if (FAILED(document->getDefaultItem(defaultItem)) || !defaultItem)
            op.fail(kNullObject, "p_default_item");
          else if (FAILED(defaultItem->getAbsoluteOccurrences(occurrences)) || !occurrences ||
                   occurrences->size() == 0 || !(*occurrences)[0])
            op.fail(kNullObject, "p_abs_occ_list");
          else
            (*occurrences)[0]->get_CATIAProduct(instance);
          delete occurrences;
          if (instance) reference = instance->GetReferenceProduct();
        }
        CATDocument* catDocument = nullptr;
        unsigned char openedNow = 0;
        if (FAILED(getDocumentFromMode(0, document, catDocument, openedNow)))
          op.fail(kCallFailed, "RQ3CAACmdSaveUtility::getDocumentFromMode");
        // Second way to the document of a foreign file: through the default shape representation
        // of the product found above. The document is read before the representation is released.
        if (!catDocument && instance) {
          CATILinkableObject* representation = nullptr;
          if (SUCCEEDED(instance->GetShapeRep(representation, "Default")) && representation)
            catDocument = representation->GetDocument();
          if (representation) representation->Release();
        }
        if (!catDocument) {
          op.fail(kNullObject, "p_catdocument");
          return true;
        }
        if (part || product) {
          // For a part or a product the data goes to the root product of its own document. Without
          // one there is nothing to update, and the document is skipped.
          CATIProduct* root = rootProductOf(op, *_p_tools, catDocument);
          if (!root) return true;
          reference = root;
        }
        CATListValCATUnicodeString pointing;
        // Must succeed before any data is changed. On failure the document is left as it was in
        // CATIA by this walk, apart from having been opened.
        if (FAILED(openInSessionPointingDocuments(document, pointing))) {
          journal()->writeMsg("openInSessionPointingDocuments is failed. Skip.");
          return true;
        }
        const DataIntoCATIA data =
            dataIntoCATIA(op, workspace, document, catDocument, reference.get(), extension);
        // The two failures weigh differently. A false ends the walk for all work spaces, and the
        // pass then returns E_FAIL without writing any part; a true costs only this document.
        if (data == kStopPass) return false;
        if (data == kNextDocument) return true;
        // Comes after the data has gone in, so an already saved document still gets its properties
        // updated but not its auxiliary or analysis files.
        if (saved(document)) return true;
        if (drawing) {
          if (FAILED(saveDrawingAuxiliaryFiles(document))) op.fail(kCallFailed, "saveDrawingAuxiliaryFiles");
        } else if (analysis) {
          if (FAILED(saveAnalysisFiles(workspace))) op.fail(kCallFailed, "saveAnalysisFiles");
        } else if (part) {
          if (FAILED(updateAllDesignTableFileName(catDocument, document)))
            op.fail(kCallFailed, "updateAllDesignTableFileName");
          // Locate counts from 1 and gives 0 for what is absent, so a document is added once even
          // if it turns up in several work spaces.
          if (openedNow && opened.Locate(catDocument) == 0) opened.Append(catDocument);
        }
        if (!part) journal()->writeMsg("Current document is not a part. Will not be saved.");
        return true;
      });
  if (FAILED(walked)) return op.end(E_FAIL);
  // Closes the last work space, which has no following document to trigger it. If the walk had no
  // document at all, previous is still null and nothing happens.
  workSpaceDone(previous);
  // Done between the two walks, so that the parts are written after the work spaces have been
  // brought up to date.
  if (FAILED(updateWorkspaces(workspaces))) op.fail(kCallFailed, "updateWorkspaces");
  if (FAILED(saveCATPartDocumentsOnPhase1(workspaces, &opened)))
    op.fail(kCallFailed, "saveCATPartDocumentsOnPhase1");
  return op.end(0);
}

// Chooses the update by the role of the document and then by its type. A document that is not the
// work space's own goes through its occurrences; the own one gets the parameters or properties
// that suit a drawing, a part or product, a catalog, or a process or analysis. Another type passes
// with kGoOn and no update.
RQ3CAACmdSaveUtility::DataIntoCATIA RQ3CAACmdSaveUtility::dataIntoCATIA(
    EMHOperation& op, RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document, CATDocument* catDocument,
    CATIProduct* product, const CATUnicodeString& extension) {
  const CATUnicodeString fileName = fileNameOf(document);
  if (!isWorkspaceDocument(workspace, document)) {
    RQ3CAAVekItem* defaultItem = nullptr;
    if (FAILED(document->getDefaultItem(defaultItem)) || !defaultItem) {
      op.fail(kNullObject, "p_item");
      return kNextDocument;
    }
    if (manageAbsolutesOccurrences(product, catDocument, workspace, defaultItem, 0) < 0) {
      op.fail(kCallFailed, "manageAbsolutesOccurrences");
      return kNextDocument;
    }
    return kGoOn;
  }
  RQ3CAAVekItem* item = nullptr;
  // Without its item the work space itself can't be handled, so the pass is stopped. A missing
  // default item further up concerns one document and costs only that one.
  if (workspace->getWorkSpaceItem(item) < 0 || !item) {
    op.fail(kNullObject, "p_item");
    return kStopPass;
  }
  if (UTILFile::isACATDrawing(fileName)) {
    if (updateDrawingParameters(catDocument, item, document) < 0) {
      op.fail(kCallFailed, "updateDrawingParameters");
      return kNextDocument;
    }
  } else if (UTILFile::isACATPart(fileName) || UTILFile::isACATProduct(fileName)) {
    unsigned char needUpdate = 0;
    if (updateReferenceProperties(product, extension, document, needUpdate) < 0) {
      op.fail(kCallFailed, "updateReferenceProperties");
      return kNextDocument;
    }
    int type = 0;
    // The type is asked for only when the properties call for an update, and only types 1 and 2
    // are then marked. manageWorkSpace below runs in either case.
    if (needUpdate && workspace->getWorkSpaceType(&type) >= 0 && (type == 1 || type == 2))
      workspace->setNeedUpdate(1);
    if (manageWorkSpace(workspace, document, product, extension) < 0) {
      op.fail(kCallFailed, "manageWorkSpace");
      return kNextDocument;
    }
  } else if (UTILFile::isACatalog(fileName)) {
    if (FAILED(updateCompCatalogSpecificFileName(catDocument))) {
      op.fail(kCallFailed, "updateCompCatalogSpecificFileName");
      return kNextDocument;
    }
  } else if (UTILFile::isACATProcess(fileName) || UTILFile::isACATAnalysis(fileName)) {
    if (updateProcessAndAnalysisParameters(catDocument, document) < 0) {
      op.fail(kCallFailed, "updateProcessAndAnalysisParameters");
      return kNextDocument;
    }
  }
  return kGoOn;
}

// Writes each part not yet saved and sorts it by its links. A part without MML links is finished
// here and marked saved; one with links stays unmarked, which is what makes pass 3 take it up. The
// opened list may be null, and then no document is removed from the session.
HRESULT RQ3CAACmdSaveUtilityDflt::saveCATPartDocumentsOnPhase1(TYPVectorPRQ3CAAVekWorkSpace* workspaces,
                                                               CATListPtrCATDocument* opened) {
  DfltOperation op("saveCATPartDocumentsOnPhase1");
  const HRESULT rc = eachDocument(
      op, _p_session, workspaces, [&](RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document) {
        if (!UTILFile::isACATPart(fileNameOf(document)) || saved(document)) return true;
        RQ3CAAVekItem* item = nullptr;
        // The item goes on to saveOne for the deletion of the old file and to setParentAsStandBy.
        // The work space's own document uses the item of the work space, another one its default
        // item.
        if (isWorkspaceDocument(workspace, document))
          workspace->getWorkSpaceItem(item);
        else
          document->getDefaultItem(item);
        CATDocument* catDocument = nullptr;
        unsigned char openedNow = 0;
        if (!item || FAILED(getDocumentFromMode(0, document, catDocument, openedNow)) || !catDocument)
          return true;
        unsigned char mmlAssy = 0, mml = 0;
        // Both kinds of link are read before the save. If either can't be read the part is not
        // written here, since it could not be decided whether it is finished.
        if (FAILED(hasMMLAssyLinks(document, mmlAssy)) || FAILED(hasMMLLinks(document, mml))) {
          op.fail(kCallFailed, "hasMMLLinks");
          return true;
        }
        if (!saveOne(op, workspace, document, catDocument, item, nullptr, true)) return true;
        if (mmlAssy || mml) {
          // Written now, saved again by pass 3 once what it points at is saved.
          journal()->writeMsg("Existing MML links. Set parent in standby");
          if (setParentAsStandBy(item) < 0) op.fail(kCallFailed, "setParentAsStandBy");
          return true;
        }
        journal()->writeMsg("No MML links. Document set as saved and restored.");
        document->setAsSaved(1);
        // Only parts that the first walk opened are closed. The entry is taken off the list before
        // the document is removed, so the list does not keep a pointer to a document that is gone.
        if (opened && opened->Locate(catDocument) > 0) {
          opened->RemoveValue(catDocument);
          CATDocumentServices::Remove(*catDocument, 1);
        }
        return true;
      });
  return op.end(rc);
}

// ---- Pass 2: the products ---------------------------------------------------------------

HRESULT RQ3CAACmdSaveUtilityDflt::saveCATIAFilesPhase2(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  // Writes each product, with its link to a reference product cut during the save and added again
  // afterwards. Products on stand-by are written too, but their reference link is not touched.
  DfltOperation op("saveCATIAFilesPhase2");
  const HRESULT rc = eachDocument(
      op, _p_session, workspaces, [&](RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document) {
        RQ3CAAVekDocument* own = nullptr;
        if (workspace->getWorkSpaceDefaultDocument(own) < 0 || !own) {
          op.fail(kNullObject, "getWorkSpaceDefaultDocument");
          return true;
        }
        const CATUnicodeString fileName = fileNameOf(document);
        if (!UTILFile::isACATProduct(fileName)) {
          journal()->writeMsg("current document is not a product. Skip it");
          return true;
        }
        const CATUnicodeString oldName = document->getStringProperty(_CteVekPROP_DOC_OLD_FILE_NAME);
        CATIProduct* instance = nullptr;
        workspace->getCATIProduct(oldName, instance);
        CATUnicodeString path;
        document->getPathName(path);
        CATDocument* catDocument = nullptr;
        // The document still has its old name in the session, since its new file has not been
        // written yet, so the old full path is used. Without a path name the file name alone has
        // to do.
        RQ3CAAToolsDocument::getDocumentInSession(path.IsNull() ? fileName : oldFullPath(document),
                                                  catDocument);
        if (!catDocument && instance && FAILED(_p_tools->getCATDocument(instance, catDocument)))
          op.fail(kCallFailed, "RQ3CAAToolsCommon::getCATDocument");
        if (!catDocument || !instance) {
          op.fail(kNullObject, "pi_instance_product");
          return true;
        }
        // Read once and kept, so that the steps before and after the save agree on whether the
        // reference link is to be handled.
        const bool held = standBy(document);
        unsigned char hasReference = 0;
        CATIProduct* reference = nullptr;
        TYPVectorInt states;
        TYPVectorCATUnicodeString names;
        if (!held) workspace->hasReferenceCATIProduct(oldName, hasReference, reference);
        if (!held && hasReference && reference) {
          CATDocument* referenceDocument = nullptr;
          CATUnicodeString referenceName;
          if (SUCCEEDED(_p_tools->getDocumentFileName(reference, referenceDocument, referenceName)) &&
              referenceDocument) {
            // The reference document is written under its own storage name while the link to it
            // still exists, ahead of the cut below.
            if (FAILED(CATDocumentServices::SaveAs(*referenceDocument, referenceDocument->StorageName(), "",
                                                   TRUE)))
              op.fail(kCallFailed, "CATDocumentServices::SaveAs");
          } else if (RQ3CAADebugOptions::getDebugModeValue()) {
            journal()->writeMsg("getDocumentFileName is failed");
          }
          if (getActiveShapeRepForAllInstancesUnderProduct(reference, states, names) < 0) {
            // A call that failed may have filled the lists in part. Both are emptied together, so
            // that the step after the save does not apply half a record of the active shapes.
            states.clear();
            names.clear();
          }
          _p_tools->cutLinkInCATIA(instance, reference);
        }
        if (FAILED(updateAllDesignTableFileName(catDocument, document)))
          op.fail(kCallFailed, "updateAllDesignTableFileName");
        if (!saveOne(op, workspace, document, catDocument, nullptr, instance, true)) return true;
        unsigned char hasName = 0;
        CATUnicodeString referenceProductName;
        if (!held) workspace->hasReferenceProduct(oldName, hasName, referenceProductName);
        if (!held && hasName && !referenceProductName.IsNull()) {
          _p_tools->addLinkInCATIA(instance, referenceProductName);
          CATListValCATBaseUnknown_var* children = instance->GetChildren();
          // The list of children counts from 1, so its last entry is at Size(): with four
          // children, index 4. The product just linked is taken to be that one. The smart pointer
          // holds its own reference and outlives the deleted list.
          CATIProduct_var last = children && children->Size() > 0
                                     ? CATIProduct_var((*children)[children->Size()])
                                     : CATIProduct_var();
          delete children;
          if (!last)
            op.fail(kNullArgument, "pi_reference_product");
          else
            setActiveShapeRepForAllInstancesUnderProduct(last.get(), states, names);
        }
        unsigned char flattening = 0;
        hasFlatteningLinks(document, flattening);
        // A product with flattening links is put on stand-by instead of being marked saved. Pass 3
        // steps over products by their extension, so pass 4 is the one that completes it.
        if (flattening)
          document->setAsStandBy(1);  // written again in pass 4
        else
          document->setAsSaved(1);
        return true;
      });
  return op.end(rc);
}

// ---- Pass 3: the other documents, in rounds --------------------------------------------

HRESULT RQ3CAACmdSaveUtilityDflt::saveCATIAFilesPhase3(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  // Saves what the earlier passes left: linked parts, drawings, analyses, processes and the like.
  // It repeats the walk because saving one document can make another one, already saved, due
  // again.
  DfltOperation op("saveCATIAFilesPhase3");
  if (!workspaces) return op.fail(kNullArgument, "ip_list_wsp", E_FAIL);
  PROCManager* process = PROCManager::getInstance();
  // Creating a spreadsheet rules out the update of drawings. Otherwise the BRR command follows its
  // own setting and the other commands follow the general one.
  const bool updateDrawings = !process->isCommandCreateSpreadsheet() &&
                              (process->isCommandBRR() ? _p_environment->isUpdateDrawingInLUS() != 0
                                                       : _p_environment->updateDrawing() != 0);
  // Links that lead back to a document saved in the same pass would repeat
  // rounds without end: as many rounds as there are documents, and one more.
  int documentCount = 0;
  // Counts each document the walk visits, also those the rounds will skip, so the limit is on the
  // generous side. Four documents allow five rounds.
  eachDocument(op, _p_session, workspaces, [&](RQ3CAAVekWorkSpace*, RQ3CAAVekDocument*) {
    ++documentCount;
    return true;
  });
  const int maxRounds = documentCount + 1;
  bool again = true;
  // Declared outside the loop because the message at the end names it. At the limit it equals the
  // number of rounds done: with two documents, rounds 0, 1 and 2 run and it ends as 3.
  int round = 0;
  for (; again && round < maxRounds; ++round) {
    again = round == 0;  // the first round is always followed by a second
    eachDocument(op, _p_session, workspaces, [&](RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document) {
      const CATUnicodeString fileName = fileNameOf(document);
      // Products belong to passes 2 and 4, and spreadsheets and text files are not saved by the
      // rounds. The same list of extensions is used in the count of unsaved documents below; the
      // two must stay alike, or skipped files would be reported as failures.
      if (extensionIs(fileName, {"xls", "txt", "CATProduct", "xlsx", "xlsm"}, true)) {
        journal()->writeMsg("Skip document because this is a DT");
        return true;
      }
      if (document->isAForeignFile() || saved(document)) return true;
      CATDocument* catDocument = nullptr;
      unsigned char openedNow = 0;
      HRESULT found =
          getDocumentFromMode(UTILFile::isACATPart(fileName) ? 1 : 0, document, catDocument, openedNow);
      // A part is asked for in mode 1 only. Another document is tried in mode 0 first and in mode
      // 1 when that finds nothing.
      if (!UTILFile::isACATPart(fileName) && (FAILED(found) || !catDocument))
        found = getDocumentFromMode(1, document, catDocument, openedNow);
      if (FAILED(found) || !catDocument) {
        op.fail(kCallFailed, "RQ3CAACmdSaveUtility::getDocumentFromMode");
        return true;
      }
      unsigned char mml = 0, mmlAssy = 0;
      if (FAILED(hasUnsavedMMLLinks(document, mml)) || FAILED(hasUnsavedMMLAssyLinks(document, mmlAssy))) {
        op.fail(kCallFailed, "hasUnsavedMMLLinks");
        return true;
      }
      const bool unsavedLinks = mml || mmlAssy;
      // If A points to B, round 0 saves B and holds A back, and round 1 saves A. From round 1 on a
      // document is written even with unsaved links, which gets documents that point to each other
      // moving.
      if (round == 0 && unsavedLinks) return true;  // held back until what it points to is saved
      const bool drawing = extensionIs(fileName, {"CATDrawing"}, true);
      // Parts and products had their design table names updated in the earlier passes, so only
      // these three types are left to do here.
      if ((drawing || extensionIs(fileName, {"CATAnalysis", "CATProcess"}, true)) &&
          FAILED(updateAllDesignTableFileName(catDocument, document)))
        op.fail(kCallFailed, "updateAllDesignTableFileName");
      if (drawing && updateDrawings) {
        openDrawingLinkedAssembly(document);
        if (FAILED(APIDraftingInterfaces::updateDrawing(catDocument, 1)))
          op.fail(kCallFailed, "updateDrawing");
      }
      // Drawings go without the auxiliary files of products and parts: their own were saved in
      // pass 1.
      const bool saveDone = saveOne(op, workspace, document, catDocument, nullptr, nullptr, !drawing);
      // Comes before the result of the save is tested, so the assemblies opened for the update are
      // closed after a failed save as well.
      if (drawing && updateDrawings) closeDrawingLinkedAssembly(document);
      if (!saveDone) return true;
      document->setAsSaved(1);
      // Saved while something it points to was not, so another round is asked for. Such a document
      // is neither closed nor restored to its former mode here.
      if (unsavedLinks) {
        again = true;
      } else {
        journal()->writeMsg("has no unsaved MML link set it to SAVED and restore it");
        // Only a document opened for this save is removed from the session; one that was already
        // loaded stays there.
        if (openedNow) CATDocumentServices::Remove(*catDocument, 1);
        if (_p_switch_manager)
          _p_switch_manager->restore(document->getStringProperty(_CteVekPROP_DOC_OLD_FILE_NAME));
      }
      // Kept in a variable so that both calls are made. With the two joined by || alone, a true
      // from the first would leave the second undone, and its documents would not be marked for
      // another save.
      const bool drawingsAgain = setAlreadySavedPointingDWGLinkToResave(document);
      if (setAlreadySavedPointingMMLLinkToResave(document, workspace) || drawingsAgain) again = true;
      return true;
    });
  }
  if (!again) return op.end(0);
  // Still asked for another round at the limit: what is not saved is named.
  // With every document saved, that round would have found nothing to do.
  int unsaved = 0;
  eachDocument(op, _p_session, workspaces, [&](RQ3CAAVekWorkSpace*, RQ3CAAVekDocument* document) {
    const CATUnicodeString fileName = fileNameOf(document);
    if (!saved(document) && !document->isAForeignFile() &&
        !extensionIs(fileName, {"xls", "txt", "CATProduct", "xlsx", "xlsm"}, true)) {
      journal()->writeMsg("Document %s is still not saved after %d rounds: its links lead back to it.",
                          fileName.CastToCharPtr(), round);
      op.fail(kCallFailed, fileName);
      ++unsaved;
    }
    return true;
  });
  // Reaching the limit is not a failure in itself. The result is E_FAIL only if at least one
  // document that the rounds should have written is still unsaved.
  return op.end(unsaved > 0 ? E_FAIL : 0);
}

// ---- Pass 4: the products held back ----------------------------------------------------

HRESULT RQ3CAACmdSaveUtilityDflt::saveCATIAFilesPhase4(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  // Writes the products on stand-by a second time, now that the documents of pass 3 have been
  // saved, and marks as saved those that succeed. The reference link is not cut here.
  DfltOperation op("saveCATIAFilesPhase4");
  const HRESULT rc = eachDocument(
      op, _p_session, workspaces, [&](RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document) {
        const CATUnicodeString fileName = fileNameOf(document);
        if (!UTILFile::isACATProduct(fileName) || !standBy(document)) return true;
        CATIProduct* instance = nullptr;
        workspace->getCATIProduct(document->getStringProperty(_CteVekPROP_DOC_OLD_FILE_NAME), instance);
        CATUnicodeString path;
        document->getPathName(path);
        CATDocument* catDocument = nullptr;
        RQ3CAAToolsDocument::getDocumentInSession(path.IsNull() ? fileName : oldFullPath(document),
                                                  catDocument);
        unsigned char flattening = 0;
        // Pass 2 may already have written the product into the staging folder, so the old path no
        // longer finds it. The staging copy is looked up only for a product with flattening links,
        // and only if its name is a plain file name, since it is joined to the folder path.
        if (!catDocument && !path.IsNull() && UTILFile::isPlainFileName(fileName) &&
            SUCCEEDED(hasFlatteningLinks(document, flattening)) && flattening)
          CATDocumentServices::GetDocumentInSession(_p_session->getStagingPath() + fileName, catDocument);
        if (!catDocument) {
          op.fail(kCallFailed, "RQ3CAAToolsDocument::getDocumentInSession");
          return true;
        }
        if (saveOne(op, workspace, document, catDocument, nullptr, instance, true)) document->setAsSaved(1);
        return true;
      });
  return op.end(rc);
}

// ---- Secondary documents -----------------------------------------------------------------

HRESULT RQ3CAACmdSaveUtilityDflt::manageSecondaryPartPhase2(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  // Looks for secondary documents under the modified products only. A failure there is recorded
  // and the walk goes on, so the result tells of the walk and not of the single saves.
  DfltOperation op("manageSecondaryPartPhase2");
  const HRESULT rc = eachDocument(op, _p_session, workspaces,
                                  [&](RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document) {
                                    if (UTILFile::isACATProduct(fileNameOf(document)) &&
                                        FAILED(saveSecondaryPartPhase2(workspace, document)))
                                      op.fail(kCallFailed, "RQ3CAACmdSaveUtility::saveSecondaryParts");
                                    return true;
                                  });
  return op.end(rc);
}

// Saves the modified secondary documents that are not parts, taking each one as it is, with no
// change of name, part number or work mode. saveSecondaryParts is the method that does those
// steps.
HRESULT RQ3CAACmdSaveUtilityDflt::saveSecondaryPartPhase2(RQ3CAAVekWorkSpace*, RQ3CAAVekDocument* document) {
  DfltOperation op("saveSecondaryPartPhase2");
  TYPVectorPVekLink* links =
      document ? document->getGRMDocumentLinksWhereUsedAsPrimary(kSecondaryLink) : nullptr;
  if (!links || links->size() == 0) {
    delete links;
    journal()->writeMsg("There is no secondary part. Exit function");
    return op.end(0);
  }
  HRESULT rc = 0;
  for (int i = 0; i < links->size(); ++i) {
    RQ3CAAVekDocument* secondary = catiaDocument((*links)[i] ? (*links)[i]->get_Secondary() : nullptr);
    if (!secondary || !secondary->getBooleanProperty("Modified_Flag")) continue;
    if (UTILFile::isACATPart(secondary->getStringProperty("ShortFileName"))) {
      journal()->writeMsg("current SP is a part, skip it");
      continue;
    }
    CATDocument* catDocument = nullptr;
    unsigned char opened = 0;
    if (FAILED(getDocumentFromMode(1, secondary, catDocument, opened)) || !catDocument) continue;
    unsigned char newPath = 0;
    if (FAILED(rc = saveDocument(secondary, catDocument, newPath))) op.fail(kCallFailed, "saveDocument");
  }
  delete links;
  return op.end(rc);
}

// Saves the modified secondary documents with all that goes with it: a part in work mode 1 or 2 is
// switched to mode 3, the part number is set, the new file name takes over, and the document is
// written. Those already marked saved are skipped.
HRESULT RQ3CAACmdSaveUtilityDflt::saveSecondaryParts(RQ3CAAVekWorkSpace* workspace,
                                                     RQ3CAAVekDocument* document) {
  DfltOperation op("saveSecondaryParts");
  TYPVectorPVekLink* links =
      document ? document->getGRMDocumentLinksWhereUsedAsPrimary(kSecondaryLink) : nullptr;
  if (!links || links->size() == 0) {
    delete links;
    journal()->writeMsg("There is no secondary part. Exit function");
    return op.end(0);
  }
  journal()->writeMsg("number of SP = %d", links->size());
  HRESULT rc = 0;
  for (int i = 0; i < links->size(); ++i) {
    RQ3CAAVekDocument* secondary = catiaDocument((*links)[i] ? (*links)[i]->get_Secondary() : nullptr);
    if (!secondary) {
      journal()->writeMsg("Cannot retrieve SP document. Loop on next SP document");
      continue;
    }
    if (!secondary->getBooleanProperty("Modified_Flag")) {
      journal()->writeMsg("SP is not modified! Loop on next SP document");
      continue;
    }
    if (saved(secondary)) {
      journal()->writeMsg("SP document is already saved! Loop on next SP document");
      continue;
    }
    // All three values are read before the properties are written further down. Read later,
    // ShortFileName would already give the new name, and the old one would be lost.
    const CATUnicodeString current = secondary->getStringProperty("ShortFileName");
    const CATUnicodeString newName = secondary->getStringProperty("New_File_name");
    const CATUnicodeString partNumber = secondary->getStringProperty("Part_Number");
    CATIProduct* product = nullptr;
    // A null work space gives no product, so the document is skipped. The lookup uses the current
    // name, as the rename has not happened yet.
    if (workspace) workspace->getCATIProduct(current, product);
    if (!product) {
      journal()->writeMsg("Cannot retrieve SP document CATIProduct. Loop on next SP document");
      continue;
    }
    EnumWorkMode original = static_cast<EnumWorkMode>(0);
    bool switched = false;
    if (UTILFile::isACATPart(current)) {
      if (FAILED(RQ3CAAToolsWorkModeServices::getWorkMode(product, original))) {
        journal()->writeMsg("Cannot get SP document work mode");
        continue;
      }
      // Only modes 1 and 2 call for a switch. In another mode, or for a document that is not a
      // part, switched stays false and nothing is switched back at the end.
      if (original == 1 || original == 2) {
        if (!_p_switch_manager || FAILED(_p_switch_manager->setWorkMode(product, static_cast<EnumWorkMode>(3),
                                                                        original, current, 0))) {
          journal()->writeMsg("Cannot switch SP document to BREP mode");
          continue;
        }
        switched = true;
      }
    }
    // A part number that can't be set is recorded, but the document is still saved.
    if (!_p_doc_properties || FAILED(_p_doc_properties->updatePartNumber(product, partNumber)))
      op.fail(kCallFailed, "RQ3CAAToolsCommon::updatePartNumber");
    CATDocument* catDocument = nullptr;
    if (FAILED(_p_tools->getCATDocument(product, catDocument)) || !catDocument) {
      op.fail(kCallFailed, "RQ3CAAToolsCommon::getCATDocument");
      continue;
    }
    // The names move on one step before the save: with A.CATPart renamed to B.CATPart, the old
    // name becomes A.CATPart and the current one B.CATPart. saveDocument runs after both are set.
    secondary->addStringProperty(_CteVekPROP_DOC_OLD_FILE_NAME, current);
    secondary->addStringProperty("ShortFileName", newName);
    unsigned char newPath = 0;
    if (FAILED(rc = saveDocument(secondary, catDocument, newPath))) op.fail(kCallFailed, "saveDocument");
    // Runs after a failed save too, so that the part gets its work mode back in either case.
    if (switched) {
      journal()->writeMsg("SP document is switched back");
      if (FAILED(_p_switch_manager->setWorkMode(product, original, original, current, 0))) {
        op.fail(kCallFailed, "RQ3CAAToolsSwitchMgt::setWorkMode");
        continue;  // stays not saved
      }
    }
    secondary->setAsSaved(1);
  }
  delete links;
  return op.end(rc);
}

// ---- The assemblies a drawing shows ------------------------------------------------------

HRESULT RQ3CAACmdSaveUtilityDflt::openDrawingLinkedAssembly(RQ3CAAVekDocument* document) {
  // Sees to it that the assemblies a drawing shows are loaded before pass 3 updates it. Each one
  // is either found in a window, found loaded without a window, or opened from the staging folder.
  // An assembly that can't be opened is recorded and the others are still tried.
  DfltOperation op("openDrawingLinkedAssembly");
  if (!document) return op.fail(kNullArgument, "ip_document", E_FAIL);
  CATIIniInteractiveSession* interactive = interactiveSession();
  if (!interactive) return op.fail(kNullObject, "pi_interactive_session", E_FAIL);
  TYPVectorPVekLink* items = nullptr;
  document->getDrawingItems(items);
  // File names are joined to this path with no separator between them, so it has to end with one.
  const CATUnicodeString staging = _p_session->getStagingPath();
  for (int i = 0; items && i < items->size(); ++i) {
    auto* item = catiaSide<RQ3CAAVekItem>((*items)[i] ? (*items)[i]->get_Secondary() : nullptr,
                                          _CteRQ3CAAVekITEM_CLASSNAME);
    RQ3CAAVekDocument* shown = nullptr;
    if (item) item->getItemDefaultDocument(shown);
    const CATUnicodeString fileName = shown ? fileNameOf(shown) : CATUnicodeString();
    if (!shown || !UTILFile::isACATProduct(fileName)) {
      journal()->writeMsg("Drawing pointed document is not an assembly. Skip.");
      continue;
    }
    const CATUnicodeString oldName = shown->getStringProperty(_CteVekPROP_DOC_OLD_FILE_NAME);
    // Both names are tried, since the window may show the document under its old or its new name.
    // The assembly is noted as already open, which sets it apart from those opened here, and the
    // active shapes of its own work space are restored.
    if (isWindowOpenedForDocument(fileName, oldName)) {
      windowAlreadyOpen(shown, fileName);
      RQ3CAAVekWorkSpace* own = workSpaceOfDocument(_p_session, shown);
      if (own && restoreActiveShapes(own) < 0) op.fail(kCallFailed, "restoreActiveShapes");
      continue;
    }
    CATDocument* loaded = nullptr;
    // A document that is loaded needs no window for the update, so it is neither opened again nor
    // noted as opened here.
    if (SUCCEEDED(shown->getCATIADocument(loaded)) && loaded) continue;
    // Only a file of the staging folder is opened.
    if (!UTILFile::isPlainFileName(fileName)) {
      journal()->writeMsg("The assembly [%s] is not opened: not a plain file name.",
                          fileName.CastToCharPtr());
      continue;
    }
    CATFrmEditor* editor = nullptr;  // the session's
    const CATUnicodeString path = staging + fileName;
    if (FAILED(interactive->Open(path.CastToCharPtr(), FALSE, &editor)) || !editor)
      op.fail(kCallFailed, "CATIIniInteractiveSession::Open");
    else
      openedForDrawing(shown, editor->GetDocument());
  }
  delete items;
  // The session reference is given back once, after the loop. The early returns above come before
  // it is obtained, and the loop itself leaves only by continue.
  interactive->Release();
  return op.end(0);
}
