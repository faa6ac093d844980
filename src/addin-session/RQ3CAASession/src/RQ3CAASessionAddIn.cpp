/*
 * Hooks the session into the host's start: registration tells the dictionary which function makes
 * the add-in, and calling that function also creates the session. The add-in itself contributes no
 * commands and no toolbars.
 */
#include "RQ3CAASessionAddIn.h"

#include <new>

#include "CATDictionary.h"
#include "RQ3CAASession.h"

CATImplementClass(RQ3CAASessionAddIn, DataExtension, CATBaseUnknown, RQ3CAASessionAdn);

RQ3CAASessionAddIn::RQ3CAASessionAddIn() = default;

RQ3CAASessionAddIn::~RQ3CAASessionAddIn() = default;

void RQ3CAASessionAddIn::CreateCommands() {}

CATCmdContainer* RQ3CAASessionAddIn::CreateToolbars() { return nullptr; }

CATBaseUnknown* CreateTIECATIAfrGeneralWksAddinRQ3CAASessionAddIn() {
  auto* addIn = new (std::nothrow) RQ3CAASessionAddIn;
  // The whole system starts with the add-in.
  RQ3CAASession::createInstance();
  return addIn;
}

void RQ3CAASessionRegistration() {
  CATDictionaryAdd("RQ3CAASessionAdn", "CATIAfrGeneralWksAddin", "RQ3CAASessionAddIn",
                   &CreateTIECATIAfrGeneralWksAddinRQ3CAASessionAddIn);
}
