// The automation view of a drawing view.
#pragma once

#include "CATIABase.h"

extern const IID IID_CATIADrawingView;

class CATIADrawingView : public virtual CATIABase {
  CATDeclareInterface;

 public:
  // VARIANT_TRUE when the view is locked (it is not updated).
  virtual HRESULT get_LockStatus(CAT_VARIANT_BOOL& locked) = 0;
};
CATDeclareHandler(CATIADrawingView, CATBaseUnknown);
