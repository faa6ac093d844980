// The contextual menu of a document: the submenu "CorCtxMenuAddin" with the
// reading of linked documents, shown in place of the host's menu when exactly
// one saved document of the five types is selected. The five classes differ
// only in the late type they extend.
#pragma once

#include "CATCmdStarter.h"
#include "CATExtIContextualMenu.h"

class CTXMenuDocumentAddin : public CATExtIContextualMenu {
  CATDeclareClass;

 public:
  // Builds the menu on the current editor's menu container; none without one.
  CTXMenuDocumentAddin();
  ~CTXMenuDocumentAddin() override;

  // Leaves the host's menu unless the selection qualifies (above); then
  // releases it and answers this menu (none when it could not be built).
  HRESULT GetContextualMenu(CATCmdContainer*& menu) override;

 private:
  CTXMenuDocumentAddin(const CTXMenuDocumentAddin&) = delete;
  CTXMenuDocumentAddin& operator=(const CTXMenuDocumentAddin&) = delete;
  static bool selectionQualifies();

  CATCmdContainer* _submenu = nullptr;    // one reference held
  CATCmdStarter* _read_linked = nullptr;  // one reference held
};

#define CTX_DECLARE_DOCUMENT_ADDIN(Class)     \
  class Class : public CTXMenuDocumentAddin { \
    CATDeclareClass;                          \
                                              \
   public:                                    \
    Class();                                  \
    ~Class() override;                        \
  };                                          \
  CATBaseUnknown* CreateTIECATIContextualMenu##Class()

CTX_DECLARE_DOCUMENT_ADDIN(CTXMenuCATAnalysisAddin);
CTX_DECLARE_DOCUMENT_ADDIN(CTXMenuCATDrawingAddin);
CTX_DECLARE_DOCUMENT_ADDIN(CTXMenuCATPartAddin);
CTX_DECLARE_DOCUMENT_ADDIN(CTXMenuCATProcessAddin);
CTX_DECLARE_DOCUMENT_ADDIN(CTXMenuCATProductAddin);
