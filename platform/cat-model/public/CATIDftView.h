// Drafting side of a view: its generative view.
#pragma once

#include "CATBaseUnknown.h"

class CATIDftGenView;
extern const IID IID_CATIDftView;

class CATIDftView : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Counted; E_FAIL and null for a view that is not generated (no shown document).
  virtual HRESULT GetGenView(CATIDftGenView*& genView) = 0;
};
CATDeclareHandler(CATIDftView, CATBaseUnknown);
