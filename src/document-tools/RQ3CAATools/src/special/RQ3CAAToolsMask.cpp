/*
 * Reads, sets and clears the mask that the session's mask manager holds for a product's
 * specification object. The three operations share one path: get the manager from the current
 * session, turn the product into a specification object, call the manager, and record a failure
 * through the operation object. While a kept file-test scope is open, the manager found first is
 * reused by later calls. Setting has rules of its own about the value's range, root products and
 * dummy parts, while clearing works on the reference product and its children.
 */
#include "RQ3CAAToolsMask.h"

#include "CATIProduct.h"
#include "CATISpecObject.h"
#include "CATSession.h"
#include "ENVManager.h"
#include "MSKIMaskManager.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsOperation.h"
#include "WinError.h"

const CATUnicodeString RQ3CAAToolsMask::_CteCLASS_NAME("RQ3CAAToolsMask::");

namespace {

using rq3tools::journal;
using rq3tools::query;

constexpr int kLowestMask = 0;
constexpr int kHighestMask = 10;
constexpr int kNotConfiguredBit = 2;
constexpr int kDummyPartBit = 4;

// The manager found during the build alive (a kept file-test scope): the
// session stays through a build, and its manager, an extension, lives as long
// as it does. Not counted, and used only within the scope it was found in.
struct KeptManager {
  // Zero stands for no scope: maskManager tests for it before comparing, so this initial record
  // never matches.
  unsigned scope = 0;
  CATSession* session = nullptr;
  MSKIMaskManager* manager = nullptr;
};
KeptManager kept;

// The session's mask manager, or a record naming what is missing.
MSKIMaskManager_var maskManager(const EMHOperation& op) {
  CATSession* session = CATSession::GetPtrSession();
  if (!session) {
    op.fail(9002, "p_session");
    return MSKIMaskManager_var();
  }
  // Both the scope number and the session must match before the kept pointer is used, because it
  // is not counted and a new scope or session may have another manager. With scope 0 the session
  // is queried on each call and nothing is stored.
  const unsigned scope = RQ3CAAToolsDummyPart::keptScope();
  if (scope != 0 && kept.scope == scope && kept.session == session) return MSKIMaskManager_var(kept.manager);
  MSKIMaskManager_var manager = query<MSKIMaskManager>(session);
  if (!manager) {
    op.fail(9002, "pi_mask_manager");
  } else if (scope != 0) {
    kept = {scope, session, manager.get()};
  }
  return manager;
}

}  // namespace

// Writes value, when given, on failure too: 0 then goes with a failed result, so a caller must
// read the result to tell it from a product without a mask.
long RQ3CAAToolsMask::getMask(CATIProduct* product, int* value) {
  EMHOperation op(_CteCLASS_NAME, "getMask");
  int mask = 0;
  HRESULT rc = E_FAIL;
  if (!CATSession::GetPtrSession()) {
    op.fail(9002, "p_session");
  } else if (CATISpecObject_var spec = query<CATISpecObject>(product); !spec) {
    op.fail(9002, "pi_spec_object");
  } else if (MSKIMaskManager_var manager = maskManager(op); !!manager) {
    rc = manager->getMask(spec, &mask);
    if (FAILED(rc)) {
      op.fail(9003, "MSKIMaskManager::getMask");
      mask = 0;
      rc = E_FAIL;
    }
  }
  if (value) *value = mask;
  journal()->writeMsg("mask value = %d", mask);
  return op.end(rc);
}

long RQ3CAAToolsMask::getMask(CATIProduct* product, int& value) { return getMask(product, &value); }

// Accepts 0 to 10. With the dummy part rule on, a value lacking bit 4 is rewritten for a dummy
// part: 3 becomes (3 & 2) | 4 = 6, and 1 becomes 4. A value such as 5 already has the bit and
// passes unchanged.
long RQ3CAAToolsMask::setMask(CATIProduct* product, int value, unsigned char applyDummyPartRule) {
  EMHOperation op(_CteCLASS_NAME, "setMask");
  if (value < kLowestMask || value > kHighestMask) {
    journal()->writeMsg("invalid value for parameter i_mask_value");
    return op.end(E_INVALIDARG);
  }
  ENVManager* env = ENVManager::getInstance();
  // Unless the environment asks for status on the root, a product without a parent is left alone
  // and the call still succeeds. A missing environment manager counts as not asking.
  if (!(env && env->isManageCatiaStatusOnRoot())) {
    RQ3CAAToolsCommon tools;
    CATIProduct* parent = nullptr;
    if (FAILED(tools.getParent(product, parent)) || !parent) {
      journal()->writeMsg("Mask not managed on root product");
      return op.end(S_OK);
    }
    // getParent hands over a counted pointer, and only its existence mattered here.
    parent->Release();
  }
  // A dummy part keeps its dummy icon: only the not-configured bit survives.
  if (applyDummyPartRule && !(value & kDummyPartBit) &&
      RQ3CAAToolsDummyPart::getInstance()->isADummyPart(product, 0))
    value = (value & kNotConfiguredBit) | kDummyPartBit;

  if (!CATSession::GetPtrSession()) return op.fail(9002, "p_session", E_FAIL);
  CATISpecObject_var spec = query<CATISpecObject>(product);
  if (!spec) return op.fail(9002, "pi_spec_object", E_FAIL);
  MSKIMaskManager_var manager = maskManager(op);
  if (!manager) return op.end(E_FAIL);

  HRESULT rc;
  if (value != 0) {
    journal()->writeMsg("Call MSKIMaskManager::setMask");
    rc = manager->setMask(spec, value);
    if (FAILED(rc)) {
      op.fail(9003, "MSKIMaskManager::setMask");
      rc = E_FAIL;
    }
  } else {
    // No mask is stored as no mask at all.
    journal()->writeMsg("Call MSKIMaskManager::removeAllMasks");
    rc = manager->removeAllMasks(spec);
    if (FAILED(rc)) {
      op.fail(9003, "MSKIMaskManager::removeAllMasks");
      rc = E_FAIL;
    }
  }
  return op.end(rc);
}

// Starts from the reference product, not the instance passed in. A null product gives an empty
// handle and so ends in the GetReferenceProduct failure.
long RQ3CAAToolsMask::removeAllMasks(CATIProduct* product) {
  EMHOperation op(_CteCLASS_NAME, "removeAllMasks");
  MSKIMaskManager_var manager = maskManager(op);
  if (!manager) return op.end(E_FAIL);
  CATIProduct_var reference = product ? product->GetReferenceProduct() : CATIProduct_var();
  if (!reference) return op.fail(9003, "GetReferenceProduct", E_FAIL);
  CATISpecObject_var spec = query<CATISpecObject>(reference);
  if (!spec) return op.fail(9003, "pi_spec_object", E_FAIL);
  HRESULT rc = manager->removeAllMasks(spec);
  if (FAILED(rc)) op.fail(9003, "MSKIMaskManager::removeAllMasks");

  if (CATListValCATBaseUnknown_var* children = reference->GetAllChildren("CATIProduct")) {
    for (int i = 1; i <= children->Size(); ++i) {
      CATISpecObject_var child = query<CATISpecObject>((*children)[i]);
      if (!child) {
        op.fail(9003, "pi_spec_object");
        rc = E_FAIL;
        // A child without a specification object ends the loop, so the children after it keep
        // their masks; the list is still deleted below.
        break;
      }
      rc = manager->removeAllMasks(child);
      if (FAILED(rc)) op.fail(9003, "MSKIMaskManager::removeAllMasks");
    }
    delete children;
  }
  return op.end(rc);
}
