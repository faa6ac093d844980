// The session's product masks: the masks of unmodified products kept across a
// plain save and put back after it, and the masks of a document's instances
// after a state-details or life-cycle answer.
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIProduct.h"
#include "CATListValCATBaseUnknown_var.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapIntPVoid.h"
#include "UTILFile.h"
#include "VekConstants.h"

namespace {

const CATUnicodeString kListTag("CATListPtrCATBaseUnknown");
const CATUnicodeString kDateOnDisk("Date_On_Disk");

}  // namespace

// Files the product under its mask for restoreMasksForProducts() to put back later. The result is
// 0 whether the product was added, already listed or refused. With mask 5 and product A, the first
// call makes the list and appends A, a second identical call changes nothing, and a call with 5
// and B appends to the same list.
long RQ3CAAVekSession::addPairMaskProduct(int mask, CATIProduct* product) {
  if (!product || !_p_products_by_mask) return 0;
  auto* products =
      static_cast<CATListPtrCATBaseUnknown*>(_p_products_by_mask->find(mask, CATUnicodeString()));
  if (!products) {
    products = new CATListPtrCATBaseUnknown();
    // If the map does not take the new list, nothing else points to it, so it is deleted here.
    if (!_p_products_by_mask->insert(mask, products, kListTag)) {
      delete products;
      return 0;
    }
  }
  CATBaseUnknown* listed = product;
  // Locate gives a position counted from 1, and 0 when absent. A duplicate must stop here, or it
  // would take a second reference. Only the list of this mask is searched.
  if (products->Locate(listed)) return 0;
  products->Append(listed);
  // The list holds plain pointers, so it takes its own reference, which release() gives back when
  // it empties the map.
  listed->AddRef();
  return 0;
}

// Writes each listed product's mask back onto it. The map stays filled afterwards, and its entries
// go only in release().
long RQ3CAAVekSession::restoreMasksForProducts() {
  EMHOperation trace(_CteCLASS_NAME, "restoreMasksForProducts");
  auto* current =
      rq3vek::exactly<RQ3CAAVekWorkSpace>(getCurrentWorkSpace(), _CteRQ3CAAVekWORKSPACE_CLASSNAME);
  RQ3CAAVekDocument* document = nullptr;
  if (current) current->getWorkSpaceDefaultDocument(document);
  CATDocument* catDocument = nullptr;
  if (document) document->getCATIADocument(catDocument);
  if (!catDocument) return trace.fail(rq3vek::kNullObject, "p_active_catdoc", 0L);
  RQ3CAAToolsCommon tools;
  // This must be read before the first setMask, because the test at the end compares the state
  // before and after the masks are written.
  unsigned char unsavedBefore = 0;
  tools.isDocumentToBeSaved(catDocument, unsavedBefore);

  if (_p_products_by_mask) {
    for (TYPMapIntPVoidIterator it = _p_products_by_mask->beginIterator(); !it.end(); it.next()) {
      auto* products = static_cast<CATListPtrCATBaseUnknown*>(it.getObject());
      for (int i = 1; products && i <= products->Size(); ++i) {
        auto* product = dynamic_cast<CATIProduct*>((*products)[i]);
        // The map key is the mask itself. An entry that is not a CATIProduct counts as a failure
        // too, and the first failure ends the walk, leaving the remaining products as they are.
        if (product && RQ3CAAToolsMask::setMask(product, it.getKey(), 1) >= 0) continue;
        trace.fail(rq3vek::kFailedCall, "RQ3CAAToolsMask::setMask");
        return trace.end(0L);
      }
    }
  }

  unsigned char unsavedAfter = 0;
  tools.isDocumentToBeSaved(catDocument, unsavedAfter);
  // Only a document that was clean before (0) and needs saving now (1) gets the property. For 1
  // then 1, or 0 then 0, the masks made no difference to its state and nothing is recorded.
  if (!unsavedBefore && unsavedAfter)
    document->addIntegerProperty(
        kDateOnDisk, UTILFile::getLastModificationDateOnFile(catDocument->StorageName().CastToCharPtr()));
  return trace.end(0L);
}

namespace {

// The masks of the work space that stands for one product of the document
// (its root, or an instance below it), written as the product carries them now.
void applyMasksOf(RQ3CAAVekWorkSpace* ws, CATIProduct* product, const EMHOperation& trace, long& rc) {
  int current = 0;
  RQ3CAAToolsMask::getMask(product, current);
  rc = ws->applyMaskForWorkspace(product, current);
  if (rc < 0) trace.fail(rq3vek::kFailedCall, "applyMaskForWorkspace");
  // A failure of the secondary parts is reported, not passed on.
  if (ws->applyMaskForSecondaries(product, current) < 0)
    trace.fail(rq3vek::kFailedCall, "applyMaskForSecondaries");
}

}  // namespace

// Takes the masks from the root product and its descendants and applies them to the work spaces
// registered under their names. A document that was clean on entry is then saved again.
long RQ3CAAVekSession::updateMasksForInstancesOfDocumentsToTreat(CATDocument* document) {
  EMHOperation trace(_CteCLASS_NAME, "updateMasksForInstancesOfDocumentsToTreat");
  if (!document) return trace.fail(rq3vek::kNullArgument, "ip_cat_document", static_cast<long>(E_FAIL));
  RQ3CAAToolsCommon tools;
  const CATUnicodeString storageName = document->StorageName();
  CATUnicodeString directory, fileName;
  UTILFile::splitPathAndFileName(storageName, directory, fileName);
  // A document never stored counts as changed: it is not saved here.
  unsigned char unsaved = 1;
  // The -1 never reaches the file: the date is written back only when unsaved is 0, and in that
  // case it has been read below.
  int dateBefore = -1;
  if (!directory.IsNull()) {
    tools.isDocumentToBeSaved(document, unsaved);
    // Read before the save, which gives the file a new date.
    if (!unsaved) dateBefore = UTILFile::getLastModificationDateOnFile(storageName.CastToCharPtr());
  }
  CATIProduct* root = nullptr;
  long rc = tools.getActiveCATIProduct(document, root);
  if (rc < 0 || !root)
    return trace.fail(rq3vek::kFailedCall, "getActiveCATIProduct", static_cast<long>(E_FAIL));
  auto isWorkSpace = [this](const CATUnicodeString& uid) {
    return rq3vek::exactly<RQ3CAAVekWorkSpace>(getWorkSpace(uid), _CteRQ3CAAVekWORKSPACE_CLASSNAME);
  };
  if (RQ3CAAVekWorkSpace* ws = isWorkSpace(storageName)) applyMasksOf(ws, root, trace, rc);

  CATListValCATBaseUnknown_var* descendants = root->GetAllChildren("CATIProduct");
  for (int i = 1; descendants && i <= descendants->Size(); ++i) {
    CATIProduct_var descendant = (*descendants)[i];
    if (!descendant) continue;
    CATDocument* holder = nullptr;
    CATUnicodeString name;
    // A descendant whose file name cannot be found is skipped, and the walk goes on with the next.
    if (FAILED(tools.getDocumentFileName(descendant, holder, name))) continue;
    // A component inside a CATProduct is looked up by its product path, as the file name would
    // lead to the document that holds it rather than to this instance.
    if (holder && holder->IsA() && CATUnicodeString(holder->IsA()) == "CATProduct" &&
        tools.isComponent(descendant))
      name = tools.getProductPath(descendant);
    if (RQ3CAAVekWorkSpace* ws = isWorkSpace(name)) applyMasksOf(ws, descendant, trace, rc);
  }
  // The list returned by GetAllChildren belongs to the caller. Deleting it is harmless when it is
  // null.
  delete descendants;
  root->Release();

  // A document that already had unsaved changes, or was never stored, keeps the new masks in
  // memory only.
  if (!unsaved) {
    // The masks alone changed the document: saved with its file date kept.
    rc = CATDocumentServices::Save(*document);
    if (rc < 0) {
      trace.fail(rq3vek::kFailedCall, "CATDocumentServices::Save");
    } else {
      rc = UTILFile::setLastModificationDateOnFile(storageName.CastToCharPtr(), dateBefore);
      if (rc < 0) trace.fail(rq3vek::kFailedCall, "UTILFile::setLastModificationDateOnFile");
    }
  }
  return trace.end(rc);
}
