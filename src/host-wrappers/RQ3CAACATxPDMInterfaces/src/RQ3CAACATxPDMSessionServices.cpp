/*
 * Answers the session calls with success and without looking at a session. The item list pointer
 * is set to null, the save message is emptied, and no file is written or name kept. S_OK therefore
 * does not mean there is a list to walk.
 */
#include "RQ3CAACATxPDMSessionServices.h"

CATImplementClass(RQ3CAACATxPDMSessionServices, Implementation, CATBaseUnknown, CATnull);

RQ3CAACATxPDMSessionServices::RQ3CAACATxPDMSessionServices() = default;

RQ3CAACATxPDMSessionServices::~RQ3CAACATxPDMSessionServices() = default;

HRESULT RQ3CAACATxPDMSessionServices::GetxPDMItemsInSession(CATListPtrRQ3CAACATIxPDMItem*& items) {
  items = nullptr;
  return S_OK;
}

HRESULT RQ3CAACATxPDMSessionServices::SaveSessionToDirectory(const char*, CATUnicodeString& message,
                                                             CATListPtrRQ3CAACATIxPDMItem*,
                                                             CATListValCATUnicodeString*) {
  message = CATUnicodeString();
  return S_OK;
}

HRESULT RQ3CAACATxPDMSessionServices::SetInitialDocFileName(RQ3CAACATIxPDMItem&, const CATUnicodeString&) {
  return S_OK;
}
