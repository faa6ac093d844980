// Product masks: the one place where the system reads, sets and clears the
// mask of a product through the session's mask manager (MSKIMaskManager).
// Mask values run from 0 to 10: bits 1 locked, 2 not configured, 4 dummy part,
// 8 catalog component; 0 means no mask. Results: 0, E_FAIL, E_INVALIDARG or
// the mask manager's own.
#pragma once

#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATIProduct;

class RQ3CAAToolsMask {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAToolsMask::"

  // The product's mask (0 when it has none).
  static long getMask(CATIProduct* product, int* value);
  static long getMask(CATIProduct* product, int& value);
  // Stores the value on the product; 0 removes its masks. A root product is
  // left alone unless the status is managed on the root. With
  // applyDummyPartRule, a dummy part keeps its dummy bit: (value & 2) | 4.
  static long setMask(CATIProduct* product, int value, unsigned char applyDummyPartRule);
  // Clears the masks of the product's reference and of every product below it.
  static long removeAllMasks(CATIProduct* product);
};
