/*
 * Couples the hiding of the utility toolbar to the start of the gateway's stop command, then lets
 * the base class do the hiding.
 */
#include "TLBCorUtilityContainer.h"

#include "CATCommandHeader.h"
#include "TLBGatewayRule.h"

namespace {

const char kDisconnectGateway[] = "Mav2DisconnectGateway";

}  // namespace

TLBCorUtilityContainer::TLBCorUtilityContainer(const CATString& name) : CATCmdContainer(name, 1) {
  TLBGatewayRule::getBatchScripts(_batch_scripts);
  // Inside the constructor this calls the class's own Hide; with 0 it skips the gateway test, so
  // making the toolbar stops nothing.
  Hide(0);
}

TLBCorUtilityContainer::~TLBCorUtilityContainer() = default;

void TLBCorUtilityContainer::Show() { CATCmdContainer::Show(); }

void TLBCorUtilityContainer::Hide(unsigned int hide) {
  if (hide && TLBGatewayRule::isDisconnectGateway(_batch_scripts)) {
    CATCommandHeader* header = nullptr;
    // A host without this header is a normal case: nothing is started, and the toolbar is still
    // hidden below.
    if (SUCCEEDED(CATAfrGetCommandHeader(kDisconnectGateway, header)) && header)
      CATAfrStartCommand(kDisconnectGateway);
  }
  CATCmdContainer::Hide(hide);
}
