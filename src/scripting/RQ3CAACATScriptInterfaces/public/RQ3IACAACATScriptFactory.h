// The scripting object's automation interface: what a CATIA script holds once
// it has asked a part for its customer factory "CAACATScriptFactory"
// (CATIAPart::GetCustomerFactory). A dual interface of the host's automation,
// derived from CATIAFactory (hence CATIABase and CATBaseDispatch): the five
// members of CATIABase (Application, Parent, Name and its setter, GetItem),
// then the 137 methods of RQ3CAACATScriptMethods.h in their order. Each
// method returns S_OK with its outcome in an out number, or the code of the
// service it calls; a negative code reaches the script as an automation error.
//
// The library registers the interface under its alias with the host's
// dictionary when it is loaded (RQ3CAACATScriptInterfacesRegistration); its
// implementation (RQ3CAACATScriptImpl) registers itself, through the TIE of
// TIE_RQ3IACAACATScriptFactory.h, for the host's part feature.
//
//   CATIAFactory* factory = nullptr;
//   part->GetCustomerFactory(alias /* "CAACATScriptFactory" */, factory);
//   RQ3IACAACATScriptFactory_var script = CATBaseUnknown_var(factory);  // queries
//   script->initCommand();
#pragma once

#include "CATIABase.h"
#include "CATIADocument.h"
#include "CATIAFactory.h"
#include "CATIAProduct.h"
#include "RQ3CAACATScriptMethods.h"

extern const IID IID_RQ3IACAACATScriptFactory;

#define RQ3IACAACATScriptFactory_DECLARE_(number, name, parameters, names) \
  virtual HRESULT name parameters = 0;

class RQ3IACAACATScriptFactory : public virtual CATIAFactory {
  CATDeclareInterface;

 public:
  // The name under which GetCustomerFactory finds the interface.
  static const char* const _CteALIAS;  // "CAACATScriptFactory"

  // The method of that number, called as the host's script engine calls it
  // late-bound: the script's arguments in the order of the call, converted to
  // the method's parameters and its out arguments written back
  // (CATAutomationDispatch.h); the call goes through the object's own methods,
  // so the automation capture records it. DISP_E_MEMBERNOTFOUND for a number
  // outside 1 to 137; DISP_E_BADPARAMCOUNT, DISP_E_TYPEMISMATCH for arguments
  // that do not fit, nothing called.
  HRESULT invoke(int methodNumber, CATVariant* arguments, unsigned int count);

  // The 137 methods, in the order of the interface.
  // clang-format off
  RQ3CAACATScript_METHODS(RQ3IACAACATScriptFactory_DECLARE_)
  // clang-format on
};
CATDeclareHandler(RQ3IACAACATScriptFactory, CATBaseUnknown);

// The library's registration: the alias of the interface in the host's dictionary.
void RQ3CAACATScriptInterfacesRegistration();
