// What the save asks of the model session once the model exists: the
// documents of a work space to write and their order, the released ones whose
// shape representations are still to save, the products dropped
// from the masks kept across the save, the file names that collide once the
// host upper-cases them, and the selected objects.
#include <algorithm>
#include <utility>
#include <vector>

#include "CATDocument.h"
#include "CATIProduct.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPMapIntPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "VekConstants.h"

namespace {

// Narrows a work space's documents to the ones a save must write and puts the deepest structure
// level first. Both list queries filter candidates into a local vector and end in orderList(),
// which allocates the vector the caller receives. The file-name registration and the conflict
// query share two parallel string arrays held as session properties; the query empties them, and
// the next registration notices this by their count. The remaining methods work on lists of raw
// CATIA pointers whose references are counted by hand.
const CATUnicodeString kOriginalFileNames("Original_Catia_File_Name");
const CATUnicodeString kUpperCaseFileNames("UpperCase_Catia_File_Name");
const CATUnicodeString kCatiaUpperCase("Catia_Upper_Case");
const char kCatalogType[] = "catalog";
const CATUnicodeString kCheckAction("Check_Action");
// The companion's check action of a released document.
const int kReleased = -3;

// The CATIA-side documents of a work space (its own, its occurrences' and
// their design tables), in the order of the base's map.
std::vector<RQ3CAAVekDocument*> workSpaceDocuments(RQ3CAAVekWorkSpace* ws) {
  // A null work space or a missing map gives an empty vector, so callers can loop without a test.
  std::vector<RQ3CAAVekDocument*> out;
  TYPMapCATUnicodeStringPVoid* documents = ws ? ws->getWorkspaceDocuments() : nullptr;
  if (!documents) return out;
  for (TYPMapCATUnicodeStringPVoidIterator it = documents->beginIterator(); !it.end(); it.next())
    if (auto* document = rq3vek::exactly<RQ3CAAVekDocument>(static_cast<VekComponent*>(it.getObject()),
                                                            _CteRQ3CAAVekDOCUMENT_CLASSNAME))
      out.push_back(document);
  // The map is this function's to delete; the documents it pointed to live on and are what out
  // refers to.
  delete documents;
  return out;
}

// The level starts at -1, so a document that fills in none reads as negative, which orderList()
// takes as having no level.
int levelOf(RQ3CAAVekDocument* document) {
  int level = -1;
  document->getDocumentStructureLevel(&level);
  return level;
}

// The document's directory as the host resolves it.
CATUnicodeString resolvedDirectory(RQ3CAAVekDocument* document) {
  CATUnicodeString directory;
  document->getPathName(directory);
  // With DLNames in use the path is first turned into a physical directory, because the caller
  // compares the result with the staging path as text.
  if (!ENVManager::getInstance()->getCATIAIsUsingDLName()) return directory;
  return UTILDLName::getPhysicalDirectory(directory);
}

}  // namespace

// ---------------------------------------------------------------- documents to save

long RQ3CAAVekSession::getModifiedCATIADocuments(RQ3CAAVekWorkSpace* ws,
                                                 TYPVectorPRQ3CAAVekDocument*& documents) {
  // Same query with the whole work space as candidates; the overload below does the filtering.
  TYPVectorPRQ3CAAVekDocument candidates;
  for (RQ3CAAVekDocument* document : workSpaceDocuments(ws)) candidates.push_back(document);
  return getModifiedCATIADocuments(ws, candidates, documents);
}

// Decides each candidate by the first rule that applies: unknown type and dummy parts are dropped,
// an import keeps the rest, then a non-zero update status keeps the document, and last comes the
// catalog case. The order matters: the two skips come before the import test, so an import does
// not store those documents either.
long RQ3CAAVekSession::getModifiedCATIADocuments(RQ3CAAVekWorkSpace* ws,
                                                 const TYPVectorPRQ3CAAVekDocument& candidates,
                                                 TYPVectorPRQ3CAAVekDocument*& documents) {
  EMHOperation trace(_CteCLASS_NAME, "getModifiedCATIADocuments");
  const bool debug = rq3vek::debugMode();
  const CATUnicodeString staging = getStagingPath();
  PROCManager* process = PROCManager::getInstance();
  const bool import = process->isCommandImport();

  TYPVectorPRQ3CAAVekDocument kept;
  if (candidates.size() > 0) {
    // An operation on a catalog saves the catalog's unmodified components too.
    CATDocument* active = nullptr;
    // IsA() is tested for null before a string is built from it; with no active document the
    // operation does not count as one on a catalog.
    const bool onCatalog = getActiveCATDocument(active, 0) >= 0 && active && active->IsA() &&
                           CATUnicodeString(active->IsA()) == kCatalogType;
    ENVManager* env = ENVManager::getInstance();
    rq3vek::journal()->writeMsg("Number of documents for workspace %d", candidates.size());
    for (int i = 0; i < candidates.size(); ++i) {
      RQ3CAAVekDocument* document = candidates[i];
      if (!document) continue;
      if (debug)
        rq3vek::journal()->writeMsg("Processing op_document %s", document->get_UID().CastToCharPtr());
      // A document of unknown type passes only when it is a foreign file and the environment
      // manages foreign files on save; either condition alone is not enough.
      if (document->getType() == DOCUMENT_TYPE_NONE &&
          !(document->isAForeignFile() && env->manageForeignFilesOnSave())) {
        if (debug) rq3vek::journal()->writeMsg("Document type is UNKNOWN. Skip op_document...");
        continue;
      }
      if (document->isADummyPart()) {
        if (debug) rq3vek::journal()->writeMsg("Document is a Dummy Part. Skip it.");
        continue;
      }
      if (import) {
        if (debug) rq3vek::journal()->writeMsg("Command is import. Store it.");
        kept.push_back(document);
        continue;
      }
      // Starts at 0, so a document whose status is not filled in counts as unmodified.
      int update = 0;
      document->getUpdateStatus(update);
      if (update != 0) {
        if (debug) rq3vek::journal()->writeMsg("Document update flag is different of NO_MODIF. Store it.");
        kept.push_back(document);
        continue;
      }
      // Only unmodified documents get this far, and they matter only for a catalog whose staging
      // is managed.
      if (!onCatalog || !process->isCatalogStagingManaged()) continue;
      // The comparison is textual and this side ends with a separator, so a match needs a staging
      // path that ends with one too.
      const CATUnicodeString directory = resolvedDirectory(document) + UTILFile::getPathSeparator();
      if (directory.Compare(staging) == 0) {
        if (debug) rq3vek::journal()->writeMsg("Catalog_comp to save in catalog dir. Store it.");
        kept.push_back(document);
      }
    }
  }
  // orderList() allocates a vector even when nothing was kept, which is why documents can be read
  // below without a null test.
  documents = nullptr;
  orderList(&kept, documents);
  // The context is built only for a message the journal writes.
  if (rq3vek::journal()->writesMessages())
    rq3vek::journal()->writeMsg("%s returned modifed_doc_size = %d", trace.context().CastToCharPtr(),
                                documents->size());
  return trace.end(0L);
}

long RQ3CAAVekSession::getDocumentsWithModifiedShapeRepresentation(RQ3CAAVekWorkSpace* ws,
                                                                   TYPVectorPRQ3CAAVekDocument*& documents) {
  TYPVectorPRQ3CAAVekDocument candidates;
  for (RQ3CAAVekDocument* document : workSpaceDocuments(ws)) candidates.push_back(document);
  return getDocumentsWithModifiedShapeRepresentation(ws, candidates, documents);
}

// Looks for CATProduct and CATPart documents that are unmodified and released, yet still have a
// shape representation to save. An update status of 0 with a check action of -3 goes on to the
// shape tests; a status of 2, or a check action of 0, ends there.
long RQ3CAAVekSession::getDocumentsWithModifiedShapeRepresentation(
    RQ3CAAVekWorkSpace* ws, const TYPVectorPRQ3CAAVekDocument& candidates,
    TYPVectorPRQ3CAAVekDocument*& documents) {
  EMHOperation trace(_CteCLASS_NAME, "getDocumentsWithModifiedShapeRepresentation");
  rq3vek::journal()->writeMsg("Number of documents for workspace %d", candidates.size());
  long rc = 0;
  TYPVectorPRQ3CAAVekDocument kept;
  for (int c = 0; c < candidates.size(); ++c) {
    RQ3CAAVekDocument* document = candidates[c];
    if (!document) continue;
    const EnumDocumentType type = document->getType();
    if (type == DOCUMENT_TYPE_NONE) {
      rq3vek::journal()->writeMsg("Document type is UNKNOWN. Skip op_document...");
      continue;
    }
    if (type != DOCUMENT_TYPE_CATPRODUCT && type != DOCUMENT_TYPE_CATPART) continue;
    int update = 0;
    document->getUpdateStatus(update);
    const int checkAction = document->getIntegerProperty(kCheckAction);
    rq3vek::journal()->writeMsg("update_flag=%d, check_action=%d", update, checkAction);
    if (update != 0 || checkAction != kReleased) continue;
    rq3vek::journal()->writeMsg("Document update flag is UF_NO_MODIF and its check_action is release");

    // The document is asked first; its components are fetched only if it has nothing to save
    // itself.
    unsigned char toSave = 0;
    document->hasAlternateShapeRepresentationToSave(toSave);
    if (!toSave) {
      TYPVectorPRQ3CAAVekAbsoluteOccurrence* components = nullptr;
      rc = document->getCATIAComponents(components);
      // A document whose components cannot be read is traced and skipped, and the walk goes on
      // with the next one. The vector is deleted on this path as well.
      if (FAILED(rc) || !components) {
        trace.fail(rq3vek::kNullObject, "p_list_components");
        delete components;
        continue;
      }
      // One component with something to save is enough, so the loop stops at the first.
      for (int i = 0; i < components->size() && !toSave; ++i)
        if ((*components)[i]) (*components)[i]->hasComponentShapeRepresentationToSave(toSave);
      delete components;
    }
    if (!toSave) continue;
    rq3vek::journal()->writeMsg("Add document to the list");
    kept.push_back(document);
  }
  documents = nullptr;
  orderList(&kept, documents);
  return trace.end(rc);
}

// Moves the documents of in to a new vector that the caller receives; a null in gives an empty
// one. Levels A=0, B=2, C=-1, D=1, E=2 come out as B, E, D, A, C.
long RQ3CAAVekSession::orderList(TYPVectorPRQ3CAAVekDocument* in, TYPVectorPRQ3CAAVekDocument*& out) {
  out = new TYPVectorPRQ3CAAVekDocument();
  if (!in) return 0;
  // Deepest level first, equal levels in their order. A document without a
  // level would never be matched by a walk level by level: it goes last.
  // Each level is read once: the sort compares the copies, not the property.
  std::vector<std::pair<int, RQ3CAAVekDocument*>> leveled;
  std::vector<RQ3CAAVekDocument*> unleveled;
  for (int i = 0; i < in->size(); ++i) {
    RQ3CAAVekDocument* document = (*in)[i];
    if (!document) continue;
    const int level = levelOf(document);
    if (level < 0)
      unleveled.push_back(document);
    else
      leveled.emplace_back(level, document);
  }
  std::stable_sort(leveled.begin(), leveled.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& entry : leveled) out->push_back(entry.second);
  for (RQ3CAAVekDocument* document : unleveled) out->push_back(document);
  // The input is left empty, so a caller must not count on its content after the call.
  in->clear();
  return 0;
}

// Takes the product out of the list of each mask when the cache manager reports the file as open.
// The return value is that of isOpen(), or E_FAIL without a cache manager; it does not tell
// whether anything was removed.
long RQ3CAAVekSession::removeNotModifiedChildren(CATIProduct* product, CATUnicodeString fileName) {
  unsigned char open = 0;
  HRESULT rc = _p_cache_manager ? _p_cache_manager->isOpen(fileName, open) : E_FAIL;
  if (!open || !product || !_p_products_by_mask) return rc;
  CATBaseUnknown* listed = product;
  for (TYPMapIntPVoidIterator it = _p_products_by_mask->beginIterator(); !it.end(); it.next()) {
    auto* products = static_cast<CATListPtrCATBaseUnknown*>(it.getObject());
    if (!products) continue;
    // Positions start at 1, and the walk goes down because RemovePosition() shifts the later
    // entries; going up would skip the one after each removal.
    for (int i = products->Size(); i >= 1; --i) {
      if ((*products)[i] != listed) continue;
      products->RemovePosition(i);
      // Each entry carries its own reference, so one is given back per removal.
      listed->Release();
    }
  }
  return rc;
}

// ---------------------------------------------------------------- upper-case conflicts

long RQ3CAAVekSession::setCATIAFileName(const CATUnicodeString& path) {
  // The walks register a document at each of its instances; the names held
  // are the check's whole memory, so a count other than the one left here
  // means they were emptied since.
  const TYPVectorCATUnicodeString* held = getStringArrayProperty(kOriginalFileNames);
  if ((held ? held->size() : 0) != _registered_count) {
    // Without this, a path registered before the arrays were emptied would still pass as known and
    // its name would be missing from the next check.
    _registered_paths.clear();
    _registered_texts.release();
  }
  if (_registered_texts.find(path)) return 0;
  // The set has the last word on whether a path is new: one that find() missed but the set
  // contains is held for later calls and adds no names.
  const bool added = _registered_paths.insert(path).second;
  _registered_texts.hold(path, true);
  if (!added) return 0;
  CATUnicodeString directory, fileName, name, extension;
  UTILFile::splitPathAndFileName(path, directory, fileName);
  // The extension comes back with its dot: the upper-case form keeps it.
  UTILFile::getFileNameAndExtension(fileName, name, extension);
  // "Bolt.CATPart" and "BOLT.CATPart" both become "BOLT.CATPart", which is what makes them
  // collide.
  name.ToUpper();
  // Both arrays grow together, because the conflict query reads entry i of one as the upper-case
  // form of entry i of the other.
  addStringArrayProperty(kOriginalFileNames, fileName);
  addStringArrayProperty(kUpperCaseFileNames, name + extension);
  // Read again after the additions, since the array may not have existed when held was first
  // fetched.
  held = getStringArrayProperty(kOriginalFileNames);
  _registered_count = held ? held->size() : 0;
  return 0;
}

long RQ3CAAVekSession::getCATIAListOfConflictFileName(CATListValCATUnicodeString& names) {
  // When this property is off, names is left as the caller passed it, but the arrays are still
  // emptied below.
  if (getBooleanProperty(kCatiaUpperCase)) {
    CATListValCATUnicodeString conflicts;
    TYPVectorCATUnicodeString* original = getStringArrayProperty(kOriginalFileNames);
    TYPVectorCATUnicodeString* upper = getStringArrayProperty(kUpperCaseFileNames);
    if (original && upper) {
      const int count = std::min(original->size(), upper->size());
      for (int i = 0; i < count; ++i)
        for (int j = i; j < count; ++j) {
          // A conflict needs equal upper-case forms and different original spellings. The same
          // file name in two directories is therefore none, and neither is an entry paired with
          // itself.
          if ((*upper)[i] != (*upper)[j] || (*original)[i] == (*original)[j]) continue;
          // The later name goes in first and Locate() keeps out repeats: Bolt, BOLT, bolt
          // registered in that order give BOLT, Bolt, bolt.
          for (const CATUnicodeString& name : {(*original)[j], (*original)[i]})
            if (!conflicts.Locate(name)) conflicts.Append(name);
        }
    }
    names = conflicts;
  }
  // Ends the current check; setCATIAFileName() sees the changed count and drops its record of
  // known paths.
  clearStringArrayProperty(kOriginalFileNames);
  clearStringArrayProperty(kUpperCaseFileNames);
  return 0;
}

// ---------------------------------------------------------------- selected objects

long RQ3CAAVekSession::isCSO(CATIProduct* product, unsigned char& isSelected) {
  EMHOperation trace(_CteCLASS_NAME, "isCSO");
  isSelected = 0;
  // Outside a save of selected objects the answer is 0, even for a product in the list.
  if (product && PROCManager::getInstance()->isProcessSaveAsSelected()) {
    CATBaseUnknown* wanted = product;
    isSelected = _selected_objects.Locate(wanted) ? 1 : 0;
  }
  // The frame's prefix and name, not its context: no join for the message.
  if (rq3vek::journal()->writesMessages())
    rq3vek::journal()->writeMsg("%s%s returned o_is_CSO = %d", trace.prefix().CastToCharPtr(), trace.name(),
                                static_cast<int>(isSelected));
  return trace.end(0L);
}

// Copies the pointers without adding references, so the receiver must not release them.
long RQ3CAAVekSession::getListOfCSO(CATListPtrCATBaseUnknown& list) {
  list = _selected_objects;
  return 0;
}

// Takes over one reference per entry of the new list. An object present in both lists needs a
// reference of its own for the new one, because the old one is released here.
long RQ3CAAVekSession::setListOfCSO(CATListPtrCATBaseUnknown list) {
  // Each entry carries one reference: the ones replaced are given back.
  CATListPtrCATBaseUnknown replaced = _selected_objects;
  _selected_objects = list;
  for (int i = 1; i <= replaced.Size(); ++i)
    if (replaced[i]) replaced[i]->Release();
  return 0;
}
