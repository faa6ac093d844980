// The worker of the refresh command. Lives for one run.
#pragma once

#include "RQ3CAACmdFactory.h"

class RQ3CAACmdRefreshDocumentInCatalogFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdRefreshDocumentInCatalogFactory::"

  // "catia_options.txt" written, then "RefreshDocumentInCatalog" sent with the
  // lock identifier (no answer is waited for). E_FAIL when the options file
  // cannot be written (reported 9201).
  HRESULT startRefreshDocumentInCatalogProcess(long lockId, int commandId);
};
