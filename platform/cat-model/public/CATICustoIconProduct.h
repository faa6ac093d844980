// The host's icon customisation of a product's tree nodes, implemented by an
// application on an extension of the product. Each operation gives an icon
// name (empty: the host's own).
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

extern const IID IID_CATICustoIconProduct;

class CATICustoIconProduct : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The icon of a product node (a reference or an instance of a file).
  virtual HRESULT GetIconName(CATUnicodeString& name) = 0;
  // The icon of a component node (a product without a file of its own).
  virtual HRESULT GetComponentIconName(CATUnicodeString& name) = 0;
  // The other states the host shows.
  virtual HRESULT GetRootIconName(CATUnicodeString& name) = 0;
  virtual HRESULT GetUnloadedIconName(CATUnicodeString& name) = 0;
  virtual HRESULT GetBrokenIconName(CATUnicodeString& name) = 0;
  virtual HRESULT GetHiddenIconName(CATUnicodeString& name) = 0;
  virtual HRESULT GetVisualisationIconName(CATUnicodeString& name) = 0;
  virtual HRESULT GetOverlayIconName(CATUnicodeString& name) = 0;
};
CATDeclareHandler(CATICustoIconProduct, CATBaseUnknown);
