// The script commands of the installation, made by name: the host's dictionary
// gets, for each command name of the script table (RQ3CAACmdBaseCommandCATScript.h)
// and for "Corvane", which has no script, the creation function "fctCreate"
// followed by the name. Each makes a script command of that name with no
// parent and asks the host to activate it; activating it runs its script once.
// The header identifiers are those of the toolbars, menus and the companion;
// a name that other libraries' headers start instead ("Load", "FinalLoad",
// "PurgeStagingDir", "Corvane") has none here. Script commands set no command
// identifier: their scripts do.
//
// The library registers them from its registration function, which the host
// runs when it loads "RQ3CAACmdCATScript" (the first time a header of the
// library is started):
//
//   RQ3CAACmdCATScriptTable().install();
//   CATCommandHeader header("Mav2Load_merge", "RQ3CAACmdCATScript", "Load_merge");
//   header.StartCommand();
#pragma once

#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdCATScript_COMMANDS(X) \
  X(RQ3CAACmdBaseCommandCATScript, BrowseMML, "Mav2BrowseMML", -1) \
  X(RQ3CAACmdBaseCommandCATScript, CreateAllSpreadSheets, "Mav2CreateAllSpreadSheets", -1) \
  X(RQ3CAACmdBaseCommandCATScript, CTXMenuCmdCheckOut, "Mav2Check_Out_Selection_Ctx", -1) \
  X(RQ3CAACmdBaseCommandCATScript, RQ3CAAToolbarCmdHighlightInCor, "Mav2HighlightInCor", -1) \
  X(RQ3CAACmdBaseCommandCATScript, RQ3CAAToolbarCmdReplaceByRevision, "Mav2ReplaceByRevision", -1) \
  X(RQ3CAACmdBaseCommandCATScript, ImportAllAssemblies, "Mav2ImportAllAssemblies", -1) \
  X(RQ3CAACmdBaseCommandCATScript, Insert, "Mav2Insert", -1) \
  X(RQ3CAACmdBaseCommandCATScript, Load_merge_SelectedLevel, "Mav2Load_merge_SelectedLevel", -1) \
  X(RQ3CAACmdBaseCommandCATScript, Load_merge_Target, "Mav2Load_merge_Target", -1) \
  X(RQ3CAACmdBaseCommandCATScript, Load_merge, "Mav2Load_merge", -1) \
  X(RQ3CAACmdBaseCommandCATScript, Load, "", -1) \
  X(RQ3CAACmdBaseCommandCATScript, PurgeStagingDir, "", -1) \
  X(RQ3CAACmdBaseCommandCATScript, Read_linked_documents, "Mav2Read_linked_documents", -1) \
  X(RQ3CAACmdBaseCommandCATScript, Refresh, "Mav2Refresh", -1) \
  X(RQ3CAACmdBaseCommandCATScript, Replace, "Mav2Replace", -1) \
  X(RQ3CAACmdBaseCommandCATScript, ReplaceLoadAsCgr, "Mav2ReplaceLoadAsCgr", -1) \
  X(RQ3CAACmdBaseCommandCATScript, Update_TitleBlock, "Mav2Update_TitleBlock", -1) \
  X(RQ3CAACmdBaseCommandCATScript, PasteFromQVHosted, "Mav2PasteFromQVHosted", -1) \
  X(RQ3CAACmdBaseCommandCATScript, FinalLoad, "", -1) \
  X(RQ3CAACmdBaseCommandCATScript, FinalLoadMerge, "Mav2FinalLoadMerge", -1) \
  X(RQ3CAACmdBaseCommandCATScript, FinalInsert, "Mav2FinalInsert", -1) \
  X(RQ3CAACmdBaseCommandCATScript, FinalReplace, "Mav2FinalReplace", -1) \
  X(RQ3CAACmdBaseCommandCATScript, Mav2HighlightItemRevision, "Mav2HighlightItemRevision", -1) \
  X(RQ3CAACmdBaseCommandCATScript, Mav2HighlightInCatia, "Mav2HighlightInCatia", -1) \
  X(RQ3CAACmdBaseCommandCATScript, Mav2HighlightSelected, "Mav2HighlightSelected", -1) \
  X(RQ3CAACmdBaseCommandCATScript, Mav2MultiProcCheckOutSD, "Mav2MultiProcCheckOutSD", -1) \
  X(RQ3CAACmdBaseCommandCATScript, Mav2MultiProcRefreshSD, "Mav2MultiProcRefreshSD", -1) \
  X(RQ3CAACmdBaseCommandCATScript, Mav2MultiProcReplaceByRevisionSD, "Mav2MultiProcReplaceByRevisionSD", -1) \
  X(RQ3CAACmdBaseCommandCATScript, Mav2MultiProcHighlightParentSD, "Mav2MultiProcHighlightParentSD", -1) \
  X(RQ3CAACmdBaseCommandCATScript, QVAddComponent, "Mav2QVAddComponent", -1) \
  X(RQ3CAACmdBaseCommandCATScript, Corvane, "", -1)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdCATScript, RQ3CAACmdCATScript_COMMANDS);
