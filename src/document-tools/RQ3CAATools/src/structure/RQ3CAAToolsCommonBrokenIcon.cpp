// The broken-link test of a product: an instance whose reference cannot be had
// even in default mode, unless it is a dummy part (an empty placeholder file).
#include "CATIProduct.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsOperation.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAToolsWorkModeServices.h"

unsigned char RQ3CAAToolsCommon::isBrokenIcon(CATIProduct* product, RQ3CAAToolsSwitchMgt* switcher) {
  return brokenIconTest(product, switcher, nullptr, nullptr);
}

unsigned char RQ3CAAToolsCommon::isBrokenIcon(CATIProduct* product, RQ3CAAToolsSwitchMgt* switcher,
                                              CATDocument* known, const CATUnicodeString& fullFileName) {
  return brokenIconTest(product, switcher, known, &fullFileName);
}

unsigned char RQ3CAAToolsCommon::brokenIconTest(CATIProduct* product, RQ3CAAToolsSwitchMgt* switcher,
                                                CATDocument* known, const CATUnicodeString* fullFileName) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "isBrokenIcon", EMHOperation::kNoResult);
  if (!product) {
    op.fail(9001, "ipi_the_product");
    return 0;
  }
  // The dummy test found the reference's document already: a product with one has a reference.
  CATDocument* document = known;
  RQ3CAAToolsDummyPart* dummies = RQ3CAAToolsDummyPart::getInstance();
  if (fullFileName) {
    if (dummies->isADummyPart(product, 1, known, *fullFileName)) return 0;
  } else {
    // The dummy test's own look-up, asked here: no other tools object for it.
    CATUnicodeString name;
    document = nullptr;
    getDocumentFileName(product, document, name);
    if (dummies->isADummyPart(product, 1, document, name)) return 0;
  }
  if (!switcher) {
    op.fail(9001, "ip_switcher");
    return 0;
  }
  if (document || !!product->GetReferenceProduct()) return 0;
  // A part in visualisation mode has no reference until it is switched.
  EnumWorkMode mode = WORK_MODE_NONE;
  RQ3CAAToolsWorkModeServices::getWorkMode(product, mode);
  if (mode == WORK_MODE_VISU)
    switcher->setWorkMode(product, WORK_MODE_DEFAULT, WORK_MODE_VISU, CATUnicodeString(), 0);
  return !product->GetReferenceProduct() ? 1 : 0;
}
