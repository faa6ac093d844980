/*
 * Reads and sets the work mode of a product through CATPrsWorkModeServices, translating between
 * the host's numbers 0 to 3 and EnumWorkMode. getWorkMode asks the host first and, if that fails,
 * lets isVisualWorkMode judge by the name of the master shape representation. setWorkMode reads
 * the mode back through getWorkMode, and refuses to switch while the shared cache flag is off.
 */
#include "RQ3CAAToolsWorkModeServices.h"

#include "CATErrorMacros.h"
#include "CATIABase.h"
#include "CATIAProduct.h"
#include "CATIProduct.h"
#include "CATPrsWorkModeServices.h"
#include "CATUnicodeString.h"
#include "JNLManager.h"
#include "RQ3CAAToolsOperation.h"
#include "WinError.h"

// One flag for the whole process; switching is allowed until setCatiaCacheActivated clears it.
unsigned char RQ3CAAToolsWorkModeServices::_catia_cache_activated = 1;

namespace {

const CATUnicodeString kClassName("RQ3CAAToolsWorkModeServices::");

CATUnicodeString decimal(int value) {
  CATUnicodeString text;
  text.BuildFromNum(value, "%d");
  return text;
}

}  // namespace

HRESULT RQ3CAAToolsWorkModeServices::getWorkModeCAA(CATIProduct* product, EnumWorkMode& mode) {
  EMHOperation trace(kClassName, "getWorkModeCAA");
  mode = WORK_MODE_NONE;
  if (!product) return trace.fail(9001, "ipi_catiproduct", E_FAIL);
  // Matches no case below, so a call that succeeds without setting it ends in E_FAIL and is not
  // taken for visualisation, which is 0.
  int hostMode = -1;
  HRESULT rc = CATPrsWorkModeServices::GetWorkMode(product, hostMode);
  if (FAILED(rc)) return trace.end(rc);
  // Must stay the inverse of the table in setWorkMode, or the mode read back there would not match
  // the one asked for.
  switch (hostMode) {
    case 0:
      mode = WORK_MODE_VISU;
      break;
    case 1:
      mode = WORK_MODE_DEFAULT;
      break;
    case 2:
      mode = WORK_MODE_BREP;
      break;
    case 3:
      mode = WORK_MODE_DESIGN;
      break;
    default:
      trace.fail(9006, decimal(hostMode));
      rc = E_FAIL;
  }
  return trace.end(rc);
}

HRESULT RQ3CAAToolsWorkModeServices::getWorkMode(CATIProduct* product, EnumWorkMode& mode) {
  EMHOperation trace(kClassName, "getWorkMode");
  HRESULT rc = getWorkModeCAA(product, mode);
  if (SUCCEEDED(rc)) return trace.end(rc);
  mode = WORK_MODE_NONE;
  unsigned char visual = 0;
  rc = isVisualWorkMode(product, visual);
  if (FAILED(rc)) return trace.fail(9004, "isVisualWorkMode", E_FAIL);
  // The fallback can only confirm visualisation. For any other part the mode stays unknown:
  // WORK_MODE_NONE with E_FAIL.
  if (!visual) return trace.end(E_FAIL);
  mode = WORK_MODE_VISU;
  return trace.end(rc);
}

HRESULT RQ3CAAToolsWorkModeServices::isVisualWorkMode(CATIProduct* product, unsigned char& visual) {
  EMHOperation trace(kClassName, "isVisualWorkMode", EMHOperation::kNoResult);
  visual = 0;
  CATUnicodeString name;
  HRESULT rc = E_FAIL;
  CATIAProduct* automation = nullptr;
  if (product) product->QueryInterface(IID_CATIAProduct, reinterpret_cast<void**>(&automation));
  CATIABase* representation = nullptr;
  if (automation) rc = automation->GetMasterShapeRepresentation(0, representation);
  if (SUCCEEDED(rc) && representation) {
    CATBSTR text = nullptr;
    rc = representation->get_Name(text);
    if (SUCCEEDED(rc) && text) name.BuildFromWChar(text);
    if (text) SysFreeString(text);
  } else {
    rc = E_FAIL;
  }
  // Both interfaces are released before the result is tested, so the failing path gives them back
  // too.
  if (representation) representation->Release();
  if (automation) automation->Release();
  if (FAILED(rc)) return trace.fail(9004, "isVisualWorkMode", E_FAIL);

  CATUnicodeString upper = name;
  upper.ToUpper();
  if (upper.SearchSubString(".CATPART") < 0) return trace.end(E_FAIL);  // not a part's
  // Only a .cgr at the very end counts, hence the search from the back. "A.CATPart.cgr" has 13
  // characters and the match at 9, which is 13 - 4, so it is visual; "A.CATPart" has no match and
  // gives 0 with S_OK.
  const int last = name.SearchSubString(".cgr", -1, CATUnicodeString::CATSearchModeBackward);
  if (last >= 0 && last == name.GetLengthInChar() - 4) visual = 1;
  return trace.end(S_OK);
}

HRESULT RQ3CAAToolsWorkModeServices::setWorkMode(CATIProduct* product, EnumWorkMode mode) {
  EMHOperation trace(kClassName, "setWorkMode", EMHOperation::kNoResult);
  JNLManager* journal = JNLManager::getInstance();
  if (!_catia_cache_activated) {
    // S_FALSE passes a FAILED test, so a caller must compare with S_OK to know that the mode was
    // changed.
    journal->writeMsg("CATIA cache is not activated, switch is not allowed");
    return trace.end(S_FALSE);
  }
  if (!product) return trace.fail(9001, "ipi_catiproduct", E_FAIL);
  int hostMode = -1;
  switch (mode) {
    case WORK_MODE_VISU:
      hostMode = 0;
      journal->writeMsg("PERFX real switch VISU");
      break;
    case WORK_MODE_DEFAULT:
      hostMode = 1;
      journal->writeMsg("PERFX real switch DEFAULT");
      break;
    case WORK_MODE_BREP:
      hostMode = 2;
      journal->writeMsg("PERFX real switch BREP");
      break;
    case WORK_MODE_DESIGN:
      hostMode = 3;
      journal->writeMsg("PERFX real switch DESIGN");
      break;
    default:
      trace.fail(9006, decimal(mode));
      return trace.end(E_FAIL);
  }

  HRESULT rc = E_FAIL;
  CATTry { rc = CATPrsWorkModeServices::SetWorkMode(product, hostMode); }
  // A CATError thrown by the host becomes an ordinary E_FAIL; anything else thrown is passed on to
  // the caller.
  CATCatch(CATError, caught) {
    Flush(caught);
    rc = E_FAIL;
  }
  CATCatchOthers { CATRethrow; }
  CATEndTry;
  if (FAILED(rc)) return trace.fail(9004, "SetWorkMode", E_FAIL);

  // The host may accept a switch and stay where it was: the mode is read back once.
  EnumWorkMode after = WORK_MODE_NONE;
  // If the mode cannot be read back, the host's own success stands. Only a mode that was read and
  // differs is a failure, such as design asked for and visualisation found.
  if (FAILED(getWorkMode(product, after))) return trace.end(S_OK);
  if (after != mode) return trace.end(E_FAIL);
  journal->writeMsg("PERFX real switch");
  return trace.end(S_OK);
}

HRESULT RQ3CAAToolsWorkModeServices::setCatiaCacheActivated(unsigned char activated) {
  _catia_cache_activated = activated;
  return S_OK;
}
