/*
 * Collects the documents an analysis document links to, as parallel lists of storage name, link
 * name and document. documentManager() walks from the document through its access interface,
 * analysis container and analysis manager to the document manager. getPointedDocuments() then asks
 * that manager for the linked features and resolves each one to a document, leaving out those it
 * cannot resolve or has already listed.
 */
#include "APICATAnalysisInterfaces.h"

#include "CATDocument.h"
#include "CATISamAccess.h"
#include "CATISamAnalysisContainer.h"
#include "CATISamAnalysisManager.h"
#include "CATISamDocumentManager.h"
#include "CATISpecObject.h"

namespace {

// The analysis's document manager (counted), or the failing step's code.
HRESULT documentManager(CATDocument* document, CATISamDocumentManager*& manager) {
  manager = nullptr;
  CATISamAccess* access = nullptr;
  if (FAILED(document->QueryInterface(IID_CATISamAccess, reinterpret_cast<void**>(&access))) || !access)
    return E_FAIL;
  CATISamAnalysisContainer* container = nullptr;
  HRESULT hr = access->GetSpecContainer(IID_CATISamAnalysisContainer, reinterpret_cast<void**>(&container));
  // Each object in the chain is released as soon as the next has been asked for, so the early
  // returns have nothing left to release.
  access->Release();
  if (FAILED(hr) || !container) return E_FAIL;
  CATISamAnalysisManager* analysis = nullptr;
  hr = container->GetAnalysisManager(analysis);
  container->Release();
  if (FAILED(hr) || !analysis) return E_FAIL;
  hr = analysis->GetDocumentManager(manager);
  analysis->Release();
  if (FAILED(hr) || !manager) {
    manager = nullptr;
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace

APICATAnalysisInterfaces::APICATAnalysisInterfaces() {}

APICATAnalysisInterfaces::~APICATAnalysisInterfaces() {}

HRESULT APICATAnalysisInterfaces::getPointedDocuments(CATDocument* document,
                                                      CATListValCATUnicodeString& storageNames,
                                                      CATListValCATUnicodeString& names,
                                                      CATListPtrCATDocument& documents) {
  // Emptied before the null check, so old entries do not survive a failing call.
  storageNames.RemoveAll();
  names.RemoveAll();
  documents.RemoveAll();
  if (!document) return E_INVALIDARG;
  CATISamDocumentManager* manager = nullptr;
  if (FAILED(documentManager(document, manager))) return E_FAIL;
  CATListValCATBaseUnknown_var* linked = nullptr;
  if (FAILED(manager->GetDocumentList(linked)) || !linked) {
    // The list may be null here, which delete accepts.
    delete linked;
    manager->Release();
    return E_FAIL;
  }
  for (int i = 1; i <= linked->Size(); ++i) {
    CATBaseUnknown* element = (*linked)[i];
    if (!element) continue;
    CATISpecObject* feature = nullptr;
    if (FAILED(element->QueryInterface(IID_CATISpecObject, reinterpret_cast<void**>(&feature))) || !feature)
      continue;
    CATUnicodeString name = feature->GetName();
    feature->Release();
    CATDocument* pointed = nullptr;
    if (FAILED(manager->GetDocument(element, pointed)) || !pointed) continue;
    CATUnicodeString storageName = pointed->StorageName();
    // Locate gives 0 for an absent name. A second link to the same file is dropped here, so the
    // first link's name is the one kept and the three lists stay the same length.
    if (storageNames.Locate(storageName)) continue;
    storageNames.Append(storageName);
    names.Append(name);
    documents.Append(pointed);
  }
  delete linked;
  manager->Release();
  return S_OK;
}
