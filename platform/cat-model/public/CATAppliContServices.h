// Applicative containers: containers of a document that hold an application's
// own features (the masks' "MSKContainer", ...). They are saved and read with
// the document.
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

class CATDocument;
class CATIContainer;

// The document's applicative container of that name, as the interface
// (counted); E_FAIL and null when the document has none.
HRESULT CATGetApplicativeContainer(void** container, CATDocument* document, const IID& iid,
                                   const CATUnicodeString& name);
// A new applicative container of the type ("CATFeatCont") and name, as the
// interface (counted). E_FAIL when the document already has one of that name,
// or for a null document or empty name. The document becomes modified.
HRESULT CATCreateApplicativeContainer(void** container, CATDocument* document, const char* type,
                                      const IID& iid, const char* superType, const CATUnicodeString& name);
// What the host does after a creation: S_OK for a container of the model.
HRESULT CATOmbPerformAfterContainerCreation(CATIContainer* container);
