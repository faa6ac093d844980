/*
 * Makes the import headers from the shared table and a toolbar of three commands, anchored to
 * "CorLoadAddin" by name.
 */
#include "TLBCorImportAddin.h"

#include <new>

#include "CATCmdContainer.h"
#include "CATDictionary.h"
#include "TLBAccessTree.h"
#include "TLBHeaderTable.h"

TLB_DEFINE_ADDIN(TLBCorImportAddin, RQ3CAAToolbarCorImportAddinRegistration);

void TLBCorImportAddin::CreateCommands() { TLBCreateHeaders(TLBHeaderOwner::Import); }

// The order of the list decides the order on the toolbar, not the numbers in the names: command3
// stands before command2.
CATCmdContainer* TLBCorImportAddin::CreateToolbars() {
  return TLBMakeToolbar(new (std::nothrow) CATCmdContainer("CorImportAddin", 1),
                        "RQ3CAAToolbarHeader.CorImport", "CorLoadAddin",
                        {
                            {"command1", "Mav2CreateAllSpreadSheets"},
                            {"command3", "Mav2EditImportSpreadsheet"},
                            {"command2", "Mav2ImportAllAssemblies"},
                        });
}
