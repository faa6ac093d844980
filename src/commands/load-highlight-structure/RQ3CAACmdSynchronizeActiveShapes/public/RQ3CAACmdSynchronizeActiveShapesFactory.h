// The worker of the synchronize-active-shapes command.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class CATIProduct;
class RQ3CAAVekWorkSpace;
class TYPVectorCATUnicodeString;

class RQ3CAACmdSynchronizeActiveShapesFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdSynchronizeActiveShapesFactory::"

  RQ3CAACmdSynchronizeActiveShapesFactory();
  ~RQ3CAACmdSynchronizeActiveShapesFactory();

  // The process; the model session is deleted and the progress window enabled
  // again at its end.
  HRESULT startSynchronizeActiveShapesProcess(int commandId);
  // The work space of the active product, which must be a CATProduct from
  // the PDM; made current with action status 2.
  HRESULT synchronizeActiveShapesProcess(RQ3CAAVekWorkSpace*& ws);
  // The companion's answer read back and applied; information 11165 when not
  // every shape could be activated.
  HRESULT updateActiveShapes(RQ3CAAVekWorkSpace* ws);
  // The default representation back, then the pairs applied in order; ok
  // false when any of them failed.
  HRESULT activateShapesForProduct(CATIProduct* product, TYPVectorCATUnicodeString* shapes,
                                   unsigned char& ok);

 private:
  RQ3CAACmdSynchronizeActiveShapesFactory(const RQ3CAACmdSynchronizeActiveShapesFactory&) = delete;
  RQ3CAACmdSynchronizeActiveShapesFactory& operator=(const RQ3CAACmdSynchronizeActiveShapesFactory&) = delete;

  HRESULT activateDefaultShape(CATIProduct* product, unsigned char isPart, unsigned char& ok);
  // Only a representation whose file exists on disk is activated.
  HRESULT activateShape(CATIProduct* product, const CATUnicodeString& shapeName, unsigned char& ok);
  // Step 5 of the process: the request and its answer.
  HRESULT askAndUpdate(RQ3CAAVekWorkSpace* ws);
};
