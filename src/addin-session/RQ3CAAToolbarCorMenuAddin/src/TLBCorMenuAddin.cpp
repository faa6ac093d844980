/*
 * Makes the add-in's headers and builds its menu bar, which holds the single menu "Corvane". The
 * containers are chained from the innermost outwards, and the top container that carries the menu
 * bar goes back to the host. One table feeds both the menu entries and the titles. Titles go only
 * on headers that can be found, so CreateCommands has to run before CreateToolbars.
 */
#include "TLBCorMenuAddin.h"

#include <new>

#include "CATCmdContainer.h"
#include "CATCmdSeparator.h"
#include "CATCommandHeader.h"
#include "CATDictionary.h"
#include "CATMsgCatalog.h"
#include "TLBAccessTree.h"
#include "TLBHeaderTable.h"

TLB_DEFINE_ADDIN(TLBCorMenuAddin, RQ3CAAToolbarCorMenuAddinRegistration);

namespace {

const char kCatalog[] = "RQ3CAAToolbarHeader";
const TLBEntry kEntries[] = {
    {"p_command1", "Mav2UserSettings"},
    {"p_command2", "Mav2Corvane"},
    {"p_command3", "Mav2Documentation"},
    {"p_command4", "Mav2AboutIntegration"},
};

}  // namespace

void TLBCorMenuAddin::CreateCommands() { TLBCreateHeaders(TLBHeaderOwner::Menu); }

CATCmdContainer* TLBCorMenuAddin::CreateToolbars() {
  auto* top = new (std::nothrow) CATCmdContainer("CORMenuAddin", 1);
  auto* menuBar = new (std::nothrow) CATCmdContainer("TLBCorMenuAddin", 1);
  auto* menu = new (std::nothrow) CATCmdContainer("Corvane", 1);
  if (!top || !menuBar || !menu) {
    // Nothing is chained yet, so each container that was made has to be released on its own.
    for (CATCmdContainer* c : {top, menuBar, menu})
      if (c) c->Release();
    return nullptr;
  }
  TLBChain(menu, {TLBNewStarter(kEntries[0]), TLBNewStarter(kEntries[1]),
                  new (std::nothrow) CATCmdSeparator("separator2", 1), TLBNewStarter(kEntries[2]),
                  TLBNewStarter(kEntries[3])});
  TLBChain(menuBar, {menu});
  top->SetMenuBar(menuBar);

  // The menu shows each header by its short help.
  for (const TLBEntry& entry : kEntries) {
    CATCommandHeader* header = nullptr;
    if (FAILED(CATAfrGetCommandHeader(entry.header, header)) || !header) continue;
    // For Mav2Corvane the key is "RQ3CAAToolbarHeader.Mav2Corvane.ShortHelp".
    const CATString key = CATString(kCatalog) + "." + entry.header + ".ShortHelp";
    header->SetTitle(CATMsgCatalog::BuildMessage(kCatalog, key));
  }
  return top;
}
