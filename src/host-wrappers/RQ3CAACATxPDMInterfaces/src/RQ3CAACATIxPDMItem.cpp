/*
 * Answers every PDM item call with success and an empty result: no object, an empty file name,
 * nothing to save. The constructors drop their argument and leave the held pointer null, so
 * GetPDMItem gives null and no reference is counted.
 */
#include "RQ3CAACATIxPDMItem.h"

CATImplementClass(RQ3CAACATIxPDMItem, Implementation, CATBaseUnknown, CATnull);

RQ3CAACATIxPDMItem::RQ3CAACATIxPDMItem() : _p_pdm_object(nullptr) {}

RQ3CAACATIxPDMItem::RQ3CAACATIxPDMItem(CATBaseUnknown*) : _p_pdm_object(nullptr) {}

RQ3CAACATIxPDMItem::RQ3CAACATIxPDMItem(const CATBaseUnknown_var&) : _p_pdm_object(nullptr) {}

RQ3CAACATIxPDMItem::~RQ3CAACATIxPDMItem() = default;

CATBaseUnknown* RQ3CAACATIxPDMItem::GetPDMItem() { return _p_pdm_object; }

HRESULT RQ3CAACATIxPDMItem::GetDocFileName(CATUnicodeString& name) {
  name = CATUnicodeString();
  return S_OK;
}

HRESULT RQ3CAACATIxPDMItem::NeedToBeSaved(bool& needed) {
  needed = false;
  return S_OK;
}

HRESULT RQ3CAACATIxPDMItem::NeedToBeSaved(unsigned char& needed) {
  needed = 0;
  return S_OK;
}

HRESULT RQ3CAACATIxPDMItem::SetProperty(const CATUnicodeString&, const CATUnicodeString&) { return S_OK; }
