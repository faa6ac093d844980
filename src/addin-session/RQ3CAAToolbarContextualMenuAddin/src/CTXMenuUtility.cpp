/*
 * Prepares the command headers used by the contextual menus and reads the switch that can turn a
 * menu off. SetContextualMenuTitle first makes the headers through CreateCommands, then gives each
 * one it finds its short help from the catalogue as title.
 */
#include "CTXMenuUtility.h"

#include "CATCommandHeader.h"
#include "CATLib.h"
#include "CATMsgCatalog.h"
#include "CATUnicodeString.h"
#include "TLBENVManager.h"
#include "TLBHeaderTable.h"

namespace {

const char kCatalog[] = "RQ3CAAToolbarHeader";
const char kSwitch[] = "KLIX_DISPLAY_CONTEXTUAL_MENU";

// Every header a contextual menu may show, in the order their titles are set.
const char* const kContextualHeaders[] = {
    "Mav2DisplayProperties",
    "Mav2ImpactAnalysis",
    "Mav2CopyInQVHosted",
    "Mav2PasteFromQVHosted",
    "Mav2Load_merge_SelectedLevel",
    "Mav2Load_merge_Target",
    "Mav2Read_linked_documents",
    "Mav2Insert",
    "Mav2Replace",
    "Mav2ReplaceByRevision",
    "Mav2ActivateTerminalNodes",
    "Mav2ReplaceLoadAsCgr",
    "Mav2Check_In_Selection",
    "Mav2Check_Out_Selection_Ctx",
    "Mav2DetailedStates",
    "Mav2HighlightInCor",
    "Mav2ShowInformation",
    "Mav2ShowInCorvane",
    "Mav2ShapeSearch",
};

}  // namespace

void CTXMenuUtility::CreateCommands() {
  TLBCreateHeader("Mav2DisplayProperties");
  TLBCreateHeader("Mav2ImpactAnalysis");
  // The two browser commands get a header here only when the browser is enabled.
  if (TLBENVManager::isEdgeEnabled()) {
    TLBCreateHeader("Mav2CopyInQVHosted");
    TLBCreateHeader("Mav2PasteFromQVHosted");
  }
}

int CTXMenuUtility::SetContextualMenuTitle() {
  // Runs at every menu built: the headers are made again each time.
  CreateCommands();
  for (const char* id : kContextualHeaders) {
    CATCommandHeader* header = nullptr;
    // A header that does not exist, such as a browser command's when none was made, is skipped and
    // the loop goes on.
    if (FAILED(CATAfrGetCommandHeader(id, header)) || !header) continue;
    // For "Mav2Insert" the key becomes "RQ3CAAToolbarHeader.Mav2Insert.ShortHelp".
    CATString key(kCatalog);
    key += ".";
    key += id;
    key += ".ShortHelp";
    header->SetTitle(CATMsgCatalog::BuildMessage(kCatalog, key));
  }
  return 0;
}

bool CTXMenuUtility::displayContextualMenu() {
  CATUnicodeString value;
  // A variable that is not set, cannot be read or is empty leaves the menu on.
  if (!CATLibSucceeded(CATGetEnvValue(kSwitch, value)) || value.GetLengthInChar() == 0) return true;
  return value.Compare(CATUnicodeString("FALSE")) == 0;
}
