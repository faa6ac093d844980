// The level of the running host: version, release and service pack.
#pragma once

#include "WinTypes.h"

struct CATIALevelInfo {
  int version;
  int release;
  int servicePack;
};

// S_OK and the level; E_FAIL when the host cannot tell (no host, or the test
// made it fail: CATHostStandIn.h).
HRESULT CATGetCATIALevelInfo(CATIALevelInfo* info);
