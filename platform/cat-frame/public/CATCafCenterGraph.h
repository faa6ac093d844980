// The host's service that scrolls a window's specification tree so that the
// objects of a selection set show. The stand-in records each centring
// (catframe::graphCentrings).
#pragma once

#include "WinTypes.h"

class CATFrmWindow;

class CATCafCenterGraph {
 public:
  // On the current selection, or on the highlighted set.
  enum CenterMode { OnCSO = 0, OnHSO = 1 };
  // Centres the specification tree of the window; E_FAIL for a null or deleted window.
  static HRESULT CenterGraph(CATFrmWindow* window, CenterMode mode);
};
