// The host's work modes of product instances: 0 visualisation (only the cgr
// cache file is loaded, the instance has no reference product), 1 default,
// 2 BREP, 3 design. Switching an instance out of visualisation loads its
// reference's document; switching back unloads it when nothing else uses it.
#pragma once

#include "CATBaseUnknown.h"

class CATIProduct;

class CATPrsWorkModeServices {
 public:
  static HRESULT GetWorkMode(CATIProduct* product, int& mode);
  // Fails for a null product, a mode outside 0..3 or a reference that cannot be
  // loaded; may throw the host's CATError.
  static HRESULT SetWorkMode(CATIProduct* product, int mode);
};
