#include "RQ3CAAToolsCADDOCPropertiesPX1.h"

#include <new>

#include "RQ3CAAToolsCommonTrace.h"
#include "WinError.h"

CATImplementClass(RQ3CAAToolsCADDOCPropertiesPX1, Implementation, RQ3CAAToolsCADDOCProperties, CATNull);

const CATUnicodeString RQ3CAAToolsCADDOCPropertiesPX1::_CteCLASS_NAME("RQ3CAAToolsCADDOCPropertiesPX1::");

void RQ3CAAToolsCADDOCPropertiesPX1::createInstance() {
  if (RQ3CAAToolsCADDOCProperties* made = new (std::nothrow) RQ3CAAToolsCADDOCPropertiesPX1)
    setSingleton(made);
}

// The reference properties come with their own work: until then they write nothing.
HRESULT RQ3CAAToolsCADDOCPropertiesPX1::updatePartNumber(CATIProduct*, const CATUnicodeString&) {
  rq3tools::Trace op(_CteCLASS_NAME, "updatePartNumber");
  return op.end(E_NOTIMPL, true);
}

HRESULT RQ3CAAToolsCADDOCPropertiesPX1::setReferenceProperties(CATIProduct*, CATListValCATUnicodeString&,
                                                               CATListValCATUnicodeString&) {
  rq3tools::Trace op(_CteCLASS_NAME, "setReferenceProperties");
  return op.end(E_NOTIMPL, true);
}

HRESULT RQ3CAAToolsCADDOCPropertiesPX1::setReferencePropertiesForForeignFile(CATIProduct*,
                                                                             CATListValCATUnicodeString&,
                                                                             CATListValCATUnicodeString&) {
  rq3tools::Trace op(_CteCLASS_NAME, "setReferencePropertiesForForeignFile");
  return op.end(E_NOTIMPL, true);
}
