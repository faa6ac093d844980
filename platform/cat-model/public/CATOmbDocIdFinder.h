// Turns a document's storage into its identifier without loading it.
#pragma once

#include "CATUnicodeString.h"

class CATIDocId;

class CATOmbDocIdFinder {
 public:
  // The identifier (counted) of the document stored as storageName in the
  // storage kind ("File": a path, the DLName form too) with that document type
  // ("catalog", "CATPart", ...). E_FAIL and null for another storage kind, an
  // empty type or a file that does not exist.
  static HRESULT RecoverDocId(const CATUnicodeString& storage, const CATUnicodeString& storageName,
                              const CATUnicodeString& type, CATIDocId*& id);
};
