// The work space's product masks: the status the companion returns, stored
// as "Mask" with "MaskModified" until it is written onto the CATIA products.
#include "CATIProduct.h"
#include "PROCManager.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CAAVekTrace.h"
#include "RQ3CAAVekWorkSpace.h"

namespace {

const CATUnicodeString kMask("Mask");
const CATUnicodeString kMaskModified("MaskModified");
// The secondary-part bit of a mask value.
const int kSecondaryPartBit = 2;

int withSecondaryBitOf(int value, int source) {
  return (value & ~kSecondaryPartBit) | (source & kSecondaryPartBit);
}

}  // namespace

long RQ3CAAVekWorkSpace::computeAndUpdateMaskProperty(int mask) {
  rq3vek::Trace trace(_CteCLASS_NAME, "computeAndUpdateMaskProperty");
  PROCManager* process = PROCManager::getInstance();
  if (!process->manageSavableStatusForNonSave() || process->isProcessLifeCycleFactory()) {
    addIntegerProperty(kMask, mask);
    addBooleanProperty(kMaskModified, 1);
    return trace.end(0L);
  }
  int current = getIntegerProperty(kMask);
  if (current < 0) {
    addIntegerProperty(kMask, 0);
    addBooleanProperty(kMaskModified, 0);
    current = 0;
  }
  // The secondary-part bit is the model's, not the companion's.
  const int value = withSecondaryBitOf(mask, current);
  rq3vek::journal()->writeMsg("new_mask=%d", value);
  if (value != current) {
    addIntegerProperty(kMask, value);
    addBooleanProperty(kMaskModified, 1);
  }
  return trace.end(0L);
}

long RQ3CAAVekWorkSpace::applyMaskForWorkspace(CATIProduct* product, int currentMask) {
  rq3vek::Trace trace(_CteCLASS_NAME, "applyMaskForWorkspace");
  if (!product) product = _p_active_product;
  if (!product) {
    trace.error(rq3vek::kNullObject, "pi_prod");
    return trace.end(static_cast<long>(E_FAIL));
  }
  PROCManager* process = PROCManager::getInstance();
  long rc = 0;
  if (process->manageSavableStatusForNonSave()) {
    if (!getBooleanProperty(kMaskModified)) return trace.end(0L);
    int value = getIntegerProperty(kMask);
    if (currentMask != -1) value = withSecondaryBitOf(value, currentMask);
    rc = RQ3CAAToolsMask::setMask(product, value, 1);
  } else if (process->isCommandSave() || process->isCommandSaveAs()) {
    rc = RQ3CAAToolsMask::setMask(product, getIntegerProperty(kMask), 1);
    // A mask the model does not know (-1) is refused as invalid: nothing to write.
    if (rc == E_INVALIDARG) rc = 0;
  }
  if (rc < 0) trace.error(rq3vek::kFailedCall, "RQ3CAAToolsMask::setMask");
  return trace.end(rc);
}
