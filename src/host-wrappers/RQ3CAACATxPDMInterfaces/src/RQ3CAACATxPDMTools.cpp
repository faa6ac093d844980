/*
 * Answers both lookups with success and nothing found: the item pointer is nulled and the text
 * emptied, whatever product is passed.
 */
#include "RQ3CAACATxPDMTools.h"

CATImplementClass(RQ3CAACATxPDMTools, Implementation, CATBaseUnknown, CATnull);

RQ3CAACATxPDMTools::RQ3CAACATxPDMTools() = default;

RQ3CAACATxPDMTools::~RQ3CAACATxPDMTools() = default;

HRESULT RQ3CAACATxPDMTools::getPDMItem(CATIProduct*, RQ3CAACATIxPDMItem*& item) {
  item = nullptr;
  return S_OK;
}

HRESULT RQ3CAACATxPDMTools::getCurrentImplementationInfo(CATUnicodeString& info) {
  info = CATUnicodeString();
  return S_OK;
}
