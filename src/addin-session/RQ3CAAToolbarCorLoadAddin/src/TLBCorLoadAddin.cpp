/*
 * Makes the load headers from the shared table and a toolbar of ten commands, anchored to
 * "CorAddCATShapeAddin" by name.
 */
#include "TLBCorLoadAddin.h"

#include <new>

#include "CATCmdContainer.h"
#include "CATDictionary.h"
#include "TLBAccessTree.h"
#include "TLBHeaderTable.h"

TLB_DEFINE_ADDIN(TLBCorLoadAddin, RQ3CAAToolbarCorLoadAddinRegistration);

// Makes more headers than the toolbar below shows: the table gives eighteen for Load, and ten of
// them get an entry.
void TLBCorLoadAddin::CreateCommands() { TLBCreateHeaders(TLBHeaderOwner::Load); }

// Each command named here needs a header of the same name; a misspelt one would leave its entry
// without a command to start.
CATCmdContainer* TLBCorLoadAddin::CreateToolbars() {
  return TLBMakeToolbar(new (std::nothrow) CATCmdContainer("CorLoadAddin", 1), "RQ3CAAToolbarHeader.CorLoad",
                        "CorAddCATShapeAddin",
                        {
                            {"command1", "Mav2Load"},
                            {"command2", "Mav2Load_merge"},
                            {"command3", "Mav2Load_merge_SelectedLevel"},
                            {"command4", "Mav2Load_merge_Target"},
                            {"command5", "Mav2Insert"},
                            {"command6", "Mav2Replace"},
                            {"command7", "Mav2ReplaceByRevision"},
                            {"command8", "Mav2Refresh"},
                            {"command9", "Mav2Read_linked_documents"},
                            {"command10", "Mav2SynchronizeActiveShapes"},
                        });
}
