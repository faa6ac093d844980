/*
 * Makes the save headers and one toolbar with an entry for each of them, shown in the order of the
 * list. An entry refers to its header by identifier, so the names here must match those that
 * CreateCommands makes.
 */
#include "TLBCorSaveAddin.h"

#include <new>

#include "CATCmdContainer.h"
#include "CATDictionary.h"
#include "TLBAccessTree.h"
#include "TLBHeaderTable.h"

TLB_DEFINE_ADDIN(TLBCorSaveAddin, RQ3CAAToolbarCorSaveAddinRegistration);

void TLBCorSaveAddin::CreateCommands() { TLBCreateHeaders(TLBHeaderOwner::Save); }

CATCmdContainer* TLBCorSaveAddin::CreateToolbars() {
  return TLBMakeToolbar(new (std::nothrow) CATCmdContainer("CorSaveAddin", 1), "RQ3CAAToolbarHeader.CorSave",
                        "CorImportAddin",
                        {
                            {"command1", "Mav2Save"},
                            {"command2", "Mav2SaveAs"},
                            {"command3", "Mav2SaveSelected"},
                        });
}
