// Catalogs and design tables on save (phase 3): the files they refer to by
// path written where the save puts them, and the references pointed at the
// new files. A reference that cannot be pointed keeps its old file; only the
// copy of the side files of a catalog's Save As ends at its first failure.
#include <cstdlib>

#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATICatalogChapter.h"
#include "CATICatalogChapterFactory.h"
#include "CATICatalogDescription.h"
#include "CATICkeSheet.h"
#include "CATIContainer.h"
#include "CATIDesignTable.h"
#include "CATILinkableObject.h"
#include "CATISpecObject.h"
#include "CATInit.h"
#include "EMHOperation.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAACmdSaveTargets.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAACmdSaveWrites.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "TYPVectorPVekLink.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "VekConstants.h"
#include "VekLink.h"

using namespace rq3writes;

namespace {

const int kMsgCatalogDirectoryMissing = 11161;
const char* const kCatalogDirectoryKey = "Klix_catalog_dir";

// Where catalog-specific files go: the catalog folder while the command
// manages catalog staging, the staging folder otherwise.
CATUnicodeString catalogTarget(ENVManager* environment, bool& catalogFolder) {
  // The flag goes back to the caller with the path, because a missing catalog folder gets its own
  // message. The path ends with a separator, so a file name can be appended directly.
  catalogFolder = PROCManager::getInstance()->isCatalogStagingManaged();
  return withSeparator(catalogFolder ? environment->getCatalogPath() : environment->getStagingDirectory());
}

// A null path counts as a missing folder and is not looked up on disk.
bool existingFolder(const CATUnicodeString& directory) {
  return !directory.IsNull() && UTILFile::isAnExistingDirectory(directory);
}

void showCatalogFolderMissing() {
  RQ3CAAIHMMessageDialog::showError(1, kMsgCatalogDirectoryMissing, kCatalogDirectoryKey);
}

// The kinds of document a catalog describes as CATIA documents; anything else
// is a catalog-specific file.
bool isCatiaKind(const char* type) {
  // A null type becomes an empty text, which equals none of the kinds below, so the answer is
  // false.
  const CATUnicodeString kind(type ? type : "");
  for (const char* k : {"CATProduct", "CATPart", "CATDrawing", "CATProcess", "CATAnalysis", "catalog"})
    if (kind == k) return true;
  return false;
}

// Null comes back for a null object and for one that does not offer CATILinkableObject. The
// interface reference taken here is released before returning; no reference is added to the
// document for the caller.
CATDocument* documentOf(CATBaseUnknown* object) {
  CATILinkableObject* linkable = nullptr;
  if (!object ||
      FAILED(object->QueryInterface(IID_CATILinkableObject, reinterpret_cast<void**>(&linkable))) ||
      !linkable)
    return nullptr;
  CATDocument* document = linkable->GetDocument();
  linkable->Release();
  return document;
}

// The "DTMap" names of a design-table link: pieces between "!" characters,
// empty pieces left out.
CATListValCATUnicodeString mapNames(const CATUnicodeString& map) {
  // For "A!!B" the pieces are "A", taken from 0 to 1, an empty one at 2 that is dropped, and "B",
  // taken from 3 to 4.
  CATListValCATUnicodeString names;
  const int length = map.GetLengthInChar();
  int start = 0;
  // The loop runs one step past the last character, so the final piece is closed without a
  // trailing "!". Testing i < length first keeps GetChar inside the text.
  for (int i = 0; i <= length; ++i) {
    if (i < length && map.GetChar(i) != u'!') continue;
    if (i > start) names.Append(map.SubString(start, i - start));
    start = i + 1;
  }
  return names;
}

}  // namespace

// ---- Catalog-specific files --------------------------------------------------------------

HRESULT RQ3CAACmdSaveUtility::saveCompCatalogSpecificFiles(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  // Goes from each catalog work space to its default document, then through the catalog's links to
  // the items they point at. A file that fails is recorded and the next link still gets its turn.
  EMHOperation op(_CteCLASS_NAME, "saveCompCatalogSpecificFiles", EMHOperation::kReturnRecord);
  if (!workspaces) return op.fail(kNullArgument, "ip_list_wsp", E_FAIL);
  for (int w = 0; w < workspaces->size(); ++w) {
    RQ3CAAVekWorkSpace* workspace = (*workspaces)[w];
    int type = 0;
    if (!workspace || workspace->getWorkSpaceType(&type) < 0 || type != DOCUMENT_TYPE_CATALOG) continue;
    RQ3CAAVekDocument* catalog = nullptr;
    workspace->getWorkSpaceDefaultDocument(catalog);
    TYPVectorPVekLink* links = nullptr;
    // The list stays null when the work space has no default document; the loop condition tests
    // for that, and deleting null is harmless. A filled list belongs to this method.
    if (catalog) catalog->getCatalogItems(links);
    for (int i = 0; links && i < links->size(); ++i) {
      VekComponent* secondary = (*links)[i] ? (*links)[i]->get_Secondary() : nullptr;
      // The class name has to be checked before the static_cast below, since a link may lead to
      // another kind of component.
      if (!secondary || !secondary->instanceOf(_CteRQ3CAAVekITEM_CLASSNAME)) continue;
      auto* item = static_cast<RQ3CAAVekItem*>(secondary);
      RQ3CAAVekWorkSpace* own = nullptr;
      item->getItemDefaultWorkSpace(own);
      if (own) continue;  // the passes write the documents of a work space
      RQ3CAAVekDocument* document = nullptr;
      item->getItemDefaultDocument(document);
      if (document && FAILED(saveCompCatalogSpecificFile(document)))
        op.fail(kCallFailed, "saveCompCatalogSpecificFile");
    }
    delete links;
  }
  return op.end(S_OK);
}

// Writes one document under its new name in the folder given by catalogTarget: SaveAs when CATIA
// has it open, a plain file copy otherwise. The value 1, for a document already saved or a file
// already in place, is a success code, so the FAILED test of the caller lets it pass.
HRESULT RQ3CAACmdSaveUtility::saveCompCatalogSpecificFile(RQ3CAAVekDocument* document) {
  EMHOperation op(_CteCLASS_NAME, "saveCompCatalogSpecificFile", EMHOperation::kReturnRecord);
  if (!document) return op.fail(kNullArgument, "ip_document", E_FAIL);
  unsigned char saved = 0;
  document->getAsSaved(saved);
  CATUnicodeString oldName, fileName;
  document->getOriginalDocumentName(oldName);
  document->getFileName(fileName);
  if (saved) {
    journal()->writeMsg("Document %s has been already saved", oldName.CastToCharPtr());
    return op.end(static_cast<HRESULT>(1));
  }
  // The source is the path before the save. It serves as the key for the session search and as the
  // origin of the copy.
  const CATUnicodeString source = oldFullPath(document);
  bool catalogFolder = false;
  const CATUnicodeString target = catalogTarget(_p_environment, catalogFolder);
  // Only the catalog folder is checked and reported here. The document is not marked saved on this
  // exit.
  if (catalogFolder && !existingFolder(target)) {
    showCatalogFolderMissing();
    return op.end(E_FAIL);
  }
  // A refused name is not written, and the document stays not saved.
  const CATUnicodeString targetPath = rq3save::targetIn(target, fileName, oldName);
  if (targetPath.IsNull()) return op.end(E_FAIL);
  journal()->writeMsg("Save document %s to %s", source.CastToCharPtr(), targetPath.CastToCharPtr());

  HRESULT rc = S_OK;
  CATDocument* open = nullptr;
  document->getCATIADocument(open);
  // With no open CATIA document there is nothing to call SaveAs on, so the file on disk is copied
  // instead.
  bool copy = open == nullptr;
  if (open) {
    // For a foreign file the attached CATIA document serves only as a sign that something is open.
    // The document to save is searched in the session by its old path, and when it is not found
    // nothing is written or marked.
    if (document->isAForeignFile()) {
      unsigned char found = 0;
      open = nullptr;
      _p_tools->getDocumentInSession(source, open, found);
      if (!found || !open) {
        journal()->writeMsg("Cannot find document %s in session", source.CastToCharPtr());
        return op.end(E_FAIL);
      }
    }
    rc = CATDocumentServices::SaveAs(*open, targetPath, "", FALSE);
    // SaveAs may succeed and still leave the document stored under another name than the target.
    // The file is then copied, so that the target path exists in that case too.
    copy = SUCCEEDED(rc) && !sameName(open->StorageName(), targetPath);
  }
  if (copy) {
    // Source and target are one file here, so there is nothing to copy, and 1 tells this apart
    // from a real write.
    if (sameName(source, targetPath)) {
      rc = static_cast<HRESULT>(1);
    } else {
      rc = UTILFile::copyFile(source, targetPath);
      if (FAILED(rc)) {
        journal()->writeMsg("Cannot copy file");
        rc = E_FAIL;
      }
    }
  }
  // The early exits above leave the flag alone. Once a write has been tried the document is marked
  // whatever rc holds, and a later call stops at the saved test.
  document->setAsSaved(1);
  return op.end(rc);
}

// Finds the root chapter of an open catalog and starts the recursive walk with an empty list of
// visited chapters. A catalog without a root chapter is an error, unlike a chapter without
// descriptions.
HRESULT RQ3CAACmdSaveUtility::updateCompCatalogSpecificFileName(CATDocument* catalog) {
  EMHOperation op(_CteCLASS_NAME, "updateCompCatalogSpecificFileName", EMHOperation::kReturnRecord);
  if (!catalog) return op.fail(kNullArgument, "ip_catalog", E_FAIL);
  auto* container = static_cast<CATIContainer*>(catalog->GetRootContainer("CATIContainer"));
  CATICatalogChapterFactory* factory = nullptr;
  if (container) {
    // The factory gets its own reference from QueryInterface, so the container can be released
    // straight away.
    container->QueryInterface(IID_CATICatalogChapterFactory, reinterpret_cast<void**>(&factory));
    container->Release();
  }
  CATICatalogChapter* root = nullptr;
  if (factory) {
    factory->GetRootChapter(root);
    factory->Release();
  }
  if (!root) return op.fail(kNullObject, "GetRootChapter", E_FAIL);
  CATListValCATUnicodeString visited;
  const HRESULT rc = updateCompCatalogSpecificFileNameUnderChapter(catalog, root, visited);
  root->Release();
  return op.end(rc);
}

// Goes through the descriptions of one chapter, depth first: a sub-chapter is entered by
// recursion, and a description of a catalog-specific file is pointed at the new file in the target
// folder. The same visited list is passed down through all levels.
HRESULT RQ3CAACmdSaveUtility::updateCompCatalogSpecificFileNameUnderChapter(
    CATDocument* catalog, CATICatalogChapter* chapter, CATListValCATUnicodeString& visitedChapters) {
  EMHOperation op(_CteCLASS_NAME, "updateCompCatalogSpecificFileNameUnderChapter", EMHOperation::kQuiet);
  CATListValCATBaseUnknown_var* descriptions = nullptr;
  // An empty chapter leaves before the folder check, so it brings up no message. The list is owned
  // here, and each exit has to delete it.
  if (!chapter || FAILED(chapter->ListDescriptions(descriptions)) || !descriptions ||
      descriptions->Size() == 0) {
    delete descriptions;
    return op.end(S_OK);
  }
  bool catalogFolder = false;
  const CATUnicodeString target = catalogTarget(_p_environment, catalogFolder);
  // Unlike the file save, this checks the target whether it is the catalog or the staging folder.
  // The check precedes the loop, so a folder missing at the root ends the walk after one message
  // and the descriptions keep their files.
  if (!existingFolder(target)) {
    showCatalogFolderMissing();
    delete descriptions;
    return op.end(S_OK);
  }
  // CATIA lists count from 1.
  for (int i = 1; i <= descriptions->Size(); ++i) {
    CATICatalogDescription* description = nullptr;
    const CATBaseUnknown_var& entry = (*descriptions)[i];
    if (!entry ||
        FAILED(entry->QueryInterface(IID_CATICatalogDescription, reinterpret_cast<void**>(&description))) ||
        !description)
      continue;
    // This stays null for a chapter, for a CATIA kind of document and for an object without a
    // document; no session document is then searched and the description is left as it is.
    CATUnicodeString lookUp;
    CATBaseUnknown* object = nullptr;
    if (description->IsChapterDescription()) {
      CATICatalogChapter* sub = nullptr;
      if (SUCCEEDED(description->GetChapter(sub)) && sub) {
        const CATUnicodeString name = sub->GetChapterName();
        // A chapter stored in another document is not entered. The name is appended before the
        // recursion, so a chapter that leads back to itself is found by Locate, which gives 0 for
        // an absent name, and the walk ends.
        if (documentOf(sub) == catalog && visitedChapters.Locate(name) == 0) {
          visitedChapters.Append(name);
          updateCompCatalogSpecificFileNameUnderChapter(catalog, sub, visitedChapters);
        }
        sub->Release();
      }
    } else if (FAILED(description->GetObject(object)) || !object) {
      // The described object cannot be reached, so the name kept in the description itself is the
      // key for the session search.
      description->GetDocumentName(lookUp);
    } else {
      CATDocument* described = documentOf(object);
      // A CATIA document needs no new path from this method; for other kinds the storage name
      // becomes the key.
      if (described && !isCatiaKind(described->IsA())) lookUp = described->StorageName();
      object->Release();
    }
    RQ3CAAVekDocument* document = nullptr;
    // The key is the old name, and the session's model gives the new one. Without a model document
    // the description is not touched.
    if (!lookUp.IsNull()) _p_session->getSessionDocument(lookUp, document);
    CATUnicodeString fileName;
    if (document) document->getFileName(fileName);
    // A description keeps its file when the new name is refused (its file is not written).
    if (document && !UTILFile::isPlainFileName(fileName))
      journal()->writeMsg("The description of %s keeps its file: [%s] is not a plain file name.",
                          lookUp.CastToCharPtr(), fileName.CastToCharPtr());
    else if (document && FAILED(description->SetObjectName(target + fileName)))
      op.fail(kCallFailed, "CATICatalogDescription::SetObjectName");
    description->Release();
  }
  delete descriptions;
  return op.end(S_OK);
}

// Applies to a Save As with a catalog active; any other command or active document returns at once
// with success. For documents that are not to be updated it brings the ".dat" side file to
// staging, then enters the staging copy in the cache and sets its date.
HRESULT RQ3CAACmdSaveUtility::copyDatFilesForCatalogComp(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  EMHOperation op(_CteCLASS_NAME, "copyDatFilesForCatalogComp", EMHOperation::kReturnRecord);
  CATDocument* active = nullptr;
  if (!PROCManager::getInstance()->isCommandSaveAs()) return op.end(S_OK);
  _p_session->getActiveCATDocument(active, 0);
  if (!active || CATUnicodeString(active->IsA()) != "catalog") return op.end(S_OK);
  RQ3CAACache* cache = nullptr;
  if (_p_session->get_CacheManager(cache) < 0 || !cache)
    return op.fail(kCallFailed, "get_CacheManager", E_FAIL);
  if (!workspaces) return op.end(S_OK);
  const CATUnicodeString staging = _p_session->getStagingPath();
  const CATUnicodeString separator = UTILFile::getPathSeparator();
  for (int w = 0; w < workspaces->size(); ++w) {
    RQ3CAAVekWorkSpace* workspace = (*workspaces)[w];
    TYPVectorPRQ3CAAVekDocument* documents = nullptr;
    // The list is deleted on this path as well, because it may have been filled before the call
    // failed.
    if (!workspace || rq3saveout::WorkSpaceDocuments::modified(_p_session, workspace, documents) < 0 ||
        !documents) {
      delete documents;
      continue;
    }
    HRESULT failure = S_OK;
    for (int d = 0; d < documents->size() && SUCCEEDED(failure); ++d) {
      RQ3CAAVekDocument* document = (*documents)[d];
      int update = 1;
      // The status starts at 1 and only 0 goes further, so a document whose status was not filled
      // in is skipped.
      if (!document || FAILED(document->getUpdateStatus(update)) || update != 0) continue;
      // The separator is added because the staging path already ends with one. A document that
      // lives in staging needs no copy beside itself.
      const CATUnicodeString directory = physicalPathName(document) + separator;
      if (sameName(directory, staging)) continue;
      CATUnicodeString oldName;
      document->getOriginalDocumentName(oldName);
      // The old name is used to build both the source and the target path, so it has to be
      // accepted before either is put together.
      if (!rq3save::acceptName(oldName, oldName)) continue;
      const CATUnicodeString sideFile = directory + oldName + ".dat";
      // A missing side file is normal and passed over. A copy that fails is recorded without
      // setting failure, so the cache steps below still run for this document.
      if (UTILFile::existingFile(sideFile) &&
          FAILED(UTILFile::copyFile(sideFile, staging + oldName + ".dat")))
        op.fail(kCallFailed, "UTILFile::copyFile");
      const CATUnicodeString copy = staging + oldName;
      CATDocument* catia = nullptr;
      CATUnicodeString date;
      if (FAILED(document->getCATIADocument(catia))) {
        failure = op.fail(kCallFailed, "RQ3CAAVekDocument::getCATIADocument", E_FAIL);
      } else if (FAILED(cache->addDocument(copy, catia))) {
        // The document has to be in the cache before its date is asked for, as both calls use the
        // staging path as their key.
        failure = op.fail(kCallFailed, "RQ3CAACache::addDocument", E_FAIL);
      } else if (FAILED(cache->getCacheLastModifiedDate(copy, date))) {
        failure = op.fail(kCallFailed, "RQ3CAACache::getCacheLastModifiedDate", E_FAIL);
      } else {
        // The date is a decimal text: "1700000000" becomes that number of seconds, and a text
        // without leading digits gives 0.
        const __int64 seconds = std::strtoll(date.CastToCharPtr(), nullptr, 10);
        if (FAILED(UTILFile::setLastModificationDateOnFile(copy.CastToCharPtr(), seconds)))
          failure = op.fail(kCallFailed, "UTILFile::setLastModificationDateOnFile", E_FAIL);
      }
    }
    delete documents;
    // A failure in the cache or date steps ends the whole method, later work spaces included, once
    // the list has been deleted.
    if (FAILED(failure)) return failure;
  }
  return op.end(S_OK);
}

// ---- Design tables ------------------------------------------------------------------------

HRESULT RQ3CAACmdSaveUtility::saveCATIAFilesDesignTables(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  EMHOperation op(_CteCLASS_NAME, "saveCATIAFilesDesignTables", EMHOperation::kReturnRecord);
  if (!workspaces) return op.fail(kNullArgument, "ip_list_wsp", E_FAIL);
  const CATUnicodeString staging = _p_session->getStagingPath();
  // Work spaces are taken from last to first.
  for (int w = workspaces->size() - 1; w >= 0; --w) {
    RQ3CAAVekWorkSpace* workspace = (*workspaces)[w];
    TYPVectorPRQ3CAAVekDocument* documents = nullptr;
    if (!workspace || rq3saveout::WorkSpaceDocuments::modified(_p_session, workspace, documents) < 0 ||
        !documents) {
      delete documents;
      continue;
    }
    for (int d = 0; d < documents->size(); ++d) {
      RQ3CAAVekDocument* document = (*documents)[d];
      if (!document) continue;
      unsigned char saved = 0;
      document->getAsSaved(saved);
      // A table met again in a later work space was marked the first time, so it is not copied
      // twice.
      if (saved) continue;
      if (document->getType() != DOCUMENT_TYPE_DESIGNTABLE) {
        journal()->writeMsg("Current document is not DT. Will not be saved.");
        continue;
      }
      CATUnicodeString fileName;
      document->getFileName(fileName);
      const CATUnicodeString source = oldFullPath(document);
      // A refused name gives a null target: no copy is made, yet the table is marked saved below.
      const CATUnicodeString target = rq3save::targetIn(staging, fileName, source);
      journal()->writeMsg("%sSave DesignTable from %s to %s", op.context().CastToCharPtr(),
                          source.CastToCharPtr(), target.CastToCharPtr());
      if (!target.IsNull()) UTILFile::copyFile(source, target);  // marked saved whatever the copy gave
      document->setAsSaved(1);
    }
    delete documents;
  }
  return op.end(S_OK);
}

// Points the design tables of an open document at their new files in staging. Each table's current
// file is compared with the old paths of the documents linked to the model document, and the match
// supplies the new name. The new files must already be in staging, since the sheets are reloaded
// from there.
HRESULT RQ3CAACmdSaveUtility::updateAllDesignTableFileName(CATDocument* catiaDocument,
                                                           RQ3CAAVekDocument* document) {
  EMHOperation op(_CteCLASS_NAME, "updateAllDesignTableFileName", EMHOperation::kReturnRecord);
  if (!catiaDocument || !document) return op.fail(kNullArgument, "ip_document", E_FAIL);
  TYPVectorPVekLink* links = document->getGRMDocumentLinksWhereUsedAsPrimary(_CteREF_CATDESIGNTABLE);
  if (!links || links->size() == 0) {
    delete links;
    return op.end(S_OK);
  }
  journal()->writeMsg("%s Nb linked DesignTables found in DataModel = %d", op.context().CastToCharPtr(),
                      links->size());
  const bool dlNames = _p_environment->getCATIAIsUsingDLName() != 0;
  const CATUnicodeString staging = _p_session->getStagingPath();
  CATListValCATISpecObject_var tables;
  HRESULT rc = _p_tools->getDesignTableList(catiaDocument, _p_switch_manager,
                                            _p_session->isDesignTablesManagedOnCurrentProcess(), tables);
  for (int t = 1; t <= tables.Size(); ++t) {
    CATIDesignTable* table = nullptr;
    const CATISpecObject_var& spec = tables[t];
    if (!spec || FAILED(spec->QueryInterface(IID_CATIDesignTable, reinterpret_cast<void**>(&table))) ||
        !table)
      continue;
    CATUnicodeString current;
    rc = _p_tools->getDesignTableFullFilename(table, current);
    if (FAILED(rc) || current.IsNull()) {
      table->Release();
      continue;
    }
    // The table may give its file through a DLName, while the old paths are compared as physical
    // ones. When the conversion fails the name is compared as it stands.
    if (dlNames) {
      CATUnicodeString physical;
      if (FAILED(UTILDLName::getPhysicalPathFromDLName(current, physical)))
        journal()->writeMsg("ERROR : getPhysicalPathFromDLName is failed");
      else
        current = physical;
    }
    // The link of the model whose document was this file before the save; a
    // table that none matches keeps its file.
    CATUnicodeString newName;
    // The first link that gives a name ends the search.
    for (int l = 0; l < links->size() && newName.IsNull(); ++l) {
      RQ3CAAVekDocument* secondary =
          (*links)[l] ? rq3saveout::catiaDocument((*links)[l]->get_Secondary()) : nullptr;
      if (!secondary || oldFullPath(secondary) != current) continue;
      // The position l is passed on, not the link: the method called fetches the same list again
      // and picks by index. Both must therefore ask for the same relation on the same document.
      updateDesignTableParameterName(document, l, table);
      secondary->getFileName(newName);
    }
    if (newName.IsNull() || !UTILFile::isPlainFileName(newName)) {
      // A refused name is not copied: the table keeps its file.
      if (!newName.IsNull()) journal()->writeMsg(" DesignTable keeps %s", current.CastToCharPtr());
      table->Release();
      continue;
    }
    const CATUnicodeString newFile = staging + newName;
    journal()->writeMsg(" DesignTable Old_FileName : %s", current.CastToCharPtr());
    journal()->writeMsg(" DesignTable New_FileName : %s", newFile.CastToCharPtr());
    CATICkeSheet* sheet = nullptr;
    rc = table->GetSheet(sheet);
    if (SUCCEEDED(rc) && sheet) {
      // The path has to be set before Reload, which then reads the table from the new file.
      sheet->SetFilePath(newFile);
      sheet->Reload(0, 0);
      sheet->Release();
    }
    table->Release();
  }
  delete links;
  return op.end(rc);
}

// Restores the parameters named in a link's map when a part number changed in the save. Only a
// product is handled; linkIndex counts from 0 in the list of design-table links of the document.
HRESULT RQ3CAACmdSaveUtility::updateDesignTableParameterName(RQ3CAAVekDocument* document, int linkIndex,
                                                             CATIDesignTable* designTable) {
  EMHOperation op(_CteCLASS_NAME, "updateDesignTableParameterName", EMHOperation::kReturnRecord);
  if (!document || !designTable) return op.fail(kNullArgument, "ip_document", E_FAIL);
  if (document->getType() != DOCUMENT_TYPE_CATPRODUCT) {
    journal()->writeMsg(" current element is NOT a product : exit function");
    return op.end(S_OK);
  }
  TYPVectorPVekLink* links = document->getGRMDocumentLinksWhereUsedAsPrimary(_CteREF_CATDESIGNTABLE);
  // The index is tested before the element is read, and an index that no longer fits the list is
  // journaled and treated as nothing to do.
  if (!links || linkIndex < 0 || linkIndex >= links->size() || !(*links)[linkIndex]) {
    journal()->writeMsg("i_indice_dt is out of range");
    delete links;
    return op.end(S_OK);
  }
  // The names are held by value, so the links can be deleted here.
  const CATListValCATUnicodeString names = mapNames((*links)[linkIndex]->getStringProperty(_CteDT_MAP));
  delete links;
  bool changed = false;
  // One changed component is enough, so the search stops there. A name that leads to no document
  // or no default item does not count as a change.
  for (int i = 1; i <= names.Size() && !changed; ++i) {
    RQ3CAAVekDocument* driven = catiaDocument(_p_session->getDocumentByOldName(names[i]));
    RQ3CAAVekItem* item = nullptr;
    if (driven) driven->getDefaultItem(item);
    if (!item) continue;
    CATUnicodeString partNumber;
    item->getItemPartNumber(partNumber);
    // With "P1" stored as the old number and "P2" as the present one this is true; equal numbers
    // leave the table alone.
    changed = item->getStringProperty("Old_Part_Number") != partNumber;
  }
  if (!changed) return op.end(S_OK);
  // A failure here returns before any name is restored.
  const HRESULT rc = designTable->ManageCycles(FALSE);
  if (FAILED(rc)) return op.fail(kCallFailed, "ManageCycles", rc);
  // Every name of the map is restored, not only the one whose change was found.
  for (int i = 1; i <= names.Size(); ++i)
    if (_p_switch_manager) _p_switch_manager->restore(names[i]);
  return op.end(rc);
}
