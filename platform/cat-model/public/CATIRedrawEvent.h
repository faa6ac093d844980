// Asks the host to repaint an object's nodes in the specification tree. The
// stand-in records each request (catmodel::events("redraw")).
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATIRedrawEvent;

class CATIRedrawEvent : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual void Redraw() = 0;
};
CATDeclareHandler(CATIRedrawEvent, CATBaseUnknown);
