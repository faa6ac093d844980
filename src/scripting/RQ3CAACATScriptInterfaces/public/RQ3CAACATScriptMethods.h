// The order of the scripting object's interface: its 137 methods, numbered from
// 1 in the order the interface declares them, which is the order a script's
// call reaches them by. The numbers are checked by the compiler (1 to 137, in
// order, none missing). Each is one call frame of the scripting object
// (RQ3CAACATScriptImpl).
//
//   RQ3CAACATScriptMethods::nameOf(80);                  // "initCommand"
//   RQ3CAACATScriptMethods::numberOf("addLoadedDocument"); // 137
#pragma once

#include "UTILNumberedTable.h"

// clang-format off
#define RQ3CAACATScript_METHODS(X) \
  X(  1, getLinkInfo) \
  X(  2, DocumentSaveAs) \
  X(  3, saveAsForExport) \
  X(  4, saveCAA) \
  X(  5, requestProductRedraw) \
  X(  6, setInstancePosition) \
  X(  7, isCurrentDirDocLocatorFirst) \
  X(  8, getDesignTableSheets) \
  X(  9, getLinksFromFile) \
  X( 10, isFlexible) \
  X( 11, setRigid) \
  X( 12, importAll) \
  X( 13, readDrawings) \
  X( 14, setReferenceProductParameters) \
  X( 15, setMechanicalPartParameters) \
  X( 16, setParameters) \
  X( 17, setUserProperties) \
  X( 18, createAllSpreadSheets) \
  X( 19, saveBRR) \
  X( 20, updateStatusWindow) \
  X( 21, removeQOFProperties) \
  X( 22, getFileNameBrokenIcon) \
  X( 23, getKipCaseSetting) \
  X( 24, getCATIAPNManualInputValue) \
  X( 25, readDatFile) \
  X( 26, getMMLDocFromDat) \
  X( 27, getLinkedDocsFromDat) \
  X( 28, getDescriptionInstCAA) \
  X( 29, setDescriptionInstCAA) \
  X( 30, setPartNumberCAA) \
  X( 31, JNLOpen) \
  X( 32, JNLClose) \
  X( 33, JNLWriteFunctionBegin) \
  X( 34, JNLWriteFunctionEnd) \
  X( 35, JNLWriteMsg) \
  X( 36, JNLWriteCorvaneTimeBegin) \
  X( 37, JNLWriteCorvaneTimeEnd) \
  X( 38, EMHWriteMsg) \
  X( 39, getFileLastModifiedDate) \
  X( 40, enableProgressBar) \
  X( 41, setProgressBarEnable) \
  X( 42, removeProgressBar) \
  X( 43, sendMessageToProgressBar) \
  X( 44, isProcessCanceledByUser) \
  X( 45, closeProgressBar) \
  X( 46, getNbTasks) \
  X( 47, IsTheDrawingUpToDate) \
  X( 48, getWorkMode) \
  X( 49, setWorkMode) \
  X( 50, getMessageLanguage) \
  X( 51, changePropertyAccess) \
  X( 52, changeDrawingParameterAccess) \
  X( 53, getTimestamp) \
  X( 54, isActivateNode) \
  X( 55, getMessageTitle) \
  X( 56, stopProcess) \
  X( 57, activateWindowInCATIA) \
  X( 58, activateHighlightSelected) \
  X( 59, activateMultiProcHighlightParentSD) \
  X( 60, activateMultiProcCheckOutSD) \
  X( 61, startHighlightFactory) \
  X( 62, startStateDetailsFactory) \
  X( 63, initCAARessources) \
  X( 64, releaseCAARessources) \
  X( 65, procManagerSetCommand) \
  X( 66, getProcessLogFileName) \
  X( 67, isProductListSelected) \
  X( 68, getMaskValue) \
  X( 69, setMaskValue) \
  X( 70, getDialogTitle) \
  X( 71, checkOutCtxFactory) \
  X( 72, initLogFile) \
  X( 73, closeLogFile) \
  X( 74, lockScreen) \
  X( 75, unlockScreen) \
  X( 76, isTreeGraphOnlyOff) \
  X( 77, activateCATSettingDoNotActivateDefaultShapeOnOpen) \
  X( 78, restoreCATSettingDoNotActivateDefaultShapeOnOpen) \
  X( 79, buildNLSMessage) \
  X( 80, initCommand) \
  X( 81, releaseCommand) \
  X( 82, getCATIA_UUID) \
  X( 83, setIsLoadFromCatuii) \
  X( 84, getLongPath) \
  X( 85, getMessage) \
  X( 86, loadAllDrawingLinks) \
  X( 87, compareFileTime) \
  X( 88, getLastModifiedDate) \
  X( 89, setLastModifiedDate) \
  X( 90, QVIsActiveWindow) \
  X( 91, QVStart) \
  X( 92, QVOpen) \
  X( 93, ENVCATIASessionBackupObject) \
  X( 94, ENVCATIASessionRecoverObject) \
  X( 95, hasCtorProxyContainer) \
  X( 96, getDocumentsInSession) \
  X( 97, getDocumentInSessionAndCache) \
  X( 98, centerGraphOnSelection) \
  X( 99, getCATIAWindowProperties) \
  X(100, isInMainBody) \
  X(101, getPowerInputHandle) \
  X(102, getPowerInputKlixHandle) \
  X(103, getAllRootDocuments) \
  X(104, getPhysicalPathFromDLName) \
  X(105, isCATIAUsingDLName) \
  X(106, openCatalogInBrowser) \
  X(107, updateInstancePropertiesInRelativeContext) \
  X(108, isADocumentWindowOpened) \
  X(109, getCatalogLinkedDoc) \
  X(110, activateHighlightItemRevision) \
  X(111, setLoadTypeAndMode) \
  X(112, getNbTotalProducts) \
  X(113, desktopIsActiveWindow) \
  X(114, removeDocumentFromSession) \
  X(115, getCATIAExportSheetsDxfSetting) \
  X(116, getMasterShapeRepresentationPathName) \
  X(117, getShapePathName) \
  X(118, getRealPathFromMappedDrive) \
  X(119, getPrdInstanceName) \
  X(120, getSelectedDocumentForRLD) \
  X(121, isPreserveExportTmp) \
  X(122, isDebugMode) \
  X(123, deleteDirectory) \
  X(124, updateProduct) \
  X(125, activateInstance) \
  X(126, getDocumentInSessionByFullName) \
  X(127, deleteFolders) \
  X(128, linkPointedFlatteningDocsInSession) \
  X(129, isToStopCommand) \
  X(130, linkPointedMMLDocsInSession) \
  X(131, isValidVarEnv) \
  X(132, getVarEnvValue) \
  X(133, getEnvFullFilename) \
  X(134, readableFolder) \
  X(135, bringCATIAToFront) \
  X(136, deleteCancelProcessFile) \
  X(137, addLoadedDocument)
// clang-format on

UTIL_NUMBERED_TABLE(RQ3CAACATScriptMethods, RQ3CAACATScript_METHODS, 137);
