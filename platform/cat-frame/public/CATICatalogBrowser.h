// The host's catalog browser: one catalog document shown at a time, a current
// chapter in it (from the root chapter down through chapter descriptions) and
// at most one selected description of that chapter.
//
// The component path is the names of the chapters from the root chapter to
// the current one, then the name of the selected description, if any.
//
// Showing a catalog (OpenCatalog) loads its document when needed and locks it
// (CATLockDocument); the browser never unlocks it: whoever wants the catalog
// out of the session unlocks it. The browser sends its notifications from its
// dialog to its dialog, so they climb to the dialog's father commands
// (CATCommand.h): change-chapter when another catalog or chapter is shown
// (from the event loop when the browser shows a catalog itself, at once when
// the user acts), select-description when the user selects one, close when
// the user closes the browser (the browser closes after the callbacks ran,
// unless they closed it). The user's acts are catframe:: functions
// (CATFrameStandIn.h).
#pragma once

#include "CATBaseUnknown.h"
#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"

class CATDialog;
class CATICatalog;
class CATICatalogDescription;
class CATIDocId;
class CATNotification;
extern const IID IID_CATICatalogBrowser;

class CATICatalogBrowser : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The browser's dialog (borrowed); E_FAIL and null once closed.
  virtual HRESULT GetDialog(CATDialog*& dialog) = 0;
  // The catalog shown (counted); E_FAIL and null when none.
  virtual HRESULT GetCurrentCatalog(CATICatalog*& catalog) = 0;
  // Its storage name; E_FAIL and empty when none.
  virtual HRESULT GetCurrentCatalogPath(CATUnicodeString& path) = 0;
  // The selected description (counted); E_FAIL and null when none.
  virtual HRESULT GetSelectedDescription(CATICatalogDescription*& description) = 0;
  // A new list (the caller deletes it) of the component path; E_FAIL and null
  // when no catalog is shown.
  virtual HRESULT GetCurrentCompPath(CATListValCATUnicodeString*& path) = 0;
  // Shows the component path: the first name must be the root chapter's; each
  // next name a description of the chapter reached, a chapter description
  // going down, any other selected (without notification), names after that
  // ignored. E_FAIL, nothing changed, without catalog or when the first name
  // is not the root chapter's.
  virtual HRESULT SetCurrentCompPath(const CATListValCATUnicodeString& path) = 0;
  // Shows the catalog document of the identifier at its root chapter, nothing
  // selected. E_FAIL, nothing changed, for a file that is not a catalog
  // document of the stand-in, or once closed.
  virtual HRESULT OpenCatalog(CATIDocId* id) = 0;
  // The browser's notifications (its own objects; null once closed).
  virtual CATNotification* GetCloseNotification() = 0;
  virtual CATNotification* GetSelectDescriptionNotification() = 0;
  virtual CATNotification* GetChangeChapterNotification() = 0;
  // Closes the browser before it is released: its dialog is deleted from the
  // event loop. Once only; S_FALSE after.
  virtual HRESULT CloseBrowser() = 0;
};
CATDeclareHandler(CATICatalogBrowser, CATBaseUnknown);
