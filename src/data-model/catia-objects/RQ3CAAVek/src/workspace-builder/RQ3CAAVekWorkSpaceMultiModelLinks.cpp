// The multi-model links of a part (the work space's own or a part occurrence
// of its assembly): the parts whose geometry it uses, directly or through a
// publication ("COR_CATIAV5_MML"), read from the part's file, from the part as
// loaded and from its side file; and the links through an assembly context
// that only the side file records ("COR_CATIAV5_MMLASSY"), made once the
// structure holds the parts they point to.
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDocument.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsLinks.h"
#include "RQ3CAAToolsVector.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekForm.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekLinkSearch.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "VekConstants.h"

namespace {

// Collects the multi-model links of one component and turns them into relations or records.
// searchForMML carries a MultiModelSearch through reading the part, merging the cached links,
// checking the files and linking. Targets the session does not know yet go into
// _p_mml_not_treated, which createMissingMML empties into relations later. getMMLFromCache reads
// the cache alone and only records links that stay outside. For assembly-context links,
// checkForMMLAssy gathers pointed paths in _p_mml_assy, and updateMMLAssyLinks must run after the
// structure is complete to resolve them.
const CATUnicodeString kShortFileName("ShortFileName");
const CATUnicodeString kFullPathName("fullPathName");
const CATUnicodeString kMMLScan("MML");
const CATUnicodeString kFilePath("filePath");
const CATUnicodeString kInnerMap("p_tmp_map");
// These tags go with each insert and find on the untyped maps. The static_cast after a find relies
// on the entry having been inserted with the same tag and type.
const CATUnicodeString kMapTag("TYPMapCATUnicodeStringPVoid");
const CATUnicodeString kListTag("CATValListCATUnicodeString");
const CATUnicodeString kVectorTag("TYPVectorCATUnicodeString");

const int kFolderMissing = 11161;
// The status for which checkForMMLAssy makes no relation at once and leaves the link to
// updateMMLAssyLinks.
const int kModified = 1;

bool isOccurrence(VekComponent* component) {
  return component && component->instanceOf(_CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME);
}

// "\" written "/", in lower case.
CATUnicodeString slashedLower(const CATUnicodeString& text) {
  // Works on a copy, so the caller's path keeps its spelling: "Sub\A.CATPart" is compared as
  // "sub/a.catpart".
  CATUnicodeString out = text;
  out.ReplaceAll("\\", "/");
  out.ToLower();
  return out;
}

}  // namespace

namespace rq3vek {

// What a multi-model search reads of the component it runs on.
struct LinkedComponent {
  RQ3CAAVekAbsoluteOccurrence* occurrence = nullptr;  // null: the work space itself
  CATUnicodeString fileName, fullPath;
  RQ3CAAVekDocument* document = nullptr;
};

// The links read from the part: parallel names, publications (empty: none)
// and the flag of a link the host's reading has matched.
struct MultiModelLinks {
  CATListValCATUnicodeString names, publications;
  // Indexed from 0 while the two lists are indexed from 1, so the flag of link i is matched[i -
  // 1].
  RQ3CAAToolsVector<unsigned char> matched;
  void clear() {
    names.RemoveAll();
    publications.RemoveAll();
    matched.reset(100);
  }
  // The three containers must grow together; an entry added to just one of them would shift the
  // flags against the names.
  void add(const CATUnicodeString& name, const CATUnicodeString& publication, unsigned char flag) {
    names.Append(name);
    publications.Append(publication);
    matched.add(flag);
  }
  int size() const { return names.Size(); }
};

// One full multi-model search: the component, what the cache says of its
// file, and the links read so far.
struct MultiModelSearch {
  LinkedComponent component;
  // Read from the cache once, before the reading passes, so both passes decide on the same state.
  unsigned char isNew = 0, isModified = 0, isOpen = 0;
  CATUnicodeString attributeName, importDirectory, filesDirectory;
  CATUnicodeString realPath;  // the part's file, a logical folder resolved
  CATListValCATUnicodeString cached;
  bool importing = false;
  MultiModelLinks links;
};

}  // namespace rq3vek

// Returns 1 when the component was read, 0 when it has nothing to search (neither this work space
// nor an occurrence, or a skipped dummy part), and a negative status on failure. Callers stop on
// anything not above 0. skipDummy also turns off the two messages naming the kind of component.
long RQ3CAAVekWorkSpace::readLinkedComponent(const EMHOperation& trace, VekComponent* component,
                                             bool skipDummy, rq3vek::LinkedComponent& read) {
  const bool verbose = !skipDummy;
  if (component == this) {
    if (verbose) rq3vek::journal()->writeMsg("Current ip_component is a workspace");
    if (getFileName(read.fileName) < 0) {
      trace.fail(rq3vek::kFailedCall, "getFileName");
      return E_FAIL;
    }
    getFullPathName(read.fullPath);
    long rc = getWorkSpaceDefaultDocument(read.document);
    if (rc < 0 || !read.document) {
      trace.fail(rq3vek::kFailedCall, "getWorkSpaceDefaultDocument");
      // A successful status with a null document is turned into E_FAIL, so that a result of 1
      // guarantees a document.
      return rc < 0 ? rc : static_cast<long>(E_FAIL);
    }
    return 1;
  }
  if (!isOccurrence(component)) return 0;
  // The cast is valid only because isOccurrence has just checked the class.
  read.occurrence = static_cast<RQ3CAAVekAbsoluteOccurrence*>(component);
  if (skipDummy && read.occurrence->isADummyPartInstance()) {
    rq3vek::journal()->writeMsg("not link search for a dummy part");
    return 0;
  }
  if (verbose) rq3vek::journal()->writeMsg("Current ip_component is an absolute occurrence");
  HRESULT rc = read.occurrence->getAbsoluteFileName(read.fileName);
  if (SUCCEEDED(rc)) rc = read.occurrence->getAbsoluteFullFileName(read.fullPath);
  if (FAILED(rc)) {
    trace.fail(rq3vek::kFailedCall, "getAbsoluteFileName");
    return rc;
  }
  rc = read.occurrence->getAbsoluteDocument(read.document);
  if (FAILED(rc) || !read.document) {
    rq3vek::journal()->writeMsg("getAbsoluteDocument is failed.");
    return FAILED(rc) ? static_cast<long>(rc) : static_cast<long>(E_FAIL);
  }
  return 1;
}

// Runs the full search for one component: settings and component first, then up to two reading
// passes, then the links. The steps share their results through m, and a step that ends the trace
// also ends the search.
long RQ3CAAVekWorkSpace::searchForMML(VekComponent* component) {
  EMHOperation trace(_CteCLASS_NAME, "searchForMML");
  PROCManager* process = PROCManager::getInstance();
  if (!_p_env_manager || !_p_env_manager->searchRefRefLinks() || !process->manageMML()) {
    rq3vek::journal()->writeMsg("Does not manage MML links");
    return trace.end(0L);
  }
  if (!_p_session || !_p_cache_manager || !_p_tools) return trace.end(0L);
  rq3vek::MultiModelSearch m;
  // The attribute name is the prefix, an underscore and filePath: a prefix "ABC" gives
  // "ABC_filePath". matchesImportedLink reads this attribute from the file.
  m.attributeName = _p_env_manager->getOemPrefix() + "_" + kFilePath;
  m.importDirectory = _p_env_manager->getImportPath();
  // Here the question is taken as already asked. The answer is 0 for the save-selected command and
  // 1 otherwise, and readPartLinks reads it back from the session.
  if (process->manageLinkedDocumentQuestionAsYes()) {
    _p_session->setSaveLinkQuestion(1);
    _p_session->setSaveLinkAnswer(process->isCommandSaveSelected() ? 0 : 1);
  }
  const long read = readLinkedComponent(trace, component, true, m.component);
  if (read <= 0) return trace.end(read);

  const CATUnicodeString& fullPath = m.component.fullPath;
  _p_cache_manager->isNew(fullPath, m.isNew);
  _p_cache_manager->isModified(fullPath, m.isModified);
  _p_cache_manager->isOpen(fullPath, m.isOpen);
  m.filesDirectory = _p_env_manager->getFilesDirectory();
  _p_cache_manager->getLinkedMMLDoc(fullPath, _p_session->getStagingPath(), m.cached);
  m.importing = process->isCommandImport() || process->isCommandCreateSpreadsheet();

  // Read again, once, when linked parts modified in the host were saved first.
  for (int pass = 0; pass < 2; ++pass) {
    // The second pass starts from empty lists; without this the names of the first pass would
    // remain beside flags added anew.
    m.links.clear();
    readPartLinks(trace, m);
    mergeCachedLinks(trace, m);
    rq3vek::journal()->writeMsg("Nb links = %d", m.links.size());
    if (m.links.size() == 0) {
      rq3vek::journal()->writeMsg("No MML found");
      return trace.end(0L);
    }
    const long saved = checkLinkedFiles(trace, m);
    // checkLinkedFiles can also close the trace on failure. That must be tested before its result
    // is read as "a part was saved".
    if (trace.ended()) return saved;
    if (!saved) break;
  }

  // ---- Save-selected and background save: every link stays outside the save.
  if (process->manageLinksAsNotToDelete()) {
    for (int i = 1; i <= m.links.size(); ++i)
      rq3vek::recordOutsideLink(m.component.document, m.links.names[i], rq3vek::kMultiModelLinkWord);
    return trace.end(0L);
  }
  return trace.end(linkMultiModelDocuments(trace, m));
}

// Fills m.links from the part's file, aligns the names with loaded documents, and settles whether
// linked documents are to be taken. The part as loaded is consulted only if the answer is yes and
// the file reading was incomplete.
void RQ3CAAVekWorkSpace::readPartLinks(EMHOperation& trace, rq3vek::MultiModelSearch& m) {
  PROCManager* process = PROCManager::getInstance();
  rq3vek::MultiModelLinks& links = m.links;
  m.realPath = m.component.fullPath;
  // With logical folders in use the file search needs the physical path. If it cannot be found,
  // the path as given is used.
  if (_p_env_manager->getCATIAIsUsingDLName()) {
    CATUnicodeString physical;
    if (FAILED(UTILDLName::getPhysicalPathFromDLName(m.component.fullPath, physical)))
      rq3vek::journal()->writeMsg("ERROR : getPhysicalPathFromDLName is failed.");
    else
      m.realPath = physical;
  }
  rq3vek::journal()->writeMsg(" -------- real path %s ", m.realPath.CastToCharPtr());
  double count = 0;
  CATListValCATUnicodeString types, reserved1, reserved2;
  RQ3CAAToolsVector<unsigned char> tagFound;
  unsigned char incomplete = 0;
  RQ3CAAToolsLinks::searchLinks(m.realPath, kMMLScan, m.filesDirectory, count, links.names, types,
                                links.publications, reserved1, reserved2, tagFound, incomplete);
  bool linkedNew = false;
  for (int i = 1; i <= links.size(); ++i) {
    // Added before the remote test can skip the rest of the turn, so that every name read has its
    // flag.
    links.matched.add(0);
    CATUnicodeString& name = links.names[i];
    CATDocument* loaded = nullptr;
    RQ3CAAToolsDocument::getDocumentInSession(name, loaded);
    // The same file can be spelled in two ways. Taking the loaded document's spelling matters
    // because later steps compare names as plain text, in mergeLoadedLinks and in the Locate of
    // mergeCachedLinks.
    if (loaded && loaded->StorageName() != name && rq3vek::sameFile(loaded->StorageName(), name)) {
      rq3vek::journal()->writeMsg("%s is not equal to %s. We change it", name.CastToCharPtr(),
                                  loaded->StorageName().CastToCharPtr());
      name = loaded->StorageName();
    }
    if (rq3vek::isRemoteLink(name)) continue;
    _p_cache_manager->addDocument(name, loaded);
    unsigned char linkedIsNew = 0;
    _p_cache_manager->isNew(name, linkedIsNew);
    linkedNew = linkedNew || linkedIsNew;
  }
  unsigned char answer = 0;
  // On a save, a part that is not new raises the question only if it is modified and links to a
  // new document. For example, isNew 0 and isModified 0 asks nothing, whatever the linked
  // documents are; isNew 1 asks.
  if (links.size() > 0 && !process->isCommandUpdateStatus() &&
      !(process->isCommandSave() && !m.isNew && !(linkedNew && m.isModified))) {
    if (manageLinkedDocumentQuestion(answer, 0) < 0)
      trace.fail(rq3vek::kFailedCall, "RQ3CAAVekWorkSpace::manageLinkedDocumentQuestion");
  }
  // The session's answer replaces the local one, so an answer given earlier counts even when no
  // question was asked this time.
  _p_session->getSaveLinkAnswer(&answer);
  rq3vek::journal()->writeMsg("is_answered = %d", static_cast<int>(answer));
  if (answer && incomplete) mergeLoadedLinks(m);
}

// Completes the links read from file with those of the loaded part. With (A, "") from the file, a
// loaded (A, "P1") fills in that entry and flags it; a further (A, "P2") finds no entry to fill
// and is added as a second link to A.
void RQ3CAAVekWorkSpace::mergeLoadedLinks(rq3vek::MultiModelSearch& m) {
  rq3vek::MultiModelLinks& links = m.links;
  CATListValCATUnicodeString contexts, publications;
  if (FAILED(_p_tools->getMMLLinksForPart(m.realPath, contexts, publications))) return;
  for (int j = 1; j <= contexts.Size(); ++j) {
    // The publication list may be shorter than the list of contexts; a context beyond its end
    // counts as a link without publication.
    const CATUnicodeString publication = j <= publications.Size() ? publications[j] : CATUnicodeString();
    bool merged = false;
    for (int i = 1; i <= links.size() && !merged; ++i) {
      if (links.names[i] != contexts[j]) continue;
      // The flag stops an entry from being filled twice. Once (A, "") is matched by a link that
      // really has no publication, a later (A, "P1") is added beside it instead of overwriting it.
      if (links.publications[i].IsNull() && !links.matched[i - 1]) {
        links.publications[i] = publication;
        links.matched[i - 1] = 1;
        merged = true;
      } else if (links.publications[i] == publication) {
        links.matched[i - 1] = 1;
        merged = true;
      }
    }
    if (!merged) links.add(contexts[j], publication, 0);
  }
}

// Adds a cached link only if the part did not give it and it is remote or its file is missing. A
// cached link to an existing file that the part no longer reports is left out.
void RQ3CAAVekWorkSpace::mergeCachedLinks(EMHOperation& trace, rq3vek::MultiModelSearch& m) {
  const bool importCommand = PROCManager::getInstance()->isCommandImport();
  rq3vek::journal()->writeMsg("number of links found from cache = %d", m.cached.Size());
  for (int k = 1; k <= m.cached.Size(); ++k) {
    const CATUnicodeString& link = m.cached[k];
    rq3vek::journal()->writeMsg("Document %s is read from ip_cache", link.CastToCharPtr());
    if (m.links.names.Locate(link)) {
      rq3vek::journal()->writeMsg("Document %s also read from CATIA", link.CastToCharPtr());
      continue;
    }
    const bool remote = rq3vek::isRemoteLink(link);
    // On import the part may still name the file by its place in the import folder. A match
    // renames that entry to the cached path, so nothing has to be added.
    if (importCommand && !remote && matchesImportedLink(trace, m, link)) continue;
    if (remote || isFileOfLinkedDocMissing(link)) {
      rq3vek::journal()->writeMsg("adding document %s in list", link.CastToCharPtr());
      m.links.add(link, CATUnicodeString(), 0);
    }
  }
}

// Looks for the link's original relative path among the names read from the part. The path comes
// from the session document if it has one, else from the file's attribute; without either, the
// loop does not run and the result is false.
bool RQ3CAAVekWorkSpace::matchesImportedLink(EMHOperation& trace, rq3vek::MultiModelSearch& m,
                                             const CATUnicodeString& link) {
  CATUnicodeString attribute;
  RQ3CAAVekDocument* known = nullptr;
  if (_p_session->getSessionDocument(link, known) < 0)
    trace.fail(rq3vek::kFailedCall, "RQ3CAAVekSession::getSessionDocument");
  if (known && FAILED(known->getOEMMappingAttribute(kFilePath, attribute)))
    trace.fail(rq3vek::kFailedCall, "RQ3CAAVekDocument::getOEMMappingAttribute");
  if (attribute.IsNull() && FAILED(_p_tools->retrieveObjectAttribute(link, m.attributeName, attribute)))
    trace.fail(rq3vek::kFailedCall, "RQ3CAAToolsCommon::retrieveObjectAttribute");
  // A leading slash is dropped so that the attribute can equal a name from which the import
  // directory was removed.
  if (attribute.GetLengthInChar() > 0 && attribute.SubString(0, 1) == "/")
    attribute = attribute.SubString(1, attribute.GetLengthInChar() - 1);
  const CATUnicodeString directory = slashedLower(m.importDirectory);
  for (int i = 1; i <= m.links.size() && !attribute.IsNull(); ++i) {
    // With the import directory "D:\Imp\", the name "D:\Imp\Sub\A.CATPart" becomes "sub/a.catpart"
    // and equals the attribute "/Sub/A.CATPart" after its slash is dropped. Case and slash
    // direction do not matter.
    CATUnicodeString relative = slashedLower(m.links.names[i]);
    if (!directory.IsNull()) relative.ReplaceAll(directory, "");
    if (relative == slashedLower(attribute)) {
      // Only the name changes; the publication and flag at this position go on belonging to the
      // link.
      m.links.names[i] = link;
      return true;
    }
  }
  return false;
}

// Returns 1 when a modified linked part was handed to saveLinkedPart, which makes searchForMML
// read the links again, and 0 otherwise. A negative result comes with the trace already ended.
long RQ3CAAVekWorkSpace::checkLinkedFiles(EMHOperation& trace, rq3vek::MultiModelSearch& m) {
  long savedOne = 0;
  for (int i = 1; i <= m.links.size(); ++i) {
    CATUnicodeString& link = m.links.names[i];
    if (rq3vek::isRemoteLink(link)) continue;
    // During an import or a spreadsheet creation, a bare file name without directory is first
    // looked for in the import folder, before the existence test.
    if (m.importing && rq3vek::directoryOf(link).IsNull() &&
        searchDocumentInImportDir(link, m.realPath, m.importDirectory) < 0)
      trace.fail(rq3vek::kFailedCall, "searchDocumentInImportDir");
    rq3vek::journal()->writeMsg("verifying p_file existance for %s", link.CastToCharPtr());
    if (isFileOfLinkedDocMissing(link)) {
      rq3vek::reportMissingLinks(m.component.fileName, true);
      // The link stays in the list, so linkMultiModelDocuments can still record it as an outside
      // link.
      continue;
    }
    if (m.importing) continue;
    unsigned char modified = 0;
    _p_tools->isModifiedStatusInCATIA(link, modified);
    if (!modified) continue;
    // Set before the save is tried, so a part that could not be opened also leads to a second
    // reading.
    savedOne = 1;
    if (saveLinkedPart(trace, m, link) < 0) return trace.end(static_cast<long>(E_FAIL));
  }
  return savedOne;
}

// Saves a modified linked part. A document that cannot be opened is no failure, and a failed
// SaveAs is noted but does not stop the search. Only a missing catalog folder returns an error,
// which ends it.
long RQ3CAAVekWorkSpace::saveLinkedPart(EMHOperation& trace, const rq3vek::MultiModelSearch& m,
                                        const CATUnicodeString& link) {
  CATDocument* document = nullptr;
  if (FAILED(CATDocumentServices::OpenDocument(link, document)) || !document) return 0;
  const CATUnicodeString catalogDirectory = _p_env_manager->getCatalogPath();
  if (!UTILFile::isAnExistingDirectory(catalogDirectory)) {
    RQ3CAAIHMMessageDialog::showError(1, kFolderMissing, "Klix_catalog_dir");
    return E_FAIL;
  }
  CATUnicodeString catalogFolder;
  UTILFile::deleteSeparatorsAtEndOfPath(catalogDirectory, catalogFolder);
  const CATUnicodeString storageName = document->StorageName();
  // A part already in the catalog folder is saved in place; any other goes to the files directory
  // under its own file name. The trailing separators were removed above so that the two folders
  // can compare equal. filesDirectory is joined directly to the name and so has to end with a
  // separator.
  const CATUnicodeString target = catalogFolder == rq3vek::directoryOf(storageName)
                                      ? storageName
                                      : m.filesDirectory + rq3vek::fileNameOf(storageName);
  if (FAILED(CATDocumentServices::SaveAs(*document, target)))
    trace.fail(rq3vek::kFailedCall, "CATDocumentServices::SaveAs");
  return 0;
}

// Sorts each link into one of three outcomes: recorded as outside, related now, or deferred. The
// order of the tests matters, as a remote or missing file must be recorded before the open test
// can skip the link.
long RQ3CAAVekWorkSpace::linkMultiModelDocuments(EMHOperation& trace, const rq3vek::MultiModelSearch& m) {
  const bool structureAnalysis = PROCManager::getInstance()->manageStructureAnalysis();
  RQ3CAAVekDocument* pointing = m.component.document;
  long rc = 0;
  for (int i = 1; i <= m.links.size(); ++i) {
    const CATUnicodeString& link = m.links.names[i];
    const CATUnicodeString publication = m.links.publications[i];
    if (rq3vek::isRemoteLink(link) || isFileOfLinkedDocMissing(link)) {
      rq3vek::journal()->writeMsg("write missing linked doc %s for non existing p_file %s",
                                  rq3vek::fileNameOf(link).CastToCharPtr(), link.CastToCharPtr());
      rq3vek::recordOutsideLink(pointing, link, rq3vek::kMultiModelLinkWord);
      continue;
    }
    // For a part marked open in the cache, links to existing files get no relation unless the
    // structure is being analysed.
    if (m.isOpen && !structureAnalysis) continue;
    RQ3CAAVekDocument* pointed = rq3vek::documentOfFile(_p_session, link);
    if (pointed) {
      rq3vek::journal()->writeMsg("Pointed p_document %s is in session", link.CastToCharPtr());
      rc = linkPointedMultiModelDocument(trace, pointing, pointed, publication, rc);
    } else {
      // Not in the model yet: made once the work space is built (createMissingMML).
      rq3vek::journal()->writeMsg("Pointed p_document %s not in session", link.CastToCharPtr());
      recordMultiModelNotTreated(m.component.fileName, link, publication);
    }
  }
  return rc;
}

// Adds the item relation first, then the document or, with a publication, its form. If the item is
// absent or refused nothing more is added. linkMissingMML makes the same pair of relations for
// deferred links.
long RQ3CAAVekWorkSpace::linkPointedMultiModelDocument(EMHOperation& trace, RQ3CAAVekDocument* pointing,
                                                       RQ3CAAVekDocument* pointed,
                                                       const CATUnicodeString& publication, long rc) {
  RQ3CAAVekItem* item = nullptr;
  if (FAILED(pointed->getDefaultItem(item)) || !item) {
    trace.fail(rq3vek::kFailedCall, "getDefaultItem");
    return rc;
  }
  rc = pointing->addMMLItem(item);
  if (FAILED(rc)) {
    trace.fail(rq3vek::kFailedCall, "addMMLItem");
    return rc;
  }
  if (publication.IsNull()) {
    rq3vek::journal()->writeMsg("found a MML without publication");
    if (FAILED(rc = pointing->addMMLDocument(pointed))) trace.fail(rq3vek::kFailedCall, "addMMLDocument");
    return rc;
  }
  rq3vek::journal()->writeMsg("found a MML with publication");
  RQ3CAAVekForm* form = nullptr;
  if (FAILED(pointed->createPublicationForm(publication, form)) || !form)
    rq3vek::journal()->writeMsg("createPublicationForm Fails");
  if (FAILED(rc = pointing->addMMLForm(form))) trace.fail(rq3vek::kFailedCall, "addMMLForm");
  return rc;
}

// Stores a deferred link under pointing file name, then link path. An empty publication is
// appended too, since createMissingMML reads it as a link to the whole document: links (A, "") and
// (A, "P1") give A a list of two.
void RQ3CAAVekWorkSpace::recordMultiModelNotTreated(const CATUnicodeString& pointingName,
                                                    const CATUnicodeString& link,
                                                    const CATUnicodeString& publication) {
  auto* pointing = static_cast<TYPMapCATUnicodeStringPVoid*>(_p_mml_not_treated->find(pointingName, kMapTag));
  if (!pointing) {
    // Created on the first link of this pointing document and kept by raw pointer in the outer
    // map; later links find it again under the same name.
    pointing = new TYPMapCATUnicodeStringPVoid(kInnerMap);
    _p_mml_not_treated->insert(pointingName, pointing, kMapTag);
  }
  auto* publications = static_cast<CATListValCATUnicodeString*>(pointing->find(link, kListTag));
  if (!publications) {
    publications = new CATListValCATUnicodeString();
    pointing->insert(link, publications, kListTag);
  }
  publications->Append(publication);
}

// Does not open the part and makes no relations. It goes through the cached links and records the
// ones that stay outside; for a link to an existing file it does nothing unless all links are to
// be kept.
long RQ3CAAVekWorkSpace::getMMLFromCache(VekComponent* component) {
  EMHOperation trace(_CteCLASS_NAME, "getMMLFromCache");
  if (!_p_env_manager ||
      (!_p_env_manager->searchRefRefLinks() && !_p_env_manager->isSearchMMLAssyLinksOnSave())) {
    rq3vek::journal()->writeMsg("Does not manage MML/MMLAssy links");
    return trace.end(0L);
  }
  PROCManager* process = PROCManager::getInstance();
  if (!process->manageMML()) {
    rq3vek::journal()->writeMsg("Does not manage MML links");
    return trace.end(0L);
  }
  if (!_p_session || !_p_cache_manager) return trace.end(0L);
  rq3vek::LinkedComponent c;
  const long read = readLinkedComponent(trace, component, true, c);
  if (read <= 0) return trace.end(read);
  const CATUnicodeString staging = _p_session->getStagingPath();
  rq3vek::journal()->writeMsg("Read links From Cache for %s, staging_path=%s", c.fullPath.CastToCharPtr(),
                              staging.CastToCharPtr());
  CATListValCATUnicodeString cached;
  _p_cache_manager->getLinkedMMLDoc(c.fullPath, staging, cached);
  rq3vek::journal()->writeMsg("number of links found from cache = %d", cached.Size());
  const bool keepOnly = process->manageLinksAsNotToDelete();
  for (int i = 1; i <= cached.Size(); ++i) {
    const CATUnicodeString& link = cached[i];
    // When links are not to be deleted, all of them are recorded, by full path. In the other cases
    // the record holds just the file name.
    if (keepOnly) {
      rq3vek::recordOutsideLink(c.document, link, rq3vek::kMultiModelLinkWord);
    } else if (rq3vek::isRemoteLink(link)) {
      rq3vek::recordOutsideLink(c.document, rq3vek::fileNameOf(link), rq3vek::kMultiModelLinkWord);
    } else if (isFileOfLinkedDocMissing(link)) {
      rq3vek::journal()->writeMsg(" missing linked doc %s for non existing p_file %s",
                                  rq3vek::fileNameOf(link).CastToCharPtr(), link.CastToCharPtr());
      rq3vek::reportMissingLinks(c.fileName, true);
      rq3vek::recordOutsideLink(c.document, rq3vek::fileNameOf(link), rq3vek::kMultiModelLinkWord);
    }
  }
  return trace.end(0L);
}

// Relates the targets already in the session at once if the component is unmodified, and keeps the
// pointed parts for updateMMLAssyLinks. Unlike the other searches it accepts dummy parts, but it
// leaves their action status alone.
long RQ3CAAVekWorkSpace::checkForMMLAssy(VekComponent* component) {
  EMHOperation trace(_CteCLASS_NAME, "checkForMMLAssy");
  PROCManager* process = PROCManager::getInstance();
  if (!process->manageMMLAssy()) {
    rq3vek::journal()->writeMsg("Does not manage MMLAssy links");
    return trace.end(0L);
  }
  if (!_p_session || !_p_cache_manager) return trace.end(0L);
  rq3vek::LinkedComponent c;
  const long read = readLinkedComponent(trace, component, false, c);
  if (read <= 0) return trace.end(read);
  const CATUnicodeString staging = _p_session->getStagingPath();
  rq3vek::journal()->writeMsg("Read MML assy links from cache for pointed document [%s], staging path [%s]",
                              c.fullPath.CastToCharPtr(), staging.CastToCharPtr());
  CATListValCATUnicodeString links;
  _p_cache_manager->getLinkedMMLAssyDoc(c.fullPath, staging, links);
  rq3vek::journal()->writeMsg("Nb links read from cache = %d", links.Size());
  if (links.Size() == 0) return trace.end(0L);

  int status = 0;
  if (c.occurrence)
    c.occurrence->getModifiedStatus(&status);
  else
    getModifiedStatus(&status);
  const bool reportMissing =
      _p_env_manager && (_p_env_manager->isSearchMMLAssyLinksOnSave() || _p_env_manager->searchRefRefLinks());
  // The pointed parts by full path, each once: the deferred links look them up so.
  auto* targets = new TYPVectorCATUnicodeString();
  for (int i = 1; i <= links.Size(); ++i) {
    const CATUnicodeString& link = links[i];
    rq3vek::journal()->writeMsg("verifying file existance for %s", link.CastToCharPtr());
    if (status != kModified) {
      RQ3CAAVekDocument* pointed = rq3vek::documentOfFile(_p_session, link);
      RQ3CAAVekItem* item = nullptr;
      // A target the session does not know is no error here: item stays null and neither branch
      // acts, leaving the link to the later update.
      if (pointed && (FAILED(pointed->getDefaultItem(item)) || !item))
        trace.fail(rq3vek::kFailedCall, "RQ3CAAVekDocument::getDefaultItem");
      else if (item && FAILED(c.document->addMMLAssyItem(item)))
        trace.fail(rq3vek::kFailedCall, "RQ3CAAVekDocument::addMMLAssyItem");
    }
    if (rq3vek::isRemoteLink(link)) {
      rq3vek::recordOutsideLink(c.document, rq3vek::fileNameOf(link), rq3vek::kMultiModelAssemblyLinkWord);
      continue;
    }
    if (!isFileOfLinkedDocMissing(link)) {
      // Only existing CATPart files are kept as targets; other existing files are passed over.
      if (!UTILFile::isACATPart(link)) continue;
      bool listed = false;
      // Compared as files rather than text, so two spellings of one path give one target.
      for (int t = 0; t < targets->size() && !listed; ++t) listed = rq3vek::sameFile((*targets)[t], link);
      if (!listed) targets->push_back(link);
      if (c.occurrence && !c.occurrence->isADummyPartInstance()) {
        // The path is entered in the cache before its modified state is asked for.
        _p_cache_manager->addDocument(link, nullptr);
        unsigned char modified = 0;
        _p_cache_manager->isModified(link, modified);
        // Starts at -1 so that a status left unset is not taken for 0, the only value that lets a
        // modified linked part change this occurrence's action status.
        int own = -1;
        c.occurrence->getModifiedStatus(&own);
        if (modified && own == 0) c.occurrence->setActionStatus(2);
      }
      continue;
    }
    if (reportMissing) rq3vek::reportMissingLinks(c.fileName, false);
    // Marks on the session that a linked file was found missing during this check.
    _p_session->addBooleanProperty(rq3vek::kCheckedMMLAssy, 1);
    rq3vek::recordOutsideLink(c.document, rq3vek::fileNameOf(link), rq3vek::kMultiModelAssemblyLinkWord);
  }
  CATUnicodeString pointingPath;
  // The key is the full path, because updateMMLAssyLinks finds the pointing document with
  // documentOfFile. The deferred multi-model links are keyed by short file name instead.
  c.document->getFullPathName(pointingPath);
  // The vector passes to the map when the insert succeeds. An empty vector is not inserted, and in
  // that case, as after a refused insert, it is deleted here.
  if (targets->size() == 0 || !_p_mml_assy->insert(pointingPath, targets, kVectorTag)) delete targets;
  return trace.end(0L);
}

// Resolves both ends of each stored link through the session and relates them. It needs the
// structure to be built already: an end not found is reported as a null object and skipped, and
// the remaining links are still treated.
long RQ3CAAVekWorkSpace::updateMMLAssyLinks() {
  EMHOperation trace(_CteCLASS_NAME, "updateMMLAssyLinks");
  if (!_p_session || !_p_mml_assy) return trace.end(0L);
  long rc = 0;
  for (TYPMapCATUnicodeStringPVoidIterator it = _p_mml_assy->beginIterator(); !it.end(); it.next()) {
    const CATUnicodeString pointingPath = it.getKey();
    auto* targets = static_cast<TYPVectorCATUnicodeString*>(it.getObject());
    if (pointingPath.IsNull() || !targets) continue;
    RQ3CAAVekDocument* pointing = rq3vek::documentOfFile(_p_session, pointingPath);
    if (!pointing) {
      trace.fail(rq3vek::kNullObject, "p_pointing_doc");
      continue;
    }
    for (int t = 0; t < targets->size(); ++t) {
      RQ3CAAVekDocument* pointed = rq3vek::documentOfFile(_p_session, (*targets)[t]);
      if (!pointed) {
        trace.fail(rq3vek::kNullObject, "p_pointed_doc");
        continue;
      }
      RQ3CAAVekItem* item = nullptr;
      pointed->getDefaultItem(item);
      if (!item) {
        trace.fail(rq3vek::kNullObject, "p_pointed_item");
        continue;
      }
      // For an unmodified component checkForMMLAssy may already have added this item, so the same
      // pair can reach addMMLAssyItem twice.
      rc = pointing->addMMLAssyItem(item);
      if (FAILED(rc)) trace.fail(rq3vek::kFailedCall, "RQ3CAAVekDocument::addMMLAssyItem");
    }
  }
  // The status is that of the last relation tried; ends that could not be resolved are noted in
  // the trace and do not change it.
  return trace.end(rc);
}
