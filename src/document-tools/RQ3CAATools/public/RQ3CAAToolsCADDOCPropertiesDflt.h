// The Dflt variant of the PDM attribute tools: it writes through CATIA's product interfaces.
// RQ3CAAToolsCADDOCProperties::getInstance makes it; it lives until the process ends.
#pragma once

#include "RQ3CAAToolsCADDOCProperties.h"

class RQ3CAAToolsCADDOCPropertiesDflt : public RQ3CAAToolsCADDOCProperties {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAToolsCADDOCPropertiesDflt::"

  // Makes the process's object unless there is one.
  static void createInstance();

  HRESULT updatePartNumber(CATIProduct* product, const CATUnicodeString& partNumber) override;
  HRESULT setReferenceProperties(CATIProduct* product, CATListValCATUnicodeString& names,
                                 CATListValCATUnicodeString& values) override;
  HRESULT setReferencePropertiesForForeignFile(CATIProduct* product, CATListValCATUnicodeString& names,
                                               CATListValCATUnicodeString& values) override;

 private:
  RQ3CAAToolsCADDOCPropertiesDflt() = default;
};
