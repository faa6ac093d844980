// An object that publishes knowledge parameters (the user properties of a
// product). Appending and removing come with the knowledge parameters.
#pragma once

#include "CATBaseUnknown.h"
#include "CATISpecObject.h"

extern const IID IID_CATIParmPublisher;

class CATIParmPublisher : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Appends to the list the direct children that answer the interface (by name,
  // "CATICkeParm"), in publication order.
  virtual void GetDirectChildren(const char* interfaceName, CATListValCATISpecObject_var& children) = 0;
};
CATDeclareHandler(CATIParmPublisher, CATBaseUnknown);
