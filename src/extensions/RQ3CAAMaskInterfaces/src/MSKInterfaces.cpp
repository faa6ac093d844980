#include "MSKIFeatExtAccess.h"
#include "MSKIMaskManager.h"
#include "MSKIProductMask.h"

// The macros carry their own terminators.
// clang-format off
CATImplementInterfaceWithIID(MSKIMaskManager, CATBaseUnknown,
                             {0x892F3277, 0x169C, 0x4418, {0x91, 0x89, 0xE9, 0x55, 0x90, 0x0D, 0x42, 0xC7}})
CATImplementInterfaceWithIID(MSKIProductMask, CATBaseUnknown,
                             {0xB9768406, 0x35BC, 0x4E80, {0x94, 0x95, 0x8D, 0x51, 0x3B, 0x2F, 0xDA, 0x7D}})
CATImplementInterfaceWithIID(MSKIFeatExtAccess, CATBaseUnknown,
                             {0x9205E574, 0xADC6, 0x4AD4, {0x8C, 0x44, 0x49, 0x9A, 0x63, 0x53, 0xF2, 0x48}})
