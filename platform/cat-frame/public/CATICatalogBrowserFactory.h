// The maker of the host's catalog browser, answered by every editor while a
// host with a frame runs (QueryInterface on CATFrmEditor::GetCurrentEditor()).
#pragma once

#include "CATBaseUnknown.h"
#include "CATDialog.h"

class CATICatalogBrowser;
extern const IID IID_CATICatalogBrowserFactory;

// The style that opens no catalog at first.
#define CATCatalogBrowserNoDefaultCatalog 0x200000

class CATICatalogBrowserFactory : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // A new browser (counted): its dialog, a dialog of the host's main window,
  // hidden. With any style but CATCatalogBrowserNoDefaultCatalog it shows the
  // default catalog (catframe::setDefaultCatalog) when there is one; its
  // change-chapter notification for it comes from the event loop. The two
  // integers are the host's (1 and 1) and change nothing here. E_FAIL, null,
  // without frame.
  virtual HRESULT CreateCatalogBrowser(CATICatalogBrowser*& browser, CATDlgStyle style, int first,
                                       int second) = 0;
};
CATDeclareHandler(CATICatalogBrowserFactory, CATBaseUnknown);
