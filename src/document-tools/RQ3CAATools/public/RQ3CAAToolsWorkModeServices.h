// Reading and setting the work mode of a product through the host's work-mode
// services, and the process-wide flag that allows switching at all (switches
// are made only while CATIA's cache is active).
#pragma once

#include "WinTypes.h"

class CATIProduct;

// The work modes the system knows; 0 is the answer of a failed read.
enum EnumWorkMode {
  WORK_MODE_NONE = 0,
  WORK_MODE_VISU = 1,     // host mode 0: only the cgr cache file is loaded
  WORK_MODE_DEFAULT = 2,  // host mode 1
  WORK_MODE_BREP = 3,     // host mode 2
  WORK_MODE_DESIGN = 4    // host mode 3
};

class RQ3CAAToolsWorkModeServices {
 public:
  // The host's mode, falling back on the name test of visualisation mode.
  static HRESULT getWorkMode(CATIProduct* product, EnumWorkMode& mode);
  // The mode as the host reports it; mode 0 whenever the result is a failure.
  static HRESULT getWorkModeCAA(CATIProduct* product, EnumWorkMode& mode);
  // Whether the master representation of a part is its cgr cache file; E_FAIL
  // when the representation is not that of a part.
  static HRESULT isVisualWorkMode(CATIProduct* product, unsigned char& visual);
  // Switches the product. 1 (nothing done) while the cache flag is off; E_FAIL
  // when the switch fails or the mode read back is not the one asked for.
  static HRESULT setWorkMode(CATIProduct* product, EnumWorkMode mode);
  static HRESULT setCatiaCacheActivated(unsigned char activated);

 private:
  static unsigned char _catia_cache_activated;  // true at load
};
