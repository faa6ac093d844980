/*
 * Makes the utility headers and builds the utility toolbar in a TLBCorUtilityContainer, the
 * container that reacts when the host hides it. The list of entries is fixed except for the
 * loader's, which depends on the client environment file.
 */
#include "TLBCorUtilityAddin.h"

#include <new>
#include <vector>

#include "CATDictionary.h"
#include "TLBAccessTree.h"
#include "TLBCorUtilityContainer.h"
#include "TLBENVManager.h"
#include "TLBHeaderTable.h"

TLB_DEFINE_ADDIN(TLBCorUtilityAddin, RQ3CAAToolbarCorUtilityAddinRegistration);

void TLBCorUtilityAddin::CreateCommands() { TLBCreateHeaders(TLBHeaderOwner::Utility); }

CATCmdContainer* TLBCorUtilityAddin::CreateToolbars() {
  // The order of this list is the order on the toolbar; the numbers in the entry names do not
  // follow it.
  std::vector<TLBEntry> entries = {
      {"command1", "Mav2Update_TitleBlock"},   {"command2", "Mav2Check_In_Selection"},
      {"command3", "Mav2Check_Out_Selection"}, {"command4", "Mav2DetailedStates"},
      {"command10", "Mav2HighlightInCor"},     {"command7", "Mav2ShowInCorvane"},
      {"command8", "Mav2UpdateStatus"},        {"p_command12", "Mav2CatalogBrowser"},
      {"command5", "Mav2BrowseMML"},           {"command6", "Mav2PurgeStagingDir"},
  };
  // Only the entry depends on the loader; its header is made in any case.
  if (TLBENVManager::isLoaderEnvDefined()) entries.push_back({"command11", "Mav2OpenKLIXLoader"});
  return TLBMakeToolbar(new (std::nothrow) TLBCorUtilityContainer("CorUtilityAddin"),
                        "RQ3CAAToolbarHeader.CorUtility", "CorReplaceLoadAsCgrAddin", entries);
}
