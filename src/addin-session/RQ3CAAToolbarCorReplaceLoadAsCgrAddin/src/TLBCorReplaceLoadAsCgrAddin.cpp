/*
 * Makes the add-in's headers and builds its toolbar from a list filled at run time, so that the
 * optional entry can stand before the fixed one.
 */
#include "TLBCorReplaceLoadAsCgrAddin.h"

#include <new>
#include <vector>

#include "CATCmdContainer.h"
#include "CATDictionary.h"
#include "TLBAccessTree.h"
#include "TLBENVManager.h"
#include "TLBHeaderTable.h"

TLB_DEFINE_ADDIN(TLBCorReplaceLoadAsCgrAddin, RQ3CAAToolbarCorReplaceLoadAsCgrAddinRegistration);

void TLBCorReplaceLoadAsCgrAddin::CreateCommands() { TLBCreateHeaders(TLBHeaderOwner::ReplaceLoadAsCgr); }

CATCmdContainer* TLBCorReplaceLoadAsCgrAddin::CreateToolbars() {
  std::vector<TLBEntry> entries;
  // The switch decides on the entry alone: CreateCommands makes the header
  // Mav2ActivateTerminalNodes either way.
  if (TLBENVManager::isAssyConfigMenuEnabled())
    entries.push_back({"cmd_activate_terminal_node", "Mav2ActivateTerminalNodes"});
  entries.push_back({"command1", "Mav2ReplaceLoadAsCgr"});
  return TLBMakeToolbar(new (std::nothrow) CATCmdContainer("CorReplaceLoadAsCgrAddin", 1),
                        "RQ3CAAToolbarHeader.CorReplaceLoadAsCgr", nullptr, entries);
}
