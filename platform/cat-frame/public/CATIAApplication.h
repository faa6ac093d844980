// The host's automation object of the application, had from the frame
// (CATApplicationFrame::QueryInterface).
#pragma once

#include "CATBSTR.h"
#include "CATBaseUnknown.h"
#include "SystemConfiguration.h"

class CATIADocuments;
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
  // The session's documents collection (counted); E_FAIL and null without session.
  virtual HRESULT get_Documents(CATIADocuments*& documents) = 0;
  // Starts the host command of that (localized) title; the stand-in records the
  // title (cathost::commandsStarted) and answers S_OK.
  virtual HRESULT StartCommand(const CATBSTR& commandTitle) = 0;
  // Whether the host asks the user about files (overwriting, missing links)
  // while automation saves; VARIANT_TRUE at the start.
  virtual HRESULT get_DisplayFileAlerts(CAT_VARIANT_BOOL& alerts) = 0;
  virtual HRESULT put_DisplayFileAlerts(CAT_VARIANT_BOOL alerts) = 0;
};
