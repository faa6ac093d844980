#include "RQ3CAAToolsCADDOCPropertiesDflt.h"

#include <new>

#include "RQ3CAAToolsCommonTrace.h"
#include "WinError.h"

CATImplementClass(RQ3CAAToolsCADDOCPropertiesDflt, Implementation, RQ3CAAToolsCADDOCProperties, CATNull);

const CATUnicodeString RQ3CAAToolsCADDOCPropertiesDflt::_CteCLASS_NAME("RQ3CAAToolsCADDOCPropertiesDflt::");

void RQ3CAAToolsCADDOCPropertiesDflt::createInstance() {
  if (RQ3CAAToolsCADDOCProperties* made = new (std::nothrow) RQ3CAAToolsCADDOCPropertiesDflt)
    setSingleton(made);
}

// The reference properties come with their own work: until then they write nothing.
HRESULT RQ3CAAToolsCADDOCPropertiesDflt::updatePartNumber(CATIProduct*, const CATUnicodeString&) {
  rq3tools::Trace op(_CteCLASS_NAME, "updatePartNumber");
  return op.end(E_NOTIMPL, true);
}

HRESULT RQ3CAAToolsCADDOCPropertiesDflt::setReferenceProperties(CATIProduct*, CATListValCATUnicodeString&,
                                                                CATListValCATUnicodeString&) {
  rq3tools::Trace op(_CteCLASS_NAME, "setReferenceProperties");
  return op.end(E_NOTIMPL, true);
}

HRESULT RQ3CAAToolsCADDOCPropertiesDflt::setReferencePropertiesForForeignFile(CATIProduct*,
                                                                              CATListValCATUnicodeString&,
                                                                              CATListValCATUnicodeString&) {
  rq3tools::Trace op(_CteCLASS_NAME, "setReferencePropertiesForForeignFile");
  return op.end(E_NOTIMPL, true);
}
