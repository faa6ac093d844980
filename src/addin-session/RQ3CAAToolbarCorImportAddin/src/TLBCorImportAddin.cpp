#include "TLBCorImportAddin.h"

#include <new>

#include "CATCmdContainer.h"
#include "CATDictionary.h"
#include "TLBAccessTree.h"
#include "TLBHeaderTable.h"

CATImplementClass(TLBCorImportAddin, Implementation, CATBaseUnknown, CATnull);

TLBCorImportAddin::TLBCorImportAddin() = default;

TLBCorImportAddin::~TLBCorImportAddin() = default;

void TLBCorImportAddin::CreateCommands() { TLBCreateHeaders(TLBHeaderOwner::Import); }

CATCmdContainer* TLBCorImportAddin::CreateToolbars() {
  return TLBMakeToolbar(new (std::nothrow) CATCmdContainer("CorImportAddin", 1),
                        "RQ3CAAToolbarHeader.CorImport", "CorLoadAddin",
                        {
                            {"command1", "Mav2CreateAllSpreadSheets"},
                            {"command3", "Mav2EditImportSpreadsheet"},
                            {"command2", "Mav2ImportAllAssemblies"},
                        });
}

CATBaseUnknown* CreateTIECATIAfrGeneralWksAddinTLBCorImportAddin() {
  return new (std::nothrow) TLBCorImportAddin;
}

void RQ3CAAToolbarCorImportAddinRegistration() {
  CATDictionaryAdd("TLBCorImportAddin", "CATIAfrGeneralWksAddin", "TLBCorImportAddin",
                   &CreateTIECATIAfrGeneralWksAddinTLBCorImportAddin);
}
