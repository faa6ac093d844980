// The icon of a product's tree nodes, a data extension of the mask feature
// ("MSKExtensionLT"): the product and component icons, and the mask's icon
// laid over every tree node of the product in the window of its root's document.
#pragma once

#include "CATICustoIconProduct.h"

class MSKEProductIcon : public CATICustoIconProduct {
  CATDeclareClass;

 public:
  static const char* const _CtePRODUCT_ICON;    // "I_Mav2PRDProduct"
  static const char* const _CteCOMPONENT_ICON;  // "I_Mav2PRDComponent"

  MSKEProductIcon();
  ~MSKEProductIcon() override;

  HRESULT GetIconName(CATUnicodeString& name) override;
  HRESULT GetComponentIconName(CATUnicodeString& name) override;
  // The host's other states keep the host's own icons.
  HRESULT GetRootIconName(CATUnicodeString& name) override;
  HRESULT GetUnloadedIconName(CATUnicodeString& name) override;
  HRESULT GetBrokenIconName(CATUnicodeString& name) override;
  HRESULT GetHiddenIconName(CATUnicodeString& name) override;
  HRESULT GetVisualisationIconName(CATUnicodeString& name) override;
  HRESULT GetOverlayIconName(CATUnicodeString& name) override;

 private:
  MSKEProductIcon(const MSKEProductIcon&) = delete;
  MSKEProductIcon& operator=(const MSKEProductIcon&) = delete;
  // Both named icons: the icon given, the overlay painted on the product's nodes.
  HRESULT paint(CATUnicodeString& name, const char* icon, const IID& baseInterface);
};

CATBaseUnknown* CreateTIECATICustoIconProductMSKEProductIcon();
