// The vocabulary of the system's commands: every command header that the
// toolbar, menu and contextual-menu add-ins make, with its identifier, the
// library of its command and the command's class, the add-in that makes it,
// and whether the host's command lists show it. Headers that are not shown
// serve the companion, the web client, scripts and other code that start them
// by identifier. For the script commands (library "RQ3CAACmdCATScript") the
// class is the script's key.
//
// One row a header, in the order each add-in makes them:
//   X(add-in, identifier, library, class, shown)
// The host loads no library at its start: which of these libraries it has is
// the host's installation (a header whose library is missing is shown all the
// same and starts nothing).
#pragma once

// clang-format off
#define TLB_COMMAND_HEADERS(X) \
  X(Utility, "Mav2Update_TitleBlock", "RQ3CAACmdCATScript", "Update_TitleBlock", 1) \
  X(Utility, "Mav2Check_In_Selection", "RQ3CAACmdLifeCycle", "RQ3CAACmdLifeCycleCI", 1) \
  X(Utility, "Mav2Check_Out_Selection", "RQ3CAACmdLifeCycle", "RQ3CAACmdLifeCycleCO", 1) \
  X(Utility, "Mav2DetailedStates", "RQ3CAACmdStateDetails", "RQ3CAACmdStateDetailsDisplay", 1) \
  X(Utility, "Mav2UpdateStatus", "RQ3CAACmdUpdateStatus", "RQ3CAACmdUpdateStatusMain", 1) \
  X(Utility, "Mav2BrowseMML", "RQ3CAACmdCATScript", "BrowseMML", 1) \
  X(Utility, "Mav2PurgeStagingDir", "RQ3CAACmdPurge", "RQ3CAACmdPurgeMain", 1) \
  X(Utility, "Mav2HighlightInCor", "RQ3CAACmdCATScript", "RQ3CAAToolbarCmdHighlightInCor", 1) \
  X(Utility, "Mav2Check_Out_Selection_Ctx", "RQ3CAACmdCATScript", "CTXMenuCmdCheckOut", 1) \
  X(Utility, "Mav2DisconnectGateway", "RQ3CAACmdDisconnectGateway", "RQ3CAACmdDisconnectGatewayMain", 0) \
  X(Utility, "Mav2ShowInCorvane", "RQ3CAACmdShowInCorvane", "RQ3CAACmdShowInCorvaneMain", 1) \
  X(Utility, "Mav2OpenKLIXLoader", "RQ3CAACmdOpenKLIXLoader", "RQ3CAACmdOpenKLIXLoaderMain", 1) \
  X(Utility, "Mav2CatalogBrowser", "RQ3CAACmdCatalogBrowser", "RQ3CAACmdCatalogBrowserMain", 1) \
  X(Utility, "Mav2CreateInstanceProperty", "RQ3CAACmdCreateInstanceProperty", \
    "RQ3CAACmdCreateInstancePropertyMain", 1) \
  X(Utility, "Mav2ShowInformation", "RQ3CAACmdShowInformation", "RQ3CAACmdShowInformationMain", 0) \
  X(Utility, "Mav2UpdateShowInformationSettings", "RQ3CAACmdShowInformationUpdateSettings", \
    "RQ3CAACmdShowInfoUpdateSettingsMain", 0) \
  X(Utility, "Mav2StartQVHosted", "RQ3CAACmdStartQVHosted", "RQ3CAACmdStartQVHostedMain", 0) \
  X(Utility, "Mav2CloseQVHosted", "RQ3CAACmdCloseQVHosted", "RQ3CAACmdCloseQVHostedMain", 0) \
  X(Utility, "Mav2StateDetailsUpdate", "RQ3CAACmdStateDetails", "RQ3CAACmdStateDetailsUpdate", 0) \
  X(Utility, "Mav2ShapeSearch", "RQ3CAACmdShapeSearch", "RQ3CAACmdShapeSearchMain", 0) \
  X(Utility, "Mav2ReloadCatalogBrowser", "RQ3CAACmdReloadCatalogBrowser", "RQ3CAACmdReloadCatalogBrowserMain", 0) \
  X(Utility, "Mav2ReturnToCATIA", "RQ3CAACmdReturnToCATIA", "RQ3CAACmdReturnToCATIAMain", 0) \
  X(Utility, "Mav2HighlightInCatia", "RQ3CAACmdCATScript", "Mav2HighlightInCatia", 0) \
  X(Utility, "Mav2HighlightItemRevision", "RQ3CAACmdCATScript", "Mav2HighlightItemRevision", 0) \
  X(Utility, "Mav2HighlightSelected", "RQ3CAACmdCATScript", "Mav2HighlightSelected", 0) \
  X(Utility, "Mav2MultiProcCheckOutSD", "RQ3CAACmdCATScript", "Mav2MultiProcCheckOutSD", 0) \
  X(Utility, "Mav2MultiProcHighlightParentSD", "RQ3CAACmdCATScript", "Mav2MultiProcHighlightParentSD", 0) \
  X(Utility, "Mav2MultiProcRefreshSD", "RQ3CAACmdCATScript", "Mav2MultiProcRefreshSD", 0) \
  X(Utility, "Mav2MultiProcReplaceByRevisionSD", "RQ3CAACmdCATScript", "Mav2MultiProcReplaceByRevisionSD", 0) \
  X(Load, "Mav2Load", "RQ3CAACmdLoad", "RQ3CAACmdLoadMain", 1) \
  X(Load, "Mav2Load_merge", "RQ3CAACmdCATScript", "Load_merge", 1) \
  X(Load, "Mav2Load_merge_SelectedLevel", "RQ3CAACmdCATScript", "Load_merge_SelectedLevel", 1) \
  X(Load, "Mav2Load_merge_Target", "RQ3CAACmdCATScript", "Load_merge_Target", 1) \
  X(Load, "Mav2Insert", "RQ3CAACmdCATScript", "Insert", 1) \
  X(Load, "Mav2Replace", "RQ3CAACmdCATScript", "Replace", 1) \
  X(Load, "Mav2ReplaceByRevision", "RQ3CAACmdCATScript", "RQ3CAAToolbarCmdReplaceByRevision", 1) \
  X(Load, "Mav2Refresh", "RQ3CAACmdCATScript", "Refresh", 1) \
  X(Load, "Mav2Read_linked_documents", "RQ3CAACmdCATScript", "Read_linked_documents", 1) \
  X(Load, "Mav2SynchronizeActiveShapes", "RQ3CAACmdSynchronizeActiveShapes", \
    "RQ3CAACmdSynchronizeActiveShapesMain", 1) \
  X(Load, "Mav2FinalLoad", "RQ3CAACmdLoad", "RQ3CAACmdFinalLoadMain", 1) \
  X(Load, "Mav2FinalLoadMerge", "RQ3CAACmdCATScript", "FinalLoadMerge", 1) \
  X(Load, "Mav2FinalInsert", "RQ3CAACmdCATScript", "FinalInsert", 1) \
  X(Load, "Mav2FinalReplace", "RQ3CAACmdCATScript", "FinalReplace", 1) \
  X(Load, "Mav2CatiaOptions", "RQ3CAACmdCatiaOptions", "RQ3CAACmdCatiaOptionsMain", 1) \
  X(Load, "Mav2LoadAllDocumentsInCatalog", "RQ3CAACmdLoadAllDocumentsInCatalog", \
    "RQ3CAACmdLoadAllDocumentsInCatalogMain", 0) \
  X(Load, "Mav2RefreshDocumentInCatalog", "RQ3CAACmdRefreshDocumentInCatalog", \
    "RQ3CAACmdRefreshDocumentInCatalogMain", 0) \
  X(Load, "Mav2QVAddComponent", "RQ3CAACmdCATScript", "QVAddComponent", 0) \
  X(Menu, "Mav2UserSettings", "RQ3CAACmdUserSettings", "RQ3CAACmdUserSettingsMain", 1) \
  X(Menu, "Mav2Corvane", "RQ3CAACmdStartCorvane", "RQ3CAACmdStartCorvaneMain", 1) \
  X(Menu, "Mav2Documentation", "RQ3CAACmdDocumentation", "RQ3CAACmdDocumentationMain", 1) \
  X(Menu, "Mav2AboutIntegration", "RQ3CAACmdAboutIntegration", "RQ3CAACmdAboutIntegrationMain", 1) \
  X(Save, "Mav2Save", "RQ3CAACmdSave", "RQ3CAACmdSaveExisting", 1) \
  X(Save, "Mav2SaveAs", "RQ3CAACmdSave", "RQ3CAACmdSaveAs", 1) \
  X(Save, "Mav2SaveSelected", "RQ3CAACmdSave", "RQ3CAACmdSaveSelected", 1) \
  X(Import, "Mav2CreateAllSpreadSheets", "RQ3CAACmdCATScript", "CreateAllSpreadSheets", 1) \
  X(Import, "Mav2EditImportSpreadsheet", "RQ3CAACmdEditImportSpreadsheet", "RQ3CAACmdEditImportSpreadsheetMain", 1) \
  X(Import, "Mav2ImportAllAssemblies", "RQ3CAACmdCATScript", "ImportAllAssemblies", 1) \
  X(ReplaceLoadAsCgr, "Mav2ReplaceLoadAsCgr", "RQ3CAACmdCATScript", "ReplaceLoadAsCgr", 1) \
  X(ReplaceLoadAsCgr, "Mav2ActivateTerminalNodes", "RQ3CAACmdActivateTerminalNodes", \
    "RQ3CAACmdActivateTerminalNodesMain", 1) \
  X(AddCATShape, "Mav2AddCATShape", "RQ3CAACmdAddCATShape", "RQ3CAACmdAddCATShapeMain", 1) \
  X(ContextualMenus, "Mav2DisplayProperties", "RQ3CAACmdDisplayProperties", "RQ3CAACmdDisplayPropertiesMain", 1) \
  X(ContextualMenus, "Mav2ImpactAnalysis", "RQ3CAACmdImpactAnalysis", "RQ3CAACmdImpactAnalysisMain", 1) \
  X(ContextualMenus, "Mav2CopyInQVHosted", "RQ3CAACmdCopyInQVHosted", "RQ3CAACmdCopyInQVHostedMain", 1) \
  X(ContextualMenus, "Mav2PasteFromQVHosted", "RQ3CAACmdCATScript", "PasteFromQVHosted", 1)
// clang-format on

// The add-ins that make headers.
enum class TLBHeaderOwner {
  Utility,
  Load,
  Menu,
  Save,
  Import,
  ReplaceLoadAsCgr,
  AddCATShape,
  ContextualMenus
};

// Makes the owner's headers in table order (RQ3CAAToolbarHeader.h), each not
// shown marked so right after it is made; the host keeps them. How many.
int TLBCreateHeaders(TLBHeaderOwner owner);
// Makes the one header of the vocabulary with that identifier, marked as its
// row says; the host keeps it. False for an identifier the table lacks.
bool TLBCreateHeader(const char* id);
