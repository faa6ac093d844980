// Product metadata read for the PDM side: the user properties of a reference,
// the description of an instance, the source file of a design table.
#include "CATIADesignTable.h"
#include "CATICkeParm.h"
#include "CATICkeType.h"
#include "CATIDesignTable.h"
#include "CATIParmPublisher.h"
#include "CATIPrdProperties.h"
#include "JNLManager.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsCommonTrace.h"
#include "UTILFile.h"
#include "UTILString.h"

namespace {

JNLManager* journal() { return JNLManager::getInstance(); }

}  // namespace

HRESULT RQ3CAAToolsCommon::getUserProperties(CATIProduct* product, CATListValCATUnicodeString& names,
                                             CATListValCATUnicodeString& values) {
  rq3tools::Trace traced("getUserProperties");
  names.RemoveAll();
  values.RemoveAll();
  CATIPrdProperties_var properties = CATBaseUnknown_var(product);
  if (!properties) return E_FAIL;
  CATIParmPublisher* publisher = nullptr;
  if (FAILED(properties->GetUserProperties(publisher, 0)) || !publisher) return E_FAIL;
  CATListValCATISpecObject_var parameters;
  publisher->GetDirectChildren("CATICkeParm", parameters);
  publisher->Release();

  for (int i = 1; i <= parameters.Size(); ++i) {
    CATICkeParm_var parameter = parameters[i];
    if (!parameter) {
      journal()->writeMsg("sp_cke_parm is NULL_var");
      continue;
    }
    CATUnicodeString path, name;
    if (FAILED(UTILFile::splitPathAndFileName(parameter->Name(), path, name))) {
      journal()->writeMsg("UTILFile::splitPathAndFileName is failed");
      continue;
    }
    if (!parameter->IsSet()) {
      journal()->writeMsg("This param is not set");
      continue;
    }
    CATUnicodeString value = parameter->Show();
    CATICkeType_var type = parameter->Type();
    if (!!type && type->Name().Compare("Boolean") >= 1) {
      value = value.Compare("true") >= 1 ? "1" : "0";
    } else {
      // One line for the exchange files; SUB would end a text file read on Windows.
      UTILString::replaceNewLineForMappings(value);
      value.ReplaceAll(CATUnicodeString('\x1a', 1), "_");
    }
    names.Append(name);
    values.Append(value);
  }
  return S_OK;
}

HRESULT RQ3CAAToolsCommon::getNameProperty(CATICkeParm_var parameter, CATUnicodeString& name) {
  rq3tools::Trace traced("getNameProperty");
  name = CATUnicodeString();
  if (!parameter) return traced.end(E_FAIL, true);
  const CATUnicodeString fullName = parameter->Name();
  const int cut = fullName.SearchSubString("\\", -1, CATUnicodeString::CATSearchModeBackward);
  name = cut < 0 ? fullName : fullName.SubString(cut + 1, fullName.GetLengthInChar() - cut - 1);
  if (RQ3CAADebugOptions::getDebugModeValue())
    journal()->writeMsg("Property name of [%s] is [%s]", fullName.CastToCharPtr(), name.CastToCharPtr());
  return traced.end(S_OK, true);
}

HRESULT RQ3CAAToolsCommon::getInstanceDescription(CATIProduct* product, CATUnicodeString& description) {
  rq3tools::Trace traced("getInstanceDescription");
  description = CATUnicodeString();
  if (!product) return E_INVALIDARG;
  CATIProduct* father = nullptr;
  if (FAILED(getParent(product, father))) return S_OK;
  CATIProduct_var fatherReference = father->GetReferenceProduct();
  const bool fatherIsReference = !!fatherReference && fatherReference->GetImpl() == father->GetImpl();
  father->Release();

  // Under an instance the description is read on the instance in the father's document.
  CATIProduct* instance = nullptr;
  if (fatherIsReference) {
    instance = product;
    instance->AddRef();
  } else if (FAILED(getInstanceInFirstProductParent(product, instance)) || !instance) {
    return E_FAIL;
  }
  CATIPrdProperties_var properties = CATBaseUnknown_var(instance);
  instance->Release();
  if (!properties) return E_FAIL;
  CATUnicodeString text;
  HRESULT rc = properties->GetDescriptionInst(text);
  if (SUCCEEDED(rc)) description = text;
  return rc;
}

HRESULT RQ3CAAToolsCommon::getDesignTableFullFilename(CATIDesignTable* table, CATUnicodeString& fileName) {
  fileName = CATUnicodeString();
  if (!table) return E_FAIL;
  CATIADesignTable* automation = nullptr;
  HRESULT rc = table->QueryInterface(IID_CATIADesignTable, reinterpret_cast<void**>(&automation));
  if (FAILED(rc) || !automation) return FAILED(rc) ? rc : E_FAIL;
  CATBSTR path = nullptr;
  rc = automation->get_FilePath(path);
  automation->Release();
  if (SUCCEEDED(rc) && path) fileName.BuildFromWChar(path);
  SysFreeString(path);
  return FAILED(rc) ? rc : S_OK;
}
