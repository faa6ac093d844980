// The fill of a CATIA-side document from the host document and the side-file
// cache, its host UUID, and the saves of a modified document.
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATSession.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekDocumentNames.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "UTILFile.h"
#include "VekConstants.h"

using namespace rq3vek::document;

namespace {

// The names of the pairs that the fill recognises in its identity and mapping lists. The
// comparisons are exact, so the spelling must match what the callers put in those lists.
const CATUnicodeString kDatasetUid("QOF_DatasetUid");
const CATUnicodeString kDatasetLastVersion("QOF_DatasetLastVersion");
const CATUnicodeString kNamedRefUID("NamedRefUID");
const CATUnicodeString kPartNumber("PartNumber");
const CATUnicodeString kFileNameAttribute("filename");
const CATUnicodeString kDescriptionInst("DescriptionInst");
// Stands for an unknown host UUID: getDocUUID stores it when neither the host document nor the
// side file supplies one.
const CATUnicodeString kNoUuid("0_0_0_0");
// Tags of the side file. A tag occupies a line of its own and its value is the line after it, as
// getDocUUID reads it.
const CATUnicodeString kCatiaUuidTag("<CatiaUUID>");
const CATUnicodeString kDatFileVersionTag("<DatFileVersion>");
const CATUnicodeString kDbLastModDateTag("<DbLastModDate>");
// Used as document UID for broken icons. The next fill of the same object relies on the
// broken-icon flag, not on this text, to clear it.
const CATUnicodeString kBrokenUid("ERROR");

// The question of the local save and its messages.
const int kLocalSaveList = 11203;
const int kLocalSaveRefused = 11187;
const int kLocalSaveQuestion = 11124;
const int kMissingDirectory = 11161;
// Both answers count as agreement: one from the user, the other from a question handled silently.
// Any other answer is a refusal.
const int kYes = 3;
const int kSilentYes = -2;

// The 1-based position of the first pair named name, 0 when none.
int pairNamed(const CATListValCATUnicodeString& pairs, const CATUnicodeString& name) {
  // The step by two tests names only. In "PartNumber", "filename", "filename", "a" the search for
  // "filename" passes over position 2, which is a value, and returns 3. The value is then at 4, a
  // position the caller must check against the size.
  for (int i = 1; i <= pairs.Size(); i += 2)
    if (pairs[i] == name) return i;
  return 0;
}

// Paths compared as the file system does: either separator, letter case ignored.
bool sameFile(CATUnicodeString a, CATUnicodeString b) {
  // Both paths were passed by value, so turning the separators into backslashes leaves the
  // caller's strings as they were.
  a.ReplaceAll("/", "\\");
  b.ReplaceAll("/", "\\");
  return a.Compare(b) > 0;
}

}  // namespace

// Fills the document from its path, host document, identity pairs and mapping pairs. fullPath and
// newDirectory are also outputs: a local save can move the file, and they then give its new place.
// An early stop leaves the values set so far in place.
HRESULT RQ3CAAVekDocument::setFrameWorkParameters(int level, CATUnicodeString& fullPath,
                                                  CATDocument* document,
                                                  const CATListValCATUnicodeString& identity,
                                                  const CATListValCATUnicodeString& mapping,
                                                  unsigned char brokenIcon, CATUnicodeString& newDirectory) {
  EMHOperation trace(_CteCLASS_NAME, "setFrameWorkParameters");
  // Records which call failed and ends the trace with its code, so each early exit is one line.
  auto stop = [&trace](HRESULT rc, const char* failed) {
    trace.fail(rq3vek::kFailedCall, failed);
    return trace.end(rc);
  };
  RQ3CAAToolsCommon tools;

  // A former broken icon filled for real loses its "ERROR" identity.
  unsigned char wasBroken = 0;
  // The old flag has to be read here, because the new one is stored near the end of the fill.
  isABrokenIcon(wasBroken);
  if (wasBroken && !brokenIcon) setDocumentUID(CATUnicodeString());

  _p_catia_document = document;
  // The UID is the path as received, before a local save can change fullPath.
  set_UID(fullPath);

  CATUnicodeString directory, fileName;
  UTILFile::splitPathAndFileName(fullPath, directory, fileName);
  setPathName(directory);
  HRESULT rc = setFileName(fileName);
  if (FAILED(rc)) return stop(rc, "setFileName");
  // The full path must be stored before getDocUUID is called: without a host document, that method
  // reads it back to find the side file.
  rc = setFullPathName(fullPath);
  if (FAILED(rc)) return stop(rc, "setFullPathName");
  setFileExtension(UTILFile::getExtension(fileName));

  // A missing UUID is only traced. The document is still usable with the default UUID, so the fill
  // goes on.
  if (FAILED(getDocUUID(document))) trace.fail(rq3vek::kFailedCall, "getDocUUID");

  // A type given beforehand (a design table's) is kept.
  if (getType() == DOCUMENT_TYPE_NONE)
    setType(static_cast<EnumDocumentType>(tools.returnDocumentType(fullPath)));
  // Read once and kept: the broken-icon branch below resets the stored type, but the later
  // design-table test still uses this value.
  const EnumDocumentType type = getType();

  RQ3CAAVekSession* session = nullptr;
  RQ3CAAVekSession::getCATIASessionInstance(session);
  // The cache manager comes from the session, and the dates and the open state come from the
  // cache, so the fill cannot go on without either.
  if (!session) return stop(E_FAIL, "getCATIASessionInstance");
  RQ3CAACache* cache = nullptr;
  session->get_CacheManager(cache);
  if (!cache) return stop(E_FAIL, "get_CacheManager");

  // The dates: from the side file when the cache holds one, else the file's own.
  unsigned char hasCache = 0;
  rc = cache->fileHasCache(fullPath, &hasCache);
  if (FAILED(rc)) return stop(rc, "fileHasCache");
  CATUnicodeString date;
  if (hasCache) {
    CATUnicodeString version;
    cache->getDataAtLine(fullPath, kDatFileVersionTag, version);
    setDatFileVersion(version);
    // In this process the date is read only for a side file of version "0". For other versions it
    // stays empty and is stored that way.
    if (PROCManager::getInstance()->isProcessStateDetailsFactory()) {
      if (version == "0") cache->getDataAtLine(fullPath, kDbLastModDateTag, date);
    } else {
      rc = cache->getCacheLastModifiedDate(fullPath, date);
      if (FAILED(rc)) return stop(rc, "getCacheLastModifiedDate");
    }
    CATUnicodeString structureDate;
    rc = cache->getBVRDate(fullPath, structureDate);
    if (FAILED(rc)) return stop(rc, "getBVRDate");
    setBVRDate(structureDate);
  } else {
    // Without a side file there is neither a file version nor a structure date to set, only the
    // local file's own date.
    rc = cache->getLocalLastModifiedDate(fullPath, date);
    if (FAILED(rc)) return stop(rc, "getLocalLastModifiedDate");
  }
  setLastModifiedDate(date);

  // A modified part or drawing goes to the staging directory first.
  if (PROCManager::getInstance()->manageSaveDocLocaly() && document &&
      (type == DOCUMENT_TYPE_CATPART || type == DOCUMENT_TYPE_CATDRAWING)) {
    unsigned char toBeSaved = 0;
    tools.isDocumentToBeSaved(document, toBeSaved);
    if (toBeSaved) {
      // This may replace fullPath with the path in the staging directory, so the cache question
      // about the open state comes after it and uses the new path.
      rc = saveLocally(document, fullPath, newDirectory);
      // A refusal or a failed in-place save ends the fill here, before identity and mapping are
      // stored.
      if (FAILED(rc)) return trace.end(rc);
    }
  }

  unsigned char open = 0;
  rc = cache->isOpen(fullPath, open);
  if (FAILED(rc)) return stop(rc, "RQ3CAACache::isOpen");
  setAsCacheDocument(open);
  setDocumentStructureLevel(level);

  // Pairs again, with a trailing name without value ignored. Names other than these three are
  // skipped here; the part number is picked from the same list further down.
  for (int i = 1; i + 1 <= identity.Size(); i += 2) {
    const CATUnicodeString& name = identity[i];
    if (name == kDatasetLastVersion)
      setDocumentVersion(identity[i + 1]);
    else if (name == kDatasetUid)
      setDocumentUID(identity[i + 1]);
    else if (name == kNamedRefUID)
      setNamedRefUID(identity[i + 1]);
  }

  // A working copy, since the caller's list is constant and two pairs may have to be corrected or
  // added.
  CATListValCATUnicodeString pairs = mapping;
  CATUnicodeString stripName;
  UTILFile::getFileNameWithoutExtension(fileName, stripName);
  // The filename pair always carries the name without its extension: "bracket.CATPart" gives
  // "bracket", whatever value the mapping brought.
  const int fileNameAt = pairNamed(pairs, kFileNameAttribute);
  if (fileNameAt > 0 && fileNameAt + 1 <= pairs.Size()) {
    pairs.Replace(fileNameAt + 1, stripName);
  } else {
    pairs.Append(kFileNameAttribute);
    pairs.Append(stripName);
  }
  // A part number in the mapping wins. Otherwise the identity supplies it, and failing that the
  // file name without its extension is used.
  if (!pairNamed(pairs, kPartNumber)) {
    const int at = pairNamed(identity, kPartNumber);
    pairs.Append(kPartNumber);
    pairs.Append(at > 0 && at + 1 <= identity.Size() ? identity[at + 1] : stripName);
  }
  for (int i = 1; i + 1 <= pairs.Size(); i += 2) {
    addCATIAMappingAttribute(pairs[i], pairs[i + 1]);
    // The CATIA list receives every pair. The general list leaves out the instance description, so
    // the two lists can differ by that entry.
    if (pairs[i] != kDescriptionInst) addMappingAttribute(pairs[i], pairs[i + 1]);
  }
  if (PROCManager::getInstance()->manageOEMProperties()) {
    // A failure costs the OEM pairs only, not the fill.
    CATListValCATUnicodeString oem;
    if (FAILED(tools.createOEMAttributes(pairs, fullPath, fileName, oem)))
      rq3vek::journal()->writeMsg("Error in createOEMAttributes");
    // The replace flag is 1, unlike for the two lists above, so that a repeated fill renews the
    // OEM values.
    for (int i = 1; i + 1 <= oem.Size(); i += 2) addOEMMappingAttribute(oem[i], oem[i + 1], 1);
  }

  setAsBrokenIcon(brokenIcon);
  // Done after the identity pairs, so that "ERROR" overrides a dataset UID that they may have
  // supplied.
  if (brokenIcon) {
    setType(DOCUMENT_TYPE_NONE);
    setDocumentUID(kBrokenUid);
  }

  rc = S_OK;
  if (type == DOCUMENT_TYPE_DESIGNTABLE) {
    EnumModifiedFlag status = MODIFIED_FLAG_NEW;
    // A failed status query does not stop the fill: the flag and the action status are still set
    // and the code is returned at the end.
    rc = cache->getModifiedStatus(fullPath, status);
    addIntegerProperty(kModifiedFlag, status);
    // An unmodified design table gets status 0, unless the process treats such tables as new. Any
    // other case gets 1, which also enables the session's save manager.
    if (status == MODIFIED_FLAG_NOT_MODIFIED && !PROCManager::getInstance()->manageDesignTableMAJAsNew())
      setActionStatus(0);
    else
      setActionStatus(1);
  }

  if (RQ3CAAToolsDummyPart::getInstance()->isADummyPart(fullPath)) setAsDummyPart();
  return trace.end(rc);
}

// Brings a modified document under the staging directory. One already lying there, or in the
// managed catalog, is saved in place; another is saved as a copy in staging after the user's
// consent.
HRESULT RQ3CAAVekDocument::saveLocally(CATDocument* document, CATUnicodeString& fullPath,
                                       CATUnicodeString& newDirectory) {
  PROCManager* process = PROCManager::getInstance();
  ENVManager* configuration = ENVManager::getInstance();
  const CATUnicodeString staging = configuration->getFilesDirectory();
  const CATUnicodeString catalog = configuration->getCatalogPath();
  const CATUnicodeString storage = document->StorageName();

  unsigned char inside = 0;
  UTILFile::isInDir(storage, staging, inside);
  if (!inside && process->isCatalogStagingManaged()) {
    // The catalog is only consulted when the process manages it. If its directory is missing, an
    // error is shown and the document is treated as lying outside.
    if (UTILFile::isAnExistingDirectory(catalog))
      UTILFile::isInDir(storage, catalog, inside);
    else
      RQ3CAAIHMMessageDialog::showError(1, kMissingDirectory, "Klix_catalog_dir");
  }
  RQ3CAAVekSession* session = nullptr;
  RQ3CAAVekSession::getCATIASessionInstance(session);
  if (inside) return saveModifiedDocument(document, session);

  // The user is asked once per session.
  if (!session->getBooleanProperty(kSaveLocalAsked) && !process->isSilentImportProcess()) {
    // The message list outlives this call, so it is emptied before the question is built;
    // otherwise lines from an earlier question would show again.
    RQ3CAAIHMMessageDialog::removeDynamicMessage(kLocalSaveList);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kLocalSaveList, kLocalSaveRefused);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kLocalSaveList, kLocalSaveQuestion);
    const bool silent = process->isCommandCreateSpreadsheet() || process->isCommandImport();
    const int answer = RQ3CAAIHMMessageDialog::showDynamicQuestionMessage(kLocalSaveList, silent);
    if (answer != kYes && answer != kSilentYes) {
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kLocalSaveList, kLocalSaveRefused);
      // A refusal stops the whole process, not just this document. The asked mark is not set, so a
      // later run in the same session asks again.
      process->set_stop_process(true);
      return E_FAIL;
    }
    session->addBooleanProperty(kSaveLocalAsked, 1);
  }

  // Must start at 0, because saveAsModifiedDocumentInDir only ever sets it to 1.
  unsigned char changed = 0;
  saveAsModifiedDocumentInDir(document, staging, changed);
  if (changed) {
    // The old path is copied before fullPath is overwritten, since the cache needs both to move
    // its entry to the new name. The fill queries the cache by the new path right afterwards.
    const CATUnicodeString oldPath = fullPath;
    fullPath = document->StorageName();
    RQ3CAACache* cache = nullptr;
    session->get_CacheManager(cache);
    if (cache) cache->setNewFullFileName(oldPath, fullPath);
    CATUnicodeString fileName;
    UTILFile::splitPathAndFileName(fullPath, newDirectory, fileName);
  }
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getDocUUID(CATDocument* document) {
  EMHOperation trace(_CteCLASS_NAME, "getDocUUID");
  // The default stands unless a source overwrites it, so each path below ends with some UUID
  // stored.
  CATUnicodeString uuid = kNoUuid;
  HRESULT rc = S_OK;
  RQ3CAAToolsCommon tools;
  if (document) {
    // A loaded host document is asked directly; the side file is only read when there is none.
    tools.getDocUUID(document, uuid);
  } else {
    CATUnicodeString path;
    getFullPathName(path);
    if (path.IsNull()) {
      trace.fail(rq3vek::kFailedCall, "getFullPathName");
    } else {
      CATListValCATUnicodeString lines;
      rc = tools.readDatTools(path, CATUnicodeString(), lines);
      if (FAILED(rc)) {
        rq3vek::journal()->writeMsg("readDatTools returns failed for : %s", path.CastToCharPtr());
      } else {
        const int at = lines.Locate(kCatiaUuidTag);
        if (at > 0 && at < lines.Size()) uuid = lines[at + 1];
      }
    }
  }
  // Stored even when the side file could not be read; the failure is reported only through the
  // returned code.
  setDocumentUUID(uuid);
  return trace.end(rc);
}

HRESULT RQ3CAAVekDocument::saveAsModifiedDocumentInDir(CATDocument* document,
                                                       const CATUnicodeString& directory,
                                                       unsigned char& changed) {
  EMHOperation trace(_CteCLASS_NAME, "saveAsModifiedDocumentInDir");
  // Ends with S_OK and changed untouched, so the caller keeps the original path.
  if (!PROCManager::getInstance()->manageDocumentSave()) {
    rq3vek::journal()->writeMsg("No need to save modified document because current command is Save Selected");
    return trace.end(S_OK);
  }
  if (!document) return trace.fail(rq3vek::kNullArgument, "ip_catdocument", E_FAIL);
  const CATUnicodeString before = document->StorageName();
  CATUnicodeString oldDirectory, fileName;
  if (FAILED(UTILFile::splitPathAndFileName(before, oldDirectory, fileName)))
    return trace.fail(rq3vek::kFailedCall, "UTILFile::splitPathAndFileName", E_FAIL);
  // The parts are joined without a separator, so directory has to end with one: "C:\stage\" and
  // "a.CATPart" give "C:\stage\a.CATPart".
  const CATUnicodeString target = directory + fileName;

  // The target may already be the file of another document of the operation
  // (one of the same name saved there before, a PDM document lying there):
  // that one is never replaced. An older copy of this document is.
  bool taken = false;
  RQ3CAAVekSession* session = nullptr;
  RQ3CAAVekSession::getCATIASessionInstance(session);
  if (TYPMapCATUnicodeStringPVoid* documents = session ? session->getDocuments() : nullptr) {
    for (TYPMapCATUnicodeStringPVoidIterator it = documents->beginIterator(); !it.end() && !taken;
         it.next()) {
      auto* other = static_cast<VekDocument*>(it.getObject());
      // Documents of the session are compared by their stored full path. This object itself is no
      // conflict.
      if (!other || other == this || !sameFile(other->getStringProperty(kFullPathName), target)) continue;
      auto* catiaSide = rq3vek::exactly<RQ3CAAVekDocument>(other, _CteRQ3CAAVekDOCUMENT_CLASSNAME);
      // Another CATIA-side object for the same host document is no conflict either. One with a
      // different host document is, and so is a document of any other class.
      taken = !catiaSide || catiaSide->_p_catia_document != document;
    }
  }
  // The session list covers the documents of the operation only, so the documents loaded in CATIA
  // are checked as well, by their storage name.
  if (CATSession* host = CATSession::GetPtrSession()) {
    const CATListPtrCATDocument* loaded = host->ListDocuments();
    for (int i = 1; loaded && i <= loaded->Size() && !taken; ++i) {
      CATDocument* other = (*loaded)[i];
      taken = other && other != document && sameFile(other->StorageName(), target);
    }
  }

  if (taken) {
    rq3vek::journal()->writeMsg("%s is the file of another document: not replaced", target.CastToCharPtr());
    trace.fail(rq3vek::kFailedCall, "CATDocumentServices::SaveAs");
    return trace.end(E_FAIL);
  }

  CATUnicodeString stagingDirectory = directory;
  const CATUnicodeString separator = UTILFile::getPathSeparator();
  const int length = stagingDirectory.GetLengthInChar();
  // The path name is kept without its last separator: "C:\stage\" becomes "C:\stage". The length
  // test protects the SubString call from an empty directory.
  if (length > 0 && stagingDirectory.SubString(length - 1, 1) == separator)
    stagingDirectory = stagingDirectory.SubString(0, length - 1);
  setPathName(stagingDirectory);

  rq3vek::journal()->writeMsg("Saving As modified document: %s", target.CastToCharPtr());
  if (FAILED(CATDocumentServices::SaveAs(*document, target, "", FALSE)))
    return trace.fail(rq3vek::kFailedCall, "CATDocumentServices::SaveAs", E_FAIL);
  // CATIA's own storage name decides whether the document moved, not the target that was asked
  // for. Saving over the same path leaves changed at 0.
  const CATUnicodeString after = document->StorageName();
  if (after != before) {
    changed = 1;
    HRESULT rc = setFullPathName(after);
    if (FAILED(rc)) return trace.fail(rq3vek::kFailedCall, "setFullPathName", rc);
  }
  return trace.end(S_OK);
}

// Saves the document where it lies, so neither its path nor the cache entry has to change. When
// the process does not manage saves, it does nothing and returns S_OK.
HRESULT RQ3CAAVekDocument::saveModifiedDocument(CATDocument* document, RQ3CAAVekSession* /*session*/) {
  EMHOperation trace(_CteCLASS_NAME, "saveModifiedDocument");
  if (!PROCManager::getInstance()->manageDocumentSave()) return trace.end(S_OK);
  if (!document) return trace.fail(rq3vek::kNullArgument, "ip_catdocument", E_FAIL);
  rq3vek::journal()->writeMsg("Saving modified document");
  // The result of the save is passed on, and the fill stops when it is a failure.
  return trace.end(CATDocumentServices::Save(*document));
}
