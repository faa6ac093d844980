// A container of a document: the root container (the part feature, bodies and
// features of a part), an applicative container ("MSKContainer",
// "CATElecBehaviourCont", "CATXDocLinkCont", ...) or the compound container
// that holds a document's containers. Its late type (IsA) is its container type.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListValCATBaseUnknown_var.h"

extern const IID IID_CATIContainer;

class CATIContainer : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // A new list (the caller deletes it) of the members answering the interface
  // (by name: "CATISpecObject" for features, "CATIContainer" for the containers
  // of the compound container), in the container's order.
  virtual HRESULT ListMembersHere(const char* interfaceName, CATListValCATBaseUnknown_var*& members) = 0;
  // Takes a feature the container holds out of it, with its components; the
  // document becomes modified. E_FAIL for anything the container does not
  // hold (a feature of another container included).
  virtual HRESULT Remove(CATBaseUnknown* member) = 0;
};
CATDeclareHandler(CATIContainer, CATBaseUnknown);
