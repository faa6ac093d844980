// Instantiation of a feature catalog's startup (a feature type with its
// attributes) into a container. Catalogs are installation resources: a test
// defines them (catmodel::defineStartup, CATModelStandIn.h).
#pragma once

#include "CATISpecObject.h"
#include "CATUnicodeString.h"

class CATIContainer;

class CATOsmSUHandler {
 public:
  CATOsmSUHandler(const CATUnicodeString& startupType, const CATUnicodeString& clientId,
                  const CATUnicodeString& catalogName);

  // A new feature of the startup in the container, with the startup's
  // attributes (no values yet). E_FAIL when the catalog is not defined, does
  // not have the startup, belongs to another client, or the container is null.
  HRESULT Instanciate(CATISpecObject_var& result, CATIContainer* container, const CATUnicodeString& name);

 private:
  CATUnicodeString _type, _client, _catalog;
};
