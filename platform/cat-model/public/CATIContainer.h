// A container of a document (its root container for now). Member listings come
// with the containers of applicative data.
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATIContainer;

class CATIContainer : public virtual CATBaseUnknown {
  CATDeclareInterface;
};
CATDeclareHandler(CATIContainer, CATBaseUnknown);
