// The documents a component catalog's chapters describe, each made a catalog
// component ("CATIA_comp_catalog_link_type"): a work space of its own for a
// product, part, drawing, process, analysis or catalog, an item without work
// space for any other file and for a file gone from the disk. A catalog met
// again on the way (a sub-catalog pointing back) is left out.
#include "CATDocument.h"
#include "CATICatalogChapter.h"
#include "CATICatalogChapterFactory.h"
#include "CATIContainer.h"
#include "CATIProduct.h"
#include "CATInit.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDocument.h"
#include "RQ3CAAVekAssemblyBuild.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekLinkSearch.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "UTILDLName.h"
#include "UTILFile.h"

namespace {

// Collects the entries of a component catalog from two sources, then makes one component for each
// entry that qualifies and adds it to the catalog's document. The chapters come first; the links
// recorded in the cache then add only files that are gone and that the chapters did not give.
// Entries and documents are parallel lists, where a null document means the file is not loaded.
// The list of catalogs on the way is passed on to each non-assembly work space, so that a nested
// catalog can be checked against it.
const CATUnicodeString kIsCompCatalog("IsCompCatalog");
const CATUnicodeString kIsCompCatalogSpecific("IsCompCatalogSpecific");
const CATUnicodeString kUnknownType("UnknowDocType");
const char* const kRemoteEntry = "Catalog entry %s is a network or device location: not searched";

// The catalog's root chapter (counted), null when the catalog has none.
CATICatalogChapter* rootChapterOf(CATDocument* document) {
  // Goes from the document to its root container, then to the chapter factory. Each interface is
  // released once used; only the chapter is left for the caller to release.
  CATInit* init = nullptr;
  if (FAILED(document->QueryInterface(IID_CATInit, reinterpret_cast<void**>(&init))) || !init) return nullptr;
  auto* container = static_cast<CATIContainer*>(init->GetRootContainer("CATIContainer"));
  init->Release();
  if (!container) return nullptr;
  CATICatalogChapterFactory* factory = nullptr;
  CATICatalogChapter* chapter = nullptr;
  if (SUCCEEDED(
          container->QueryInterface(IID_CATICatalogChapterFactory, reinterpret_cast<void**>(&factory))) &&
      factory) {
    // Reset on failure so that the caller has a single test to make, for null.
    if (FAILED(factory->GetRootChapter(chapter))) chapter = nullptr;
    factory->Release();
  }
  container->Release();
  return chapter;
}

// The path without its logical-directory marker, if any.
CATUnicodeString withoutMarker(const CATUnicodeString& path) {
  // cleanUpDLName changes its argument in place, hence the copy.
  CATUnicodeString clean = path;
  UTILDLName::cleanUpDLName(clean);
  return clean;
}

// Whether the entry is a catalog on the way to this one: the same file by
// name (case, separators and logical-directory marker aside) or the same
// loaded document.
bool onTheWay(const CATListValCATUnicodeString& way, const CATUnicodeString& name, CATDocument* document) {
  const CATUnicodeString entry = withoutMarker(name);
  const CATUnicodeString stored = document ? withoutMarker(document->StorageName()) : CATUnicodeString();
  for (int i = 1; i <= way.Size(); ++i) {
    const CATUnicodeString before = withoutMarker(way[i]);
    if (rq3vek::sameFile(before, entry)) return true;
    // Without a loaded document only the names can be compared, so the two tests below are
    // skipped.
    if (!document) continue;
    if (rq3vek::sameFile(before, stored)) return true;
    CATDocument* loaded = nullptr;
    RQ3CAAToolsDocument::getDocumentInSession(way[i], loaded);
    // Catches a catalog reached under a different name. The loaded pointer starts null and the
    // document is not null here, so a lookup that finds nothing cannot match.
    if (loaded == document) return true;
  }
  return false;
}

}  // namespace

// Returns 0 for a catalog without entries. A component that cannot be built ends the search with
// E_FAIL, and those added before it stay in the catalog.
long RQ3CAAVekWorkSpace::searchForCatalogLink(const CATListValCATUnicodeString& catalogPath) {
  EMHOperation trace(_CteCLASS_NAME, "searchForCatalogLink");
  PROCManager* process = PROCManager::getInstance();
  RQ3CAAVekDocument* catalog = nullptr;
  if (!_p_active_document || !_p_session || !_p_tools || getWorkSpaceDefaultDocument(catalog) < 0 || !catalog)
    return trace.end(static_cast<long>(E_FAIL));
  CATICatalogChapter* root = rootChapterOf(_p_active_document);
  if (!root) return trace.end(static_cast<long>(E_FAIL));

  CATListPtrCATDocument found;
  CATListValCATUnicodeString names;
  CATListValCATICatalogChapter_var visited;
  HRESULT read = _p_tools->getCatalogLinkedDoc(_p_active_document, root, found, names, visited);
  // Released before the result is tested, so the failure return does not keep the chapter.
  root->Release();
  if (FAILED(read))
    return trace.fail(rq3vek::kFailedCall, "RQ3CAAToolsCommon::getCatalogLinkedDoc",
                      static_cast<long>(E_FAIL));
  rq3vek::journal()->writeMsg("%d pointed documents found in catalog document", names.Size());

  const CATUnicodeString storageName = _p_active_document->StorageName();
  CATListValCATUnicodeString entries;
  CATListPtrCATDocument documents;
  for (int i = 1; i <= names.Size(); ++i) {
    // The list of documents may be shorter than the list of names; a name beyond its end is
    // treated as not loaded.
    CATDocument* document = i <= found.Size() ? found[i] : nullptr;
    const CATUnicodeString& name = names[i];
    // Must come before the existence test, which would otherwise reach out to the network. A
    // document already loaded is kept whatever its location.
    if (!document && rq3vek::isRemoteLink(name)) {
      rq3vek::journal()->writeMsg(kRemoteEntry, name.CastToCharPtr());
      continue;
    }
    // A file that is gone is passed over here; the second pass takes it up if the cache recorded
    // it.
    if (!document && !UTILFile::existingFile(name)) continue;
    // Only a catalog can lead back to itself, so other files skip the cycle test. Extension or
    // document type is enough to recognise one.
    if ((UTILFile::getExtension(name) == "catalog" ||
         (document && CATUnicodeString(document->IsA()) == "catalog")) &&
        onTheWay(catalogPath, name, document)) {
      rq3vek::journal()->writeMsg("Cyclic link found : link between %s and %s will be ignored\n",
                                  storageName.CastToCharPtr(), name.CastToCharPtr());
      continue;
    }
    entries.Append(name);
    documents.Append(document);
  }

  CATListValCATUnicodeString recorded;
  if (!_p_cache_manager ||
      FAILED(_p_cache_manager->getLinkedDoc(storageName, _p_session->getStagingPath(), recorded)))
    return trace.fail(rq3vek::kFailedCall, "RQ3CAACache::getLinkedDoc", static_cast<long>(E_FAIL));
  rq3vek::journal()->writeMsg("%d linked docs found in dat", recorded.Size());
  for (int i = 1; i <= recorded.Size(); ++i) {
    const CATUnicodeString& link = recorded[i];
    if (entries.Locate(link)) continue;
    if (rq3vek::isRemoteLink(link)) {
      rq3vek::journal()->writeMsg(kRemoteEntry, link.CastToCharPtr());
      continue;
    }
    // Keeps only what is gone. With A and B on the disk and C missing, A given by the chapters and
    // all three recorded, only C is added, with a null document.
    if (UTILFile::existingFile(link)) continue;
    entries.Append(link);
    documents.Append(nullptr);
  }
  rq3vek::tellLinkCount(entries.Size());
  if (entries.Size() == 0) return trace.end(0L);

  for (int i = 1; i <= entries.Size(); ++i) {
    if (rq3vek::cancelledByUser()) return trace.end(static_cast<long>(E_FAIL));
    if (process->isCommandSaveAs() || process->isCommandImport()) rq3vek::tellLinkStep();
    const CATUnicodeString& name = entries[i];
    CATDocument* document = documents[i];
    // An entry that is not loaded has no type to read, so it goes either to the missing-file
    // branch or to the last one.
    const CATUnicodeString type = document ? CATUnicodeString(document->IsA()) : kUnknownType;
    RQ3CAAVekItem* item = nullptr;
    RQ3CAAVekWorkSpace* ws = nullptr;
    if (!document && !UTILFile::existingFile(name)) {
      if (_p_session->createComponentsForCompCatalogSpecific(name, nullptr, 1, item) < 0 || !item)
        return trace.end(static_cast<long>(E_FAIL));
      item->addBooleanProperty(kIsCompCatalogSpecific, 1);
    } else if (type == "CATProduct") {
      CATIProduct* product = nullptr;
      // A product document without an active product is left out, while a failed build of one ends
      // the search.
      if (FAILED(_p_tools->getActiveCATIProduct(document, product)) || !product) continue;
      const long built = _p_session->createAssemblyWorkSpace(product, ws, 0, 1);
      product->Release();
      if (built < 0 || !ws) return trace.end(static_cast<long>(E_FAIL));
      ws->setVisibility(1);
    } else if (type == "CATPart" || type == "CATDrawing" || type == "CATAnalysis" || type == "CATProcess" ||
               type == "catalog") {
      if (_p_session->createNonAssemblyWorkSpace(document, ws, 0, 1, catalogPath) < 0 || !ws)
        return trace.end(static_cast<long>(E_FAIL));
      ws->setVisibility(1);
    } else {
      CATUnicodeString extension = UTILFile::getExtension(name);
      extension.ToUpper();
      const int kind = RQ3CAAToolsCommon::getDocumentTypeFromExtension(extension.CastToCharPtr());
      // An entry that comes here with the extension of one of these kinds is skipped, because that
      // kind needs a work space and its document gave none.
      if ((kind >= DOCUMENT_TYPE_CATPRODUCT && kind <= DOCUMENT_TYPE_CATANALYSIS) ||
          kind == DOCUMENT_TYPE_CATALOG)
        continue;
      if (_p_session->createComponentsForCompCatalogSpecific(name, document, 0, item) < 0 || !item)
        return trace.end(static_cast<long>(E_FAIL));
      item->addBooleanProperty(kIsCompCatalogSpecific, 1);
    }
    if (ws) {
      ws->addBooleanProperty(kIsCompCatalog, 1);
      // In the branches with a work space the item comes from it; in the other two it is already
      // set.
      if (ws->getWorkSpaceItem(item) < 0 || !item) continue;
      // The item must lead back to its work space, as it is the item that the catalog keeps.
      item->setItemDefaultWorkSpace(ws);
    }
    // An item that cannot be added is traced, and the loop goes on with the next entry.
    if (item && FAILED(catalog->addCatalogItem(item))) trace.fail(rq3vek::kFailedCall, "addCatalogItem");
  }
  return trace.end(0L);
}
