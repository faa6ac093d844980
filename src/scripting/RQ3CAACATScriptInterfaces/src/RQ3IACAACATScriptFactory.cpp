/*
 * Turns a method number and a script's late-bound arguments into a call of the matching virtual
 * method, and makes the interface known to the host by alias and by identifier. The switch is
 * generated from the same table that declares the methods, so a row added there is dispatched here
 * without further work. The alias has to be registered before a script can ask for the interface
 * by that name.
 */
#include "RQ3IACAACATScriptFactory.h"

#include "CATAutomationDispatch.h"
#include "CATDictionary.h"

// Scripts pass this exact text to GetCustomerFactory, so changing it cuts them off. Being a
// pointer to a literal, it is set before any dynamic initialisation runs and can be used by a
// registration made while the library loads.
const char* const RQ3IACAACATScriptFactory::_CteALIAS = "CAACATScriptFactory";

// Row 80 becomes "case 80: return CATAutomationInvoke(this,
// &RQ3IACAACATScriptFactory::initCommand, arguments, count);". The member pointer carries the
// parameter types, so the last two columns are not used, and since the method is virtual, a call
// through it lands in the object's override. A number used twice would be a duplicate case label
// and would not compile.
#define RQ3IACAACATScriptFactory_INVOKE_(number, name, parameters, names) \
  case number:                                                            \
    return CATAutomationInvoke(this, &RQ3IACAACATScriptFactory::name, arguments, count);

HRESULT RQ3IACAACATScriptFactory::invoke(int methodNumber, CATVariant* arguments, unsigned int count) {
  // clang-format off
  switch (methodNumber) {
    // Every generated case returns, so none runs on into the next.
    RQ3CAACATScript_METHODS(RQ3IACAACATScriptFactory_INVOKE_)
    default:
      // Number 0, under which the TIE captures the CATIABase members, ends here as well: those
      // members cannot be called through invoke.
      return DISP_E_MEMBERNOTFOUND;
  }
  // clang-format on
}

// Ties the alias to the interface's class name. That name is given as text, which the compiler
// does not check, so renaming the class means changing this string too.
void RQ3CAACATScriptInterfacesRegistration() {
  CATDictionaryAddAlias(RQ3IACAACATScriptFactory::_CteALIAS, "RQ3IACAACATScriptFactory");
}

// The identifier is what clients query the interface by; it must stay the same for as long as
// modules built with it are in use.
CATImplementInterfaceWithIID(RQ3IACAACATScriptFactory, CATIAFactory,
                             {0xC4B58FA7, 0x1F89, 0x4992, {0x8F, 0x66, 0x30, 0xFB, 0xDE, 0x1E, 0x71, 0x9B}})
