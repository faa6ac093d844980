// Session services of the host's xPDM interface, under the system's own name.
// Nothing is registered or saved: every operation answers success with an
// empty result.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"

class RQ3CAACATIxPDMItem;
class CATListPtrRQ3CAACATIxPDMItem;

class RQ3CAACATxPDMSessionServices : public CATBaseUnknown {
  CATDeclareClass;

 public:
  ~RQ3CAACATxPDMSessionServices() override;

  // A null list: callers test the pointer before walking it.
  static HRESULT GetxPDMItemsInSession(CATListPtrRQ3CAACATIxPDMItem*& items);
  // An empty message; nothing is written and both lists are left as given.
  static HRESULT SaveSessionToDirectory(const char* directory, CATUnicodeString& message,
                                        CATListPtrRQ3CAACATIxPDMItem* items,
                                        CATListValCATUnicodeString* names);
  // Nothing is stored.
  static HRESULT SetInitialDocFileName(RQ3CAACATIxPDMItem& item, const CATUnicodeString& name);

 protected:
  RQ3CAACATxPDMSessionServices();
};
