/*
 * Lists the documents behind the products of a process document, as parallel lists of storage name
 * and document. The document's CATInit interface gives the process container, whose products are
 * each followed to their reference product and from there to the document that holds it.
 */
#include "APIDMAPSInterfaces.h"

#include "CATDocument.h"
#include "CATILinkableObject.h"
#include "CATIProduct.h"
#include "CATISPPProcessContainer.h"
#include "CATInit.h"

APIDMAPSInterfaces::APIDMAPSInterfaces() {}

APIDMAPSInterfaces::~APIDMAPSInterfaces() {}

HRESULT APIDMAPSInterfaces::getPointedDocuments(CATDocument* document,
                                                CATListValCATUnicodeString& storageNames,
                                                CATListPtrCATDocument& documents) {
  storageNames.RemoveAll();
  documents.RemoveAll();
  if (!document) return E_INVALIDARG;
  CATInit* init = nullptr;
  if (FAILED(document->QueryInterface(IID_CATInit, reinterpret_cast<void**>(&init))) || !init) return E_FAIL;
  // The container is asked for by interface name, so the cast relies on that name and the target
  // type agreeing.
  auto* container = static_cast<CATISPPProcessContainer*>(init->GetRootContainer("CATISPPProcessContainer"));
  init->Release();
  if (!container) return E_FAIL;
  CATListValCATBaseUnknown_var* products = container->GetAllProducts();
  container->Release();
  if (!products) return E_FAIL;
  for (int i = 1; i <= products->Size(); ++i) {
    CATIProduct_var product = (*products)[i];
    if (!product) continue;
    CATILinkableObject_var reference = product->GetReferenceProduct();
    CATDocument* pointed = reference ? reference->GetDocument() : nullptr;
    if (!pointed) continue;
    CATUnicodeString storageName = pointed->StorageName();
    // Several instances of one part share a reference document, so later ones are dropped here.
    if (storageNames.Locate(storageName)) continue;
    storageNames.Append(storageName);
    documents.Append(pointed);
  }
  delete products;
  return S_OK;
}
