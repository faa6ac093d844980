// The life-cycle worker: check-in or check-out of the selection, for the
// life-cycle commands, the multi-process check-out chain and the scripting
// object. The caller sets the command identifier first (63 check-in, 64 or 51
// check-out); the worker lives for one run:
//
//   PROCManager::getInstance()->setCommand(64);
//   RQ3CAACmdLifeCycleFactory worker;
//   HRESULT rc = worker.startLifeCycleFactory();
//
// Each element described carries "Check_Action" (0 check-out, 1 check-in) and
// action status 2; each refused one adds two lines to list 11210 (11139 or
// 11140 naming it, then the reason). The companion gets "desc.xml" with
// "CheckCommand"; its answer is read back, the masks applied and, after a
// check-out of dummy parts, "Mav2CheckOutSubProcess.CATScript" loads them.
// Failures are reported 4202 (null object) and 4203 (failed call).
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class CATDocument;
class CATIProduct;

class RQ3CAACmdLifeCycleFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdLifeCycleFactory::"

  RQ3CAACmdLifeCycleFactory();
  ~RQ3CAACmdLifeCycleFactory();

  // Does nothing; 0.
  HRESULT initClassVariables();

  // The whole run (see above); its result.
  HRESULT startLifeCycleFactory();
  // One element: 0 when described (described set), 1 when refused (its reason
  // in list 11210), E_FAIL when its work space could not be made.
  HRESULT processElement(CATDocument* document, CATIProduct* product, int checkAction, CATUnicodeString name,
                         bool foreign, bool& described);
  // A design table, as processElement; refused (1) when new to the PDM.
  HRESULT processDesignTable(CATUnicodeString fileName, int checkAction, bool& described);
  // After a check-out of dummy parts: the installation's script that loads
  // them runs on the selected products whose model document says "Load_Flag"
  // 3; the rest of the selection is set aside meanwhile and put back after.
  HRESULT startCheckOutSubProcess();

 private:
  // The two lines of a refused element; 1.
  HRESULT refuse(const CATUnicodeString& name, int reason);
  int _check_message = 11140;
};
