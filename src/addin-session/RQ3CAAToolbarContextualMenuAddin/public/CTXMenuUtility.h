// What the contextual menus share: the switch that turns the feature menu and
// the product provider off, the headers only the contextual menus make, and
// the titles of the entries.
#pragma once

class CTXMenuUtility {
 public:
  // Makes "Mav2DisplayProperties" and "Mav2ImpactAnalysis", and, when the
  // embedded browser is available, "Mav2CopyInQVHosted" and
  // "Mav2PasteFromQVHosted" (TLBHeaderTable.h); the host keeps them.
  static void CreateCommands();
  // Runs CreateCommands, then gives each contextual entry's header the host
  // finds its short help of the catalogue "RQ3CAAToolbarHeader" as title.
  // Returns 0.
  static int SetContextualMenuTitle();
  // False only when "KLIX_DISPLAY_CONTEXTUAL_MENU" is "FALSE" in any letter case.
  static bool displayContextualMenu();

 private:
  CTXMenuUtility() = delete;
};
