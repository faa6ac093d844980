// Values of graphic properties read from CATIVisProperties.
#pragma once

#include "WinTypes.h"

// The show attribute: 0 and 2 shown, 1 and 3 hidden (the host's values).
typedef int CATShowAttribut;
#define CATShowAttr 0
#define CATNoShowAttr 1

class CATVisPropertiesValues {
 public:
  // E_FAIL when the show attribute was not read into these values.
  HRESULT GetShowAttr(CATShowAttribut& show) const;
  void SetShowAttr(CATShowAttribut show);
  // Values read with the show attribute unreadable.
  void ClearShowAttr() { _hasShow = false; }

 private:
  bool _hasShow = false;
  CATShowAttribut _show = CATShowAttr;
};
