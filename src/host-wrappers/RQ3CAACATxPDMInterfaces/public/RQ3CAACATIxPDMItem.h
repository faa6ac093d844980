// A PDM item of the host's xPDM interface, under the system's own name. The
// system does not use xPDM: the item wraps no PDM object and every operation
// answers success with an empty result.
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

class RQ3CAACATIxPDMItem : public CATBaseUnknown {
  CATDeclareClass;

 public:
  RQ3CAACATIxPDMItem();
  // The argument is not kept.
  explicit RQ3CAACATIxPDMItem(CATBaseUnknown* object);
  explicit RQ3CAACATIxPDMItem(const CATBaseUnknown_var& object);
  ~RQ3CAACATIxPDMItem() override;

  // Null.
  CATBaseUnknown* GetPDMItem();
  // An empty name.
  HRESULT GetDocFileName(CATUnicodeString& name);
  // false.
  HRESULT NeedToBeSaved(bool& needed);
  HRESULT NeedToBeSaved(unsigned char& needed);
  // Nothing is stored.
  HRESULT SetProperty(const CATUnicodeString& name, const CATUnicodeString& value);

 private:
  CATBaseUnknown* _p_pdm_object;
};
