// The generative side of a view generated from a part or product.
#pragma once

#include "CATBaseUnknown.h"

class CATISpecObject;
extern const IID IID_CATIDftGenView;

class CATIDftGenView : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The view's specification (counted); its IsUpToDate tells whether the view
  // follows the shown document.
  virtual HRESULT GetSpec(CATISpecObject*& spec) = 0;
  // Updates the view from the shown document (recorded: catmodel::events("updateView")).
  virtual HRESULT Update() = 0;
};
CATDeclareHandler(CATIDftGenView, CATBaseUnknown);
