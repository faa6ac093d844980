// The host's automation object of the application, had from the frame
// (CATApplicationFrame::QueryInterface).
#pragma once

#include "CATBSTR.h"
#include "CATBaseUnknown.h"
#include "SystemConfiguration.h"

extern const IID IID_CATIAApplication;

class CATIAApplication : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // VARIANT_FALSE when the host runs without its window (in batch).
  virtual HRESULT get_Visible(CAT_VARIANT_BOOL& visible) = 0;
  virtual HRESULT put_Visible(CAT_VARIANT_BOOL visible) = 0;
  // The full path of the host's program.
  virtual HRESULT get_FullName(CATBSTR& fullName) = 0;
  // A new counted object: the caller releases it.
  virtual HRESULT get_SystemConfiguration(SystemConfiguration*& configuration) = 0;
};
