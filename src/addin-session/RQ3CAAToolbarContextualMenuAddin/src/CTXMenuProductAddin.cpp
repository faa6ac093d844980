/*
 * Adds a separator and a submenu of commands to the menu the caller passes in. GetContextualMenu
 * reads the environment, marks each row of a fixed table as shown or not, makes nodes for the
 * shown rows and chains them in table order. The object keeps no state between calls, so nothing
 * has to be called beforehand.
 */
#include "CTXMenuProductAddin.h"

#include <vector>

#include "CTXMenuAccess.h"
#include "TLBENVManager.h"

CATImplementClass(CTXMenuProductAddin, Implementation, CATBaseUnknown, CATnull);

CTXMenuProductAddin::CTXMenuProductAddin() = default;

CTXMenuProductAddin::~CTXMenuProductAddin() = default;

HRESULT CTXMenuProductAddin::GetContextualMenu(CATBaseUnknown*, CATCmdContainer* menu) {
  // A missing menu is no error: there is nothing to extend, and the answer is S_OK as on the other
  // ways out.
  if (!menu) return S_OK;
  const bool loader = TLBENVManager::isLoaderEnvDefined();
  const bool edge = TLBENVManager::isEdgeEnabled();
  const bool qvMenu = edge && TLBENVManager::isQVHostedMenuEnabled();
  const bool qvDefined = edge && TLBENVManager::isQuillViewEnvDefined();
  // The order of the rows is the order in the menu; a row whose second name is null is a
  // separator.
  struct Row {
    TLBEntry entry;
    bool shown;
  };
  // Built anew at every menu, so each one follows the environment of the moment.
  const Row rows[] = {
      {{"command_display_properties", "Mav2DisplayProperties"}, loader},
      {{"command_impact_analysis", "Mav2ImpactAnalysis"}, loader},
      {{"separator_loader_env", nullptr}, loader},
      {{"command_copy_qv", "Mav2CopyInQVHosted"}, qvMenu},
      {{"command_paste_qv", "Mav2PasteFromQVHosted"}, qvMenu},
      {{"separator_qv", nullptr}, qvMenu},
      {{"command1", "Mav2Load_merge_SelectedLevel"}, true},
      {{"command2", "Mav2Load_merge_Target"}, true},
      {{"command3", "Mav2Read_linked_documents"}, true},
      {{"separator1", nullptr}, true},
      {{"command4", "Mav2Insert"}, true},
      {{"command5", "Mav2Replace"}, true},
      {{"command6", "Mav2ReplaceByRevision"}, true},
      {{"separator2", nullptr}, true},
      {{"cmd_activate_terminal_nodes", "Mav2ActivateTerminalNodes"},
       TLBENVManager::isAssyConfigMenuEnabled()},
      {{"command7", "Mav2ReplaceLoadAsCgr"}, true},
      {{"separator3", nullptr}, true},
      {{"command8", "Mav2Check_In_Selection"}, true},
      {{"command9", "Mav2Check_Out_Selection_Ctx"}, true},
      {{"command10", "Mav2DetailedStates"}, true},
      {{"command11", "Mav2HighlightInCor"}, true},
      {{"command_show_info", "Mav2ShowInformation"}, TLBENVManager::isShowInformationVisible()},
      {{"command12", "Mav2ShowInCorvane"}, true},
      {{"command_shape_search", "Mav2ShapeSearch"}, qvDefined},
  };
  CATCmdContainer* submenu = ctxmenu::newSubmenu();
  // Nothing has been appended yet, so the caller's menu stays as it was.
  if (!submenu) return S_OK;
  std::vector<CATCmdAccess*> entries;
  // Fifteen rows are shown in every case; with only the loader defined its three rows come first,
  // which makes eighteen entries.
  for (const Row& row : rows)
    if (row.shown) entries.push_back(ctxmenu::newNode(row.entry));
  TLBChain(submenu, entries);
  // Appended before the submenu, so that it stands between the existing entries and the submenu.
  ctxmenu::appendChild(menu, ctxmenu::newNode({"separator4", nullptr}));
  ctxmenu::hangSubmenu(menu, submenu);
  return S_OK;
}
