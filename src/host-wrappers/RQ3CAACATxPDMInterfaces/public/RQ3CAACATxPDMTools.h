// Tools of the host's xPDM interface, under the system's own name. No item is
// ever found and no implementation is reported.
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

class CATIProduct;
class RQ3CAACATIxPDMItem;

class RQ3CAACATxPDMTools : public CATBaseUnknown {
  CATDeclareClass;

 public:
  ~RQ3CAACATxPDMTools() override;

  // A null item: callers treat it as a failure of their own.
  static HRESULT getPDMItem(CATIProduct* product, RQ3CAACATIxPDMItem*& item);
  // An empty text.
  static HRESULT getCurrentImplementationInfo(CATUnicodeString& info);

 protected:
  RQ3CAACATxPDMTools();
};
