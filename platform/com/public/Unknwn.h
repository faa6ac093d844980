// IUnknown: the root of every COM object. A new object holds one reference;
// AddRef and Release return the new count and Release deletes at zero.
#pragma once

#include "WinTypes.h"

extern const IID IID_IUnknown;
extern const IID IID_NULL;

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;
