// The drafting services of a drawing document (answered by "CATDrawing" documents).
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATIDftDocumentServices;

class CATIDftDocumentServices : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The drawing root as the interface (CATIDrawing; counted).
  virtual HRESULT GetDrawing(const IID& iid, void** drawing) = 0;
};
CATDeclareHandler(CATIDftDocumentServices, CATBaseUnknown);
