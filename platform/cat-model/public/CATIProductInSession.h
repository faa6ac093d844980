// The session state of a product instance: its active shape representation.
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

class CATILinkableObject;

extern const IID IID_CATIProductInSession;

class CATIProductInSession : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The active representation's name; empty when the default one is shown.
  virtual HRESULT GetActiveShapeName(CATUnicodeString& name) = 0;
  // Activates a representation (empty name: the default one) for this instance
  // only (allInstances 0) or for every instance of its reference (1; always so
  // on a reference). Fails for a name the product does not have.
  virtual HRESULT SetActiveShapeRep(const CATUnicodeString& name, int allInstances = 1) = 0;
  // The default 3D representation (counted), as the product's reference shows
  // it when loaded: a part's own document, else the loaded document of its
  // default representation; E_FAIL when it is not loaded (an instance in
  // visualisation mode, say).
  virtual HRESULT GetDefaultShapeRep(CATILinkableObject*& representation) = 0;
};
CATDeclareHandler(CATIProductInSession, CATBaseUnknown);
