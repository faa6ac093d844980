// The host's automation object for its version and platform.
#pragma once

#include "CATBSTR.h"
#include "CATBaseUnknown.h"

extern const IID IID_SystemConfiguration;

class SystemConfiguration : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual HRESULT get_Version(CATLONG& version) = 0;
  virtual HRESULT get_Release(CATLONG& release) = 0;
  virtual HRESULT get_ServicePack(CATLONG& servicePack) = 0;
  // Such as "win_b64".
  virtual HRESULT get_OperatingSystem(CATBSTR& operatingSystem) = 0;
};
