// The save over the host's PDM exchange (xPDM): the documents are prepared in
// CATIA and the host's session service writes them into the staging folder,
// renaming those whose name the PDM side changed. The pairs to rename are
// collected while the documents are prepared.
//
// The host's PDM-exchange services are reached through the substitutes of the
// host wrappers, which succeed and do nothing: with them nothing would reach
// the staging folder, and the check-in would report a save that saved nothing
// as a success. So while they are what is installed the variant writes
// nothing and queues its message in the save's list of documents not saved,
// which ends the save before the check-in.
#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATListPtrRQ3CAACATIxPDMItem.h"
#include "EMHOperation.h"
#include "JNLManager.h"
#include "RQ3CAACATIxPDMItem.h"
#include "RQ3CAACATxPDMSessionServices.h"
#include "RQ3CAACATxPDMTools.h"
#include "RQ3CAACmdSaveMessages.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAACmdSaveWrites.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPVekLink.h"
#include "UTILFile.h"
#include "VekConstants.h"
#include "VekLink.h"

using namespace rq3writes;

namespace {

const char* const kPX1 = "RQ3CAACmdSaveUtilityPX1::";

CATUnicodeString fileNameOf(const CATUnicodeString& path) {
  CATUnicodeString directory, name;
  UTILFile::splitPathAndFileName(path, directory, name);
  return name;
}

}  // namespace

RQ3CAACmdSaveUtilityPX1::~RQ3CAACmdSaveUtilityPX1() {
  _old_names.RemoveAll();
  _new_names.RemoveAll();
}

bool RQ3CAACmdSaveUtilityPX1::isPDMExchangeInstalled() {
  CATUnicodeString implementation;
  return SUCCEEDED(RQ3CAACATxPDMTools::getCurrentImplementationInfo(implementation)) &&
         !implementation.IsNull();
}

HRESULT RQ3CAACmdSaveUtilityPX1::saveCATIAFilesInWorkSpaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  EMHOperation op(kPX1, "saveCATIAFilesInWorkSpaces", EMHOperation::kReturnRecord);
  if (!isPDMExchangeInstalled()) {
    journal()->writeMsg("The host's PDM exchange is not installed: no document is written into staging.");
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, rq3save::kListNotSaved,
                                                       rq3save::kMsgPDMExchangeMissing);
    return op.fail(kCallFailed, "RQ3CAACATxPDMTools::getCurrentImplementationInfo", E_FAIL);
  }
  // A working PDM exchange needs the passes of the save's third phase, which
  // this build does not have.
  return op.end(rq3save::notBuilt(kPX1, "saveCATIAFilesInWorkSpaces"));
}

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
      const CATUnicodeString oldName = fileNameOf(oldPath);
      if (sameName(oldName, newName)) return;
      _old_names.Append(oldName);
      _new_names.Append(newName);
    });
  return op.end(S_OK);
}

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
      secondary->setOriginalDocumentName(oldName);
      // The CATIA document is looked up before the document takes its new
      // name: a secondary document ("IsSecondary") is looked up under its
      // short file name, which the rename would turn into the new one.
      CATDocument* catia = nullptr;
      unsigned char opened = 0;
      rc = getDocumentFromMode(0, secondary, catia, opened);
      newName = secondary->getStringProperty("New_File_name");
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
      const bool catalogSpecific = catalogs && catalogs->size() > 0 && _p_tools &&
                                   _p_tools->returnDocumentType(fileName) == DOCUMENT_TYPE_NONE;
      delete catalogs;
      if (catalogSpecific) {
        journal()->writeMsg("It is a comp_catalog specific, skip it.");
        continue;
      }
      toRename = !sameName(newName, fileName);
    } else {
      const int pair = _old_names.Locate(fileName);
      if (pair > 0) {
        newName = _new_names[pair];
        toRename = !sameName(newName, fileName);
      } else {
        journal()->writeMsg("It isn't a document to rename");
      }
    }
    bool checkTarget = true;
    if (toRename) {
      itemsToRename.Append(item);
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
  items->RemoveAll();
  delete items;
  return op.end(rc);
}
