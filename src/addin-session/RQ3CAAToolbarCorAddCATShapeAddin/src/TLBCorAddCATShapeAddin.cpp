#include "TLBCorAddCATShapeAddin.h"

#include <new>

#include "CATCmdContainer.h"
#include "CATDictionary.h"
#include "TLBAccessTree.h"
#include "TLBHeaderTable.h"

CATImplementClass(TLBCorAddCATShapeAddin, Implementation, CATBaseUnknown, CATnull);

TLBCorAddCATShapeAddin::TLBCorAddCATShapeAddin() = default;

TLBCorAddCATShapeAddin::~TLBCorAddCATShapeAddin() = default;

void TLBCorAddCATShapeAddin::CreateCommands() { TLBCreateHeaders(TLBHeaderOwner::AddCATShape); }

CATCmdContainer* TLBCorAddCATShapeAddin::CreateToolbars() {
  return TLBMakeToolbar(new (std::nothrow) CATCmdContainer("CorAddCATShapeAddin", 1),
                        "RQ3CAAToolbarHeader.CorAddCATShape", nullptr,
                        {
                            {"command1", "Mav2AddCATShape"},
                        });
}

CATBaseUnknown* CreateTIECATIAfrGeneralWksAddinTLBCorAddCATShapeAddin() {
  return new (std::nothrow) TLBCorAddCATShapeAddin;
}

void RQ3CAAToolbarCorAddCATShapeAddinRegistration() {
  CATDictionaryAdd("TLBCorAddCATShapeAddin", "CATIAfrGeneralWksAddin", "TLBCorAddCATShapeAddin",
                   &CreateTIECATIAfrGeneralWksAddinTLBCorAddCATShapeAddin);
}
