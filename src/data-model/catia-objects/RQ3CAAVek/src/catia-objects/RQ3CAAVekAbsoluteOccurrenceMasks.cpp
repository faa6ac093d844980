// What a CATIA-side occurrence carries back into CATIA or computes for it:
// the product mask, the CATIA order through the customer hook, and the PDM
// attributes written as instance properties of the instance in its parent.
#include "CATIPrdProperties.h"
#include "CATIProduct.h"
#include "CATSession.h"
#include "CATSessionServices.h"
#include "PROCManager.h"
#include "RQ3CAALocaleEnv.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsInstanceProperty.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOccurrenceNames.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekRelativeOccurrence.h"
#include "RQ3CAAVekWorkSpace.h"
#include "RQ3ICAAEntryPoints.h"
#include "TYPVectorCATUnicodeString.h"
#include "VekConstants.h"
#include "WinError.h"

using namespace rq3vek::occurrence;

namespace {

// The name the order has on the CATIA instance. The model holds its own copy under kCATIAOrder,
// and setCATIAOrderInstanceProperty carries one to the other.
const CATUnicodeString kCATIAOrderProperty("CATIA Order");
// This name and the two below are compared with a mapping key once its type letter and first "_"
// are cut off, so "s__InstanceName" matches "_InstanceName".
const CATUnicodeString kRenameName("_InstanceName");
const CATUnicodeString kDescriptionName("_DescriptionInst");
const CATUnicodeString kActivationStateName("_ComponentActivationState");
// A bit value, not a bit position: it is applied with & and ~ directly.
constexpr int kNotConfiguredBit = 2;

using PropertyType = RQ3CAAToolsInstanceProperty::EnumPropertyType;

// The type of a typed attribute key: its letter before the "_" at position 1.
bool typeOfKey(const CATUnicodeString& key, PropertyType& type) {
  // The first "_" has to sit at position 1, so "s_Name" passes while "Name" and "_Name" are
  // refused.
  if (key.SearchSubString("_") != 1) return false;
  const CATUnicodeString letter = key.SubString(0, 1);
  // The letters are case-sensitive, and both "s" and "a" map to a string. On an unknown letter the
  // method returns false and leaves type as the caller set it.
  if (letter == "s" || letter == "a")
    type = RQ3CAAToolsInstanceProperty::PROPERTY_STRING;
  else if (letter == "i")
    type = RQ3CAAToolsInstanceProperty::PROPERTY_INTEGER;
  else if (letter == "b")
    type = RQ3CAAToolsInstanceProperty::PROPERTY_BOOLEAN;
  else if (letter == "d")
    type = RQ3CAAToolsInstanceProperty::PROPERTY_REAL;
  else
    return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- masks

HRESULT RQ3CAAVekAbsoluteOccurrence::computeAndUpdateMaskProperty(int mask) {
  EMHOperation trace(_CteCLASS_NAME, "computeAndUpdateMaskProperty");
  // When non-save handling is off, the computed mask is stored as given and flagged as modified,
  // without the merge and comparison done further down.
  if (!PROCManager::getInstance()->manageSavableStatusForNonSave()) {
    addIntegerProperty(kMask, mask);
    addBooleanProperty(kMaskModified, 1);
    return trace.end(S_OK);
  }
  int stored = getIntegerProperty(kMask);
  // A negative value counts as no mask yet. It becomes 0 and unmodified, so a computed mask of 0
  // then leaves the occurrence unmodified instead of causing a write.
  if (stored < 0) {
    addIntegerProperty(kMask, 0);
    addBooleanProperty(kMaskModified, 0);
    stored = 0;
  }
  // The not-configured state read from CATIA stays.
  const int value = (mask & ~kNotConfiguredBit) | (stored & kNotConfiguredBit);
  // With mask 5 and stored 2 the value is 5 | 2 = 7. With mask 3 and stored 0 the incoming
  // not-configured bit is dropped and the value is 1.
  rq3vek::journal()->writeMsg("new_mask=%d", value);
  // An unchanged value does not clear kMaskModified, so a change noted earlier and not yet applied
  // is still seen by applyMaskForAbsOcc.
  if (value != stored) {
    addIntegerProperty(kMask, value);
    addBooleanProperty(kMaskModified, 1);
  }
  return trace.end(S_OK);
}

// Writes the mask kept in kMask, as computeAndUpdateMaskProperty left it, to the CATIA product.
HRESULT RQ3CAAVekAbsoluteOccurrence::applyMaskForAbsOcc() {
  EMHOperation trace(_CteCLASS_NAME, "applyMaskForAbsOcc");
  if (!_pi_catiproduct)
    return trace.fail(rq3vek::kNullObject, "_pi_catiproduct", static_cast<HRESULT>(E_FAIL));
  PROCManager* process = PROCManager::getInstance();
  const bool nonSave = process->manageSavableStatusForNonSave();
  const bool save = process->isCommandSave() || process->isCommandSaveAs();
  // With non-save handling on, kMaskModified alone decides. With it off, Save and SaveAs write the
  // mask whether it changed or not, and other commands leave the product untouched.
  if ((!nonSave && !save) || (nonSave && !getBooleanProperty(kMaskModified))) return trace.end(S_OK);
  const HRESULT rc = RQ3CAAToolsMask::setMask(_pi_catiproduct, getIntegerProperty(kMask), 1);
  // In a save a value CATIA refuses (a missing mask too) is no failure.
  if (!nonSave && rc == E_INVALIDARG) return trace.end(S_OK);
  // With non-save handling on, E_INVALIDARG also arrives here and is returned like other failures.
  if (FAILED(rc)) trace.fail(rq3vek::kFailedCall, "RQ3CAAToolsMask::setMask");
  return trace.end(rc);
}

HRESULT RQ3CAAVekAbsoluteOccurrence::applyMaskForSecondaries() {
  EMHOperation trace(_CteCLASS_NAME, "applyMaskForSecondaries");
  RQ3CAAVekDocument* document = nullptr;
  HRESULT rc = getAbsoluteDocument(document);
  if (FAILED(rc)) {
    rq3vek::journal()->writeMsg("getAbsoluteDocument is failed");
    return trace.end(rc);
  }
  // getAbsoluteDocument can succeed and still give no document, so the pointer needs its own test.
  // The case is traced, but the caller gets S_OK.
  if (!document) return trace.fail(rq3vek::kNullObject, "p_vek_doc", S_OK);
  // The write flag follows kMaskModified under non-save handling and is 1 otherwise.
  const unsigned char write = PROCManager::getInstance()->manageSavableStatusForNonSave()
                                  ? getBooleanProperty(kMaskModified)
                                  : static_cast<unsigned char>(1);
  // Only the not-configured bit is passed on, so the document receives 0 or 2 whatever the rest of
  // the mask holds.
  rc = document->applyMaskForSecondaries(_pi_catiproduct, getIntegerProperty(kMask) & kNotConfiguredBit,
                                         write);
  if (FAILED(rc)) trace.fail(rq3vek::kFailedCall, "RQ3CAAVekDocument::applyMaskForSecondares");
  return trace.end(rc);
}

// ---------------------------------------------------------------- CATIA order

HRESULT RQ3CAAVekAbsoluteOccurrence::valuateCATIAOrderInstanceProperty() {
  // Builds a dotted order number from the parent's order and its child counter, offers it to the
  // customer hook and keeps the hook's answer. The number built here is only a proposal and is not
  // stored itself.
  EMHOperation trace(_CteCLASS_NAME, "valuateCATIAOrderInstanceProperty");
  CATUnicodeString parentOrder;
  int index = 0;
  RQ3CAAVekAbsoluteOccurrence* parent = nullptr;
  getParentAbsolute(parent);
  RQ3CAAVekWorkSpace* workSpace = nullptr;
  // The work space is looked up only for an occurrence without a parent; it then supplies the
  // prefix and the counter in the parent's place.
  if (!parent) getWorkSpace(workSpace);
  // The counter of the parent numbers its children as they are created.
  if (parent) {
    parent->getCATIAOrder(parentOrder);
    parent->getCATIAOrderChildIndex(index);
    // A counter below 1 is read as 0, so -1 and 0 both give 1, and 4 gives 5. The new value is
    // stored at once, before the hook is called, so the number is used up even when the hook
    // fails.
    index = (index < 1 ? 0 : index) + 1;
    parent->setCATIAOrderChildIndex(index);
  } else if (workSpace) {
    workSpace->getCATIAOrder(parentOrder);
    workSpace->getCATIAOrderChildIndex(index);
    index = (index < 1 ? 0 : index) + 1;
    workSpace->setCATIAOrderChildIndex(index);
  } else {
    // With neither a parent nor a work space there is no counter to advance and no prefix, so the
    // proposal is "1".
    index = 1;
  }
  CATUnicodeString proposed;
  proposed.BuildFromNum(index, "%d");
  // A parent order "1.2" and index 3 give "1.2.3"; with an empty parent order the proposal is "3".
  if (!parentOrder.IsNull()) proposed = parentOrder + "." + proposed;

  CATSession* host = GetPtrSession();
  RQ3ICAAEntryPoints* hooks = nullptr;
  if (!host || FAILED(host->QueryInterface(IID_RQ3ICAAEntryPoints, reinterpret_cast<void**>(&hooks))) ||
      !hooks)
    return trace.end(static_cast<HRESULT>(E_FAIL));
  CATUnicodeString answer;
  if (FAILED(hooks->entryPointValuateCATIAOrderInstanceProperty(proposed, answer))) {
    // A failing hook is not an error of this method: the order stays as it was and S_OK is
    // returned.
    if (rq3vek::debugMode())
      rq3vek::journal()->writeMsg("entryPointValuateCATIAOrderInstanceProperty not applied.");
  } else if (getStringProperty(kCATIAOrder).IsNull()) {
    // An order already held wins over the hook's answer; only an empty one is filled.
    setCATIAOrder(answer);
  }
  // QueryInterface handed out a counted reference, and the paths on which it succeeded all meet
  // here to give it back.
  hooks->Release();
  return trace.end(S_OK);
}

HRESULT RQ3CAAVekAbsoluteOccurrence::setCATIAOrderInstanceProperty(CATIProduct* instance) {
  EMHOperation trace(_CteCLASS_NAME, "setCATIAOrderInstanceProperty");
  const CATUnicodeString order = getStringProperty(kCATIAOrder);
  // An empty order writes nothing, so a property already present on the instance is neither
  // cleared nor changed.
  if (order.IsNull()) return trace.end(S_OK);
  unsigned char exists = 0;
  PropertyType type = RQ3CAAToolsInstanceProperty::PROPERTY_NONE;
  CATUnicodeString value;
  HRESULT rc = RQ3CAAToolsInstanceProperty::getAttribute(instance, kCATIAOrderProperty, exists, type, value);
  if (FAILED(rc)) return trace.end(rc);
  const bool debug = rq3vek::debugMode();
  // The property is created when missing, updated when different and left alone when equal, so a
  // repeated call with the same order does not write to the instance again.
  if (!exists) {
    if (debug) rq3vek::journal()->writeMsg("createKlixInstanceProperty: %s", order.CastToCharPtr());
    unsigned char created = 0;
    rc = RQ3CAAToolsInstanceProperty::createKlixInstanceProperty(instance, type, kCATIAOrderProperty, order,
                                                                 0, created);
  } else if (value != order) {
    if (debug)
      rq3vek::journal()->writeMsg("updateKlixInstanceProperty: existing %s vs new %s --> update",
                                  value.CastToCharPtr(), order.CastToCharPtr());
    rc = RQ3CAAToolsInstanceProperty::updateKlixInstanceProperty(instance, type, kCATIAOrderProperty, order);
  } else if (debug) {
    rq3vek::journal()->writeMsg("Property already exists with same value: %s", order.CastToCharPtr());
  }
  return trace.end(rc);
}

// ---------------------------------------------------------------- instance properties

HRESULT RQ3CAAVekAbsoluteOccurrence::updateInstancePropertiesInRelativeContext(unsigned char create) {
  EMHOperation trace(_CteCLASS_NAME, "updateInstancePropertiesInRelativeContext");
  RQ3CAAVekRelativeOccurrence* relative = nullptr;
  getRelativeOccurrence(relative);
  if (!relative) return trace.end(static_cast<HRESULT>(E_FAIL));
  // The vector is flat: a key at each even index, its value right after it. It still belongs to
  // the relative occurrence and is not deleted here.
  TYPVectorCATUnicodeString* pairs = relative->getDynamicProperty(kMappingInstCor);
  if (!pairs || pairs->size() == 0) return trace.end(S_OK);
  // Tested after the pairs, so an occurrence with nothing to map succeeds even without a product.
  if (!_pi_catiproduct) return trace.end(static_cast<HRESULT>(E_FAIL));

  RQ3CAAToolsCommon tools;
  CATIProduct* parent = nullptr;
  if (FAILED(tools.getParent(_pi_catiproduct, parent)) || !parent)
    return trace.end(static_cast<HRESULT>(E_FAIL));
  CATIProduct* instance = nullptr;
  // The properties belong to the instance as placed in its parent, not to the shared reference, so
  // the instance is resolved in the parent's context before anything is written.
  tools.getInstanceOfInContext(_pi_catiproduct, parent, instance);
  if (!instance) {
    parent->Release();
    return trace.end(static_cast<HRESULT>(E_FAIL));
  }
  // Decides below how the instance description is written.
  const bool parentIsComponent = tools.isComponent(parent) != 0;
  const char separator = RQ3CAALocaleEnv::getDecimalSeparatorSymbol();

  HRESULT rc = S_OK;
  // The test on i + 1 keeps the value access in range: with 5 entries the pairs 0-1 and 2-3 are
  // handled and the lone last key is ignored.
  for (int i = 0; i + 1 < pairs->size(); i += 2) {
    const CATUnicodeString key = (*pairs)[i];
    CATUnicodeString value = (*pairs)[i + 1];
    PropertyType type = RQ3CAAToolsInstanceProperty::PROPERTY_NONE;
    // A key without a known type prefix is skipped, and the loop goes on with the next pair.
    if (!typeOfKey(key, type)) continue;
    // Only reals are converted to the locale's separator: with a comma, "1.5" becomes "1,5". A
    // string such as "v1.5" keeps its dot.
    if (type == RQ3CAAToolsInstanceProperty::PROPERTY_REAL && separator != '.') {
      const char text[2] = {separator, 0};
      value.ReplaceAll(".", text);
    }
    // Drops the type letter and the "_", so "d_Length" gives "Length".
    const CATUnicodeString name = key.SubString(2, key.GetLengthInChar() - 2);
    if (name == kRenameName) {
      rc = instance->SetPrdInstanceName(value);
    } else if (name == kDescriptionName) {
      RQ3CAAToolsCommon::replaceCharsForMappings(value);
      if (parentIsComponent) {
        // The handler is null when the instance lacks this interface, and the description is then
        // skipped. It manages its own reference, so no Release is needed for it.
        CATIPrdProperties_var properties = CATBaseUnknown_var(instance);
        if (!!properties) rc = properties->SetDescriptionInst(value);
      } else {
        rc = RQ3CAAToolsInstanceProperty::updateDescriptionInstMapping(instance, value);
      }
    } else if (name == kActivationStateName) {
      // Caught here so that the activation state does not fall into the branches below and end up
      // as an ordinary property.
      continue;
    } else if (create) {
      // The create flag matters for ordinary names only; the instance name and description are set
      // the same way in both modes.
      unsigned char created = 0;
      rc = RQ3CAAToolsInstanceProperty::createKlixInstanceProperty(instance, type, name, value, 0, created);
    } else {
      rc = RQ3CAAToolsInstanceProperty::updateKlixInstanceProperty(instance, type, name, value);
    }
  }
  // The loop has no early return, so both references taken before it are released here even when a
  // write failed.
  instance->Release();
  parent->Release();
  return trace.end(rc);
}
