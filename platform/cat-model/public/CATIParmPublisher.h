// An object that publishes knowledge parameters and parameter sets: the user
// properties of a product, a parameter set, a feature (the part feature, a
// process), a product reference, the analysis manager, the drawing. Its
// children are kept in publication order.
#pragma once

#include "CATBaseUnknown.h"
#include "CATIContainer.h"
#include "CATISpecObject.h"

extern const IID IID_CATIParmPublisher;

class CATIParmPublisher : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Appends to the list the direct children that answer the interface (by name,
  // "CATICkeParm"; null: every child), in publication order.
  virtual void GetDirectChildren(const char* interfaceName, CATListValCATISpecObject_var& children) = 0;
  // The same, depth first through the children that publish in their turn
  // (parameter sets): a child, then what it publishes.
  virtual void GetAllChildren(const char* interfaceName, CATListValCATISpecObject_var& children) = 0;
  // Publishes a parameter or a parameter set of the same document at the end. A
  // parameter that was never published takes the publisher's path in its full
  // name ("Part1\Properties\" for user properties; none elsewhere). E_FAIL for
  // another object, one of another document or one published already; the
  // document becomes modified.
  virtual HRESULT Append(const CATISpecObject_var& child) = 0;
  // Removes a published parameter (it has no publisher any more). E_FAIL when it
  // is not a parameter this publisher publishes.
  virtual HRESULT RemoveChild(const CATISpecObject_var& child) = 0;
  // The container of the publisher's document where its parameters and sets are
  // made (CATICkeParmFactory, CATICkeRelationFactory); NULL_var once detached.
  virtual CATIContainer_var GetContainer() = 0;
};
CATDeclareHandler(CATIParmPublisher, CATBaseUnknown);
