// The code extension of "QVRootObject" through which the host makes root objects.
#pragma once

#include "CATICreateInstance.h"

class QVCreateRootObjInstance : public CATICreateInstance {
  CATDeclareClass;

 public:
  QVCreateRootObjInstance();
  ~QVCreateRootObjInstance() override;

  // A new QVRootObject (a CATBaseUnknown*, counted for the caller); 0, or
  // E_OUTOFMEMORY when it cannot be made.
  HRESULT CreateInstance(void** object) override;

 private:
  QVCreateRootObjInstance(const QVCreateRootObjInstance&) = delete;
  QVCreateRootObjInstance& operator=(const QVCreateRootObjInstance&) = delete;
};

// The host's creation function of the pair (CATICreateInstance, QVCreateRootObjInstance).
CATBaseUnknown* CreateTIECATICreateInstanceQVCreateRootObjInstance();
