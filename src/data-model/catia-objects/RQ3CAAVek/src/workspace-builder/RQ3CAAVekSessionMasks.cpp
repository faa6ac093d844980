// The session's product masks: the masks of unmodified products kept across a
// plain save and put back after it, and the masks of a document's instances
// after a state-details or life-cycle answer.
#include "CATDocument.h"
#include "CATIProduct.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekTrace.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapIntPVoid.h"
#include "UTILFile.h"
#include "VekConstants.h"

namespace {

const CATUnicodeString kListTag("CATListPtrCATBaseUnknown");
const CATUnicodeString kDateOnDisk("Date_On_Disk");

}  // namespace

long RQ3CAAVekSession::addPairMaskProduct(int mask, CATIProduct* product) {
  if (!product || !_p_products_by_mask) return 0;
  auto* products =
      static_cast<CATListPtrCATBaseUnknown*>(_p_products_by_mask->find(mask, CATUnicodeString()));
  if (!products) {
    products = new CATListPtrCATBaseUnknown();
    if (!_p_products_by_mask->insert(mask, products, kListTag)) {
      delete products;
      return 0;
    }
  }
  CATBaseUnknown* listed = product;
  if (products->Locate(listed)) return 0;
  products->Append(listed);
  listed->AddRef();
  return 0;
}

long RQ3CAAVekSession::restoreMasksForProducts() {
  rq3vek::Trace trace(_CteCLASS_NAME, "restoreMasksForProducts");
  auto* current =
      rq3vek::exactly<RQ3CAAVekWorkSpace>(getCurrentWorkSpace(), _CteRQ3CAAVekWORKSPACE_CLASSNAME);
  RQ3CAAVekDocument* document = nullptr;
  if (current) current->getWorkSpaceDefaultDocument(document);
  CATDocument* catDocument = nullptr;
  if (document) document->getCATIADocument(catDocument);
  if (!catDocument) {
    trace.error(rq3vek::kNullObject, "p_active_catdoc");
    return trace.end(0L);
  }
  RQ3CAAToolsCommon tools;
  unsigned char unsavedBefore = 0;
  tools.isDocumentToBeSaved(catDocument, unsavedBefore);

  if (_p_products_by_mask) {
    for (TYPMapIntPVoidIterator it = _p_products_by_mask->beginIterator(); !it.end(); it.next()) {
      auto* products = static_cast<CATListPtrCATBaseUnknown*>(it.getObject());
      for (int i = 1; products && i <= products->Size(); ++i) {
        auto* product = dynamic_cast<CATIProduct*>((*products)[i]);
        if (product && RQ3CAAToolsMask::setMask(product, it.getKey(), 1) >= 0) continue;
        trace.error(rq3vek::kFailedCall, "RQ3CAAToolsMask::setMask");
        return trace.end(0L);
      }
    }
  }

  unsigned char unsavedAfter = 0;
  tools.isDocumentToBeSaved(catDocument, unsavedAfter);
  if (!unsavedBefore && unsavedAfter)
    document->addIntegerProperty(
        kDateOnDisk, UTILFile::getLastModificationDateOnFile(catDocument->StorageName().CastToCharPtr()));
  return trace.end(0L);
}
