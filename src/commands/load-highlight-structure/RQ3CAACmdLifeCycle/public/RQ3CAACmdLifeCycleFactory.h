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
class EMHOperation;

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

  // ---- The steps of startLifeCycleFactory, on what the run learns and
  // describes. A step that ends the operation (op.ended()) gives the result
  // startLifeCycleFactory returns; the others give 0 or a result it keeps.
  struct Run;
  struct ProductScan;
  // The process kind, the process initiated, the web-client window, the check action.
  HRESULT beginRun(EMHOperation& op, Run& run);
  // The active document and, for a product, part, process or analysis, the selection.
  HRESULT readSelection(EMHOperation& op, Run& run);
  // An active product: each selected product described, refused or skipped;
  // ends the run when nothing is selected or every product was skipped.
  HRESULT describeSelectedProducts(EMHOperation& op, Run& run);
  HRESULT describeSelectedProduct(EMHOperation& op, Run& run, ProductScan& scan, CATIProduct* product);
  // A component's shape representations tell whether it is a foreign file.
  HRESULT analyseForeignComponent(CATIProduct* product, bool& foreign);
  // The name a selected product is described under (its document's file, a
  // foreign component's master shape); false when it is refused, skipped or
  // already handled.
  bool nameSelectedProduct(const EMHOperation& op, ProductScan& scan, CATIProduct* product, bool component,
                           bool foreign, CATUnicodeString& name);
  // Export as reference, ignore node, dummy part under check-in, secondary
  // part: false when one of them holds (refused or skipped).
  bool maySelectedProductBeDescribed(const EMHOperation& op, const Run& run, ProductScan& scan,
                                     CATIProduct* product, const CATUnicodeString& name,
                                     CATUnicodeString& fileName, bool& dummy);
  // A dummy part, a foreign component's shape or the product's document.
  void describeSelectedElement(const EMHOperation& op, Run& run, CATIProduct* product,
                               const CATUnicodeString& name, const CATUnicodeString& fileName, bool dummy,
                               bool foreign);
  HRESULT describeForeignComponent(const EMHOperation& op, const Run& run, CATIProduct* product,
                                   const CATUnicodeString& fileName, bool& done);
  HRESULT describeProductDocument(const Run& run, CATIProduct* product, const CATUnicodeString& fileName,
                                  bool& done);
  // Any other active document, itself.
  void describeActiveDocument(const EMHOperation& op, Run& run);
  void describeDesignTables(const EMHOperation& op, Run& run);
  // The reasons shown; "desc.xml" written and "CheckCommand" sent.
  HRESULT sendCheckCommand(EMHOperation& op, Run& run);
  // The companion's answer read back, the masks, the check-out sub-process,
  // the work modes restored.
  HRESULT applyAnswer(EMHOperation& op, Run& run);
  // The selection released, the progress window on again, the process released.
  HRESULT finishRun(EMHOperation& op, Run& run, HRESULT rc);
  int _check_message = 11140;
};
