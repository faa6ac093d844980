// The worker of the load-all command. Without catalog browser it does
// nothing and succeeds. Lives for one run.
#pragma once

#include "RQ3CAACmdFactory.h"

class RQ3CAACmdLoadAllDocumentsInCatalogFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdLoadAllDocumentsInCatalogFactory::"

  // The catalog shown is shown again, "catia_options.txt", "CADFilesInSession.txt"
  // and "documents.txt" (the catalog) written, "LoadAllDocumentsInCatalog" sent
  // and its answer waited for. When the result file lists documents after its
  // status, the catalog is closed, unlocked in the session and shown again.
  // E_FAIL for a failed step (reported 9101) or a result other than ok
  // (message 11102).
  HRESULT startLoadAllDocumentsInCatalogProcess(long lockId, int commandId);
};
