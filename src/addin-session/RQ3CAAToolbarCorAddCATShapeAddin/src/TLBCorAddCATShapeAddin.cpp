/*
 * Makes the headers that the shared table assigns to AddCATShape and a toolbar with one command,
 * titled from the catalogue; the null anchor means it is not placed next to another toolbar.
 */
#include "TLBCorAddCATShapeAddin.h"

#include <new>

#include "CATCmdContainer.h"
#include "CATDictionary.h"
#include "TLBAccessTree.h"
#include "TLBHeaderTable.h"

TLB_DEFINE_ADDIN(TLBCorAddCATShapeAddin, RQ3CAAToolbarCorAddCATShapeAddinRegistration);

void TLBCorAddCATShapeAddin::CreateCommands() { TLBCreateHeaders(TLBHeaderOwner::AddCATShape); }

CATCmdContainer* TLBCorAddCATShapeAddin::CreateToolbars() {
  return TLBMakeToolbar(new (std::nothrow) CATCmdContainer("CorAddCATShapeAddin", 1),
                        "RQ3CAAToolbarHeader.CorAddCATShape", nullptr,
                        {
                            {"command1", "Mav2AddCATShape"},
                        });
}
