// The order of the scripting object's interface: its 137 methods, numbered from
// 1 in the order the interface declares them, which is the order a script's
// call reaches them by and the number the host's automation capture records.
// The numbers are checked by the compiler (1 to 137, in order, none missing).
// Each row also carries the method's parameters, as the interface declares
// them, and their names in the order of the call, so that the interface, its
// TIE and the late-bound dispatcher are made from this one list.
//
//   RQ3CAACATScriptMethods::nameOf(80);                  // "initCommand"
//   RQ3CAACATScriptMethods::numberOf("addLoadedDocument"); // 137
//
// The script side of each parameter type (CATAutomationDispatch.h): a string
// is a CATBSTR (const CATBSTR& in; CATBSTR& out, or in and out), an array of
// strings or of documents a CATSafeArrayVariant (const & in, *& out), a
// number double, CATLONG or short, a boolean CAT_VARIANT_BOOL, an object the
// automation interface (CATIADocument*, CATIAProduct*, CATIABase*; *& out).
#pragma once

#include "CATAutomationTypes.h"
#include "UTILNumberedTable.h"

class CATIABase;
// Each row passes X a number, a name, a parenthesised parameter list and parenthesised argument
// names; the parentheses keep the inner commas from splitting the macro's arguments. Row 4 gives
// the interface "virtual HRESULT saveCAA(CATIADocument* iDocument) = 0;", the TIE an override that
// calls "this->T::saveCAA(iDocument)", and invoke a "case 4:". A row without parameters, such as
// 32, still needs both "()". The last two columns must agree in order and count. A new row goes at
// the end, with the total raised: inserted earlier, it would shift the numbers of the rows after
// it.
class CATIADocument;
// Names must be unique, since each row also defines a Has_ trait and a member pointer under its
// name. That trait looks at the name alone: if T overloads the method, &T::name is ambiguous and
// the TIE takes it as not declared. Out arguments do not always come last: row 96 has oDocuments
// before iDocumentType, and callers must keep that order. For a method not built, an input passed
// by value, such as iProduct or iMode, is cleared too, but only in the TIE's own parameter; the
// caller's variable keeps its value.
class CATIAProduct;

// clang-format off
#define RQ3CAACATScript_METHODS(X) \
  X(  1, getLinkInfo, (CATIABase* iObject, CATSafeArrayVariant*& oDocumentFileNames, CATSafeArrayVariant*& oLinkUuids, CATSafeArrayVariant*& oLinkedDocumentNames), (iObject, oDocumentFileNames, oLinkUuids, oLinkedDocumentNames)) \
  X(  2, DocumentSaveAs, (CATIADocument* iDocument, const CATBSTR& iPath), (iDocument, iPath)) \
  X(  3, saveAsForExport, (CATIADocument* iDocument, const CATBSTR& iPath), (iDocument, iPath)) \
  X(  4, saveCAA, (CATIADocument* iDocument), (iDocument)) \
  X(  5, requestProductRedraw, (CATIAProduct* iProduct), (iProduct)) \
  X(  6, setInstancePosition, (CATIAProduct* iProduct, const CATSafeArrayVariant& iPosition, double& oResult), (iProduct, iPosition, oResult)) \
  X(  7, isCurrentDirDocLocatorFirst, (double& oResult), (oResult)) \
  X(  8, getDesignTableSheets, (CATIADocument* iDocument, CATSafeArrayVariant*& oSheetFiles, CATSafeArrayVariant*& oDesignTableNames), (iDocument, oSheetFiles, oDesignTableNames)) \
  X(  9, getLinksFromFile, (const CATBSTR& iFile, const CATBSTR& iLinkKind, const CATBSTR& iText, double& oLinkCount, CATSafeArrayVariant*& oLinkedFiles, CATSafeArrayVariant*& oLinkTypes, CATSafeArrayVariant*& oReferences, CATSafeArrayVariant*& oEmptyTexts1, CATSafeArrayVariant*& oEmptyTexts2), (iFile, iLinkKind, iText, oLinkCount, oLinkedFiles, oLinkTypes, oReferences, oEmptyTexts1, oEmptyTexts2)) \
  X( 10, isFlexible, (CATIAProduct* iProduct, double& oResult), (iProduct, oResult)) \
  X( 11, setRigid, (CATIAProduct* iProduct, double& oResult), (iProduct, oResult)) \
  X( 12, importAll, (const CATBSTR& iLogFile, CAT_VARIANT_BOOL iManageDesignTables, double& oStatus), (iLogFile, iManageDesignTables, oStatus)) \
  X( 13, readDrawings, (const CATSafeArrayVariant& iAssemblies, const CATSafeArrayVariant& iDrawings, const CATBSTR& iText, double iFlag, CATSafeArrayVariant*& oResult, double& oStatus), (iAssemblies, iDrawings, iText, iFlag, oResult, oStatus)) \
  X( 14, setReferenceProductParameters, (const CATBSTR& iLogFile, CATIAProduct* iProduct, const CATSafeArrayVariant& iPairs, double& oStatus), (iLogFile, iProduct, iPairs, oStatus)) \
  X( 15, setMechanicalPartParameters, (const CATBSTR& iLogFile, CATIAProduct* iProduct, const CATSafeArrayVariant& iPairs, CAT_VARIANT_BOOL& oUpdate, double& oStatus), (iLogFile, iProduct, iPairs, oUpdate, oStatus)) \
  X( 16, setParameters, (CATIADocument* iDocument, const CATSafeArrayVariant& iNames, const CATSafeArrayVariant& iValues, const CATSafeArrayVariant& iTypes, const CATBSTR& iDocumentType), (iDocument, iNames, iValues, iTypes, iDocumentType)) \
  X( 17, setUserProperties, (CATIAProduct* iProduct, const CATSafeArrayVariant& iNames, const CATSafeArrayVariant& iValues, const CATSafeArrayVariant& iTypes), (iProduct, iNames, iValues, iTypes)) \
  X( 18, createAllSpreadSheets, (double& oStatus), (oStatus)) \
  X( 19, saveBRR, (const CATBSTR& iLogFile, const CATBSTR& iStagingDirectory, CAT_VARIANT_BOOL iProgressBar, CATIADocument* iDocument, double& oStatus), (iLogFile, iStagingDirectory, iProgressBar, iDocument, oStatus)) \
  X( 20, updateStatusWindow, (const CATBSTR& iLogFile, CATLONG iProcessId), (iLogFile, iProcessId)) \
  X( 21, removeQOFProperties, (CATIAProduct* iProduct), (iProduct)) \
  X( 22, getFileNameBrokenIcon, (CATIAProduct* iProduct, CATSafeArrayVariant*& oFileNames), (iProduct, oFileNames)) \
  X( 23, getKipCaseSetting, (double& oResult), (oResult)) \
  X( 24, getCATIAPNManualInputValue, (double& oResult), (oResult)) \
  X( 25, readDatFile, (const CATBSTR& iDocumentFile, CATSafeArrayVariant*& oValues), (iDocumentFile, oValues)) \
  X( 26, getMMLDocFromDat, (const CATBSTR& iDocumentFile, CATSafeArrayVariant*& oDocuments), (iDocumentFile, oDocuments)) \
  X( 27, getLinkedDocsFromDat, (const CATBSTR& iDocumentFile, CATSafeArrayVariant*& oDocuments), (iDocumentFile, oDocuments)) \
  X( 28, getDescriptionInstCAA, (CATIAProduct* iProduct, CATBSTR& oDescription), (iProduct, oDescription)) \
  X( 29, setDescriptionInstCAA, (CATIAProduct* iProduct, const CATBSTR& iDescription), (iProduct, iDescription)) \
  X( 30, setPartNumberCAA, (CATIAProduct* iProduct, const CATBSTR& iPartNumber), (iProduct, iPartNumber)) \
  X( 31, JNLOpen, (double iCommand, CATLONG iLockId), (iCommand, iLockId)) \
  X( 32, JNLClose, (), ()) \
  X( 33, JNLWriteFunctionBegin, (const CATBSTR& iName), (iName)) \
  X( 34, JNLWriteFunctionEnd, (const CATBSTR& iName, double iCode), (iName, iCode)) \
  X( 35, JNLWriteMsg, (const CATBSTR& iText), (iText)) \
  X( 36, JNLWriteCorvaneTimeBegin, (const CATBSTR& iText), (iText)) \
  X( 37, JNLWriteCorvaneTimeEnd, (), ()) \
  X( 38, EMHWriteMsg, (const CATBSTR& iContext, double iCode, const CATSafeArrayVariant& iArguments), (iContext, iCode, iArguments)) \
  X( 39, getFileLastModifiedDate, (const CATBSTR& iFile, double& oTime), (iFile, oTime)) \
  X( 40, enableProgressBar, (), ()) \
  X( 41, setProgressBarEnable, (CAT_VARIANT_BOOL iEnabled), (iEnabled)) \
  X( 42, removeProgressBar, (), ()) \
  X( 43, sendMessageToProgressBar, (const CATBSTR& iText), (iText)) \
  X( 44, isProcessCanceledByUser, (double& oCanceled), (oCanceled)) \
  X( 45, closeProgressBar, (const CATBSTR& iReason), (iReason)) \
  X( 46, getNbTasks, (double& oCount), (oCount)) \
  X( 47, IsTheDrawingUpToDate, (CATIADocument* iDrawing, CAT_VARIANT_BOOL& oUpToDate), (iDrawing, oUpToDate)) \
  X( 48, getWorkMode, (CATIAProduct* iProduct, short& oMode), (iProduct, oMode)) \
  X( 49, setWorkMode, (CATIAProduct* iProduct, short iMode), (iProduct, iMode)) \
  X( 50, getMessageLanguage, (CATBSTR& oLanguage), (oLanguage)) \
  X( 51, changePropertyAccess, (CATIAProduct* iProduct, const CATBSTR& iProperty, double iAccess), (iProduct, iProperty, iAccess)) \
  X( 52, changeDrawingParameterAccess, (CATIADocument* iDrawing, const CATBSTR& iParameter, double iAccess), (iDrawing, iParameter, iAccess)) \
  X( 53, getTimestamp, (CATLONG& oTime), (oTime)) \
  X( 54, isActivateNode, (CATIAProduct* iProduct, CAT_VARIANT_BOOL& oActive), (iProduct, oActive)) \
  X( 55, getMessageTitle, (CATBSTR& oTitle), (oTitle)) \
  X( 56, stopProcess, (), ()) \
  X( 57, activateWindowInCATIA, (const CATBSTR& iDocumentFile), (iDocumentFile)) \
  X( 58, activateHighlightSelected, (const CATBSTR& iLogFile), (iLogFile)) \
  X( 59, activateMultiProcHighlightParentSD, (const CATBSTR& iLogFile, CATLONG iProcessId), (iLogFile, iProcessId)) \
  X( 60, activateMultiProcCheckOutSD, (const CATBSTR& iLogFile, CATLONG iProcessId), (iLogFile, iProcessId)) \
  X( 61, startHighlightFactory, (), ()) \
  X( 62, startStateDetailsFactory, (CATLONG iProcessId), (iProcessId)) \
  X( 63, initCAARessources, (short iCommand), (iCommand)) \
  X( 64, releaseCAARessources, (), ()) \
  X( 65, procManagerSetCommand, (short iCommand), (iCommand)) \
  X( 66, getProcessLogFileName, (short iCommand, CATBSTR& oName), (iCommand, oName)) \
  X( 67, isProductListSelected, (CAT_VARIANT_BOOL& oSelected), (oSelected)) \
  X( 68, getMaskValue, (CATIAProduct* iProduct, short& oMask), (iProduct, oMask)) \
  X( 69, setMaskValue, (CATIAProduct* iProduct, short iMask, CAT_VARIANT_BOOL iReplace, CAT_VARIANT_BOOL iDummyPartCheck), (iProduct, iMask, iReplace, iDummyPartCheck)) \
  X( 70, getDialogTitle, (short iKind, CATBSTR& oTitle), (iKind, oTitle)) \
  X( 71, checkOutCtxFactory, (), ()) \
  X( 72, initLogFile, (const CATBSTR& iFile), (iFile)) \
  X( 73, closeLogFile, (), ()) \
  X( 74, lockScreen, (), ()) \
  X( 75, unlockScreen, (), ()) \
  X( 76, isTreeGraphOnlyOff, (CAT_VARIANT_BOOL& oOff), (oOff)) \
  X( 77, activateCATSettingDoNotActivateDefaultShapeOnOpen, (CAT_VARIANT_BOOL& oChanged), (oChanged)) \
  X( 78, restoreCATSettingDoNotActivateDefaultShapeOnOpen, (), ()) \
  X( 79, buildNLSMessage, (const CATBSTR& iCatalog, const CATBSTR& iKey, CATBSTR& oText), (iCatalog, iKey, oText)) \
  X( 80, initCommand, (), ()) \
  X( 81, releaseCommand, (), ()) \
  X( 82, getCATIA_UUID, (CATBSTR& oUuid), (oUuid)) \
  X( 83, setIsLoadFromCatuii, (CAT_VARIANT_BOOL iFlag), (iFlag)) \
  X( 84, getLongPath, (CATBSTR& ioPath), (ioPath)) \
  X( 85, getMessage, (CATLONG iNumber, const CATSafeArrayVariant& iArguments, CATLONG iCount, CATBSTR& oText), (iNumber, iArguments, iCount, oText)) \
  X( 86, loadAllDrawingLinks, (CATIADocument* iDocument), (iDocument)) \
  X( 87, compareFileTime, (const CATBSTR& iFile, const CATBSTR& iTime, CAT_VARIANT_BOOL& oSame), (iFile, iTime, oSame)) \
  X( 88, getLastModifiedDate, (const CATBSTR& iFile, CATBSTR& oDate), (iFile, oDate)) \
  X( 89, setLastModifiedDate, (const CATBSTR& iFile, const CATBSTR& iDate), (iFile, iDate)) \
  X( 90, QVIsActiveWindow, (CAT_VARIANT_BOOL& oActive), (oActive)) \
  X( 91, QVStart, (), ()) \
  X( 92, QVOpen, (), ()) \
  X( 93, ENVCATIASessionBackupObject, (CATLONG iId, const CATBSTR& iName, CATIABase* iObject), (iId, iName, iObject)) \
  X( 94, ENVCATIASessionRecoverObject, (CATLONG iId, const CATBSTR& iName, CATIABase*& oObject), (iId, iName, oObject)) \
  X( 95, hasCtorProxyContainer, (CATIADocument* iDocument, CAT_VARIANT_BOOL& oHas), (iDocument, oHas)) \
  X( 96, getDocumentsInSession, (CATSafeArrayVariant*& oDocuments, const CATBSTR& iDocumentType, short& oCount), (oDocuments, iDocumentType, oCount)) \
  X( 97, getDocumentInSessionAndCache, (const CATBSTR& iDocumentFile, CATIADocument*& oDocument, CAT_VARIANT_BOOL& oFound), (iDocumentFile, oDocument, oFound)) \
  X( 98, centerGraphOnSelection, (), ()) \
  X( 99, getCATIAWindowProperties, (CATBSTR& oMonitor, CATLONG& oX, CATLONG& oY, CATLONG& oWidth, CATLONG& oHeight), (oMonitor, oX, oY, oWidth, oHeight)) \
  X(100, isInMainBody, (CATIABase* iFeature, CAT_VARIANT_BOOL& oInMainBody), (iFeature, oInMainBody)) \
  X(101, getPowerInputHandle, (CATBSTR& oHandle), (oHandle)) \
  X(102, getPowerInputKlixHandle, (CATBSTR& oHandle), (oHandle)) \
  X(103, getAllRootDocuments, (const CATBSTR& iName, CAT_VARIANT_BOOL iFlag, CATSafeArrayVariant*& oDocuments, short& oCount), (iName, iFlag, oDocuments, oCount)) \
  X(104, getPhysicalPathFromDLName, (const CATBSTR& iPath, CATBSTR& oPath), (iPath, oPath)) \
  X(105, isCATIAUsingDLName, (CAT_VARIANT_BOOL& oUsing), (oUsing)) \
  X(106, openCatalogInBrowser, (const CATBSTR& iCatalogFile), (iCatalogFile)) \
  X(107, updateInstancePropertiesInRelativeContext, (const CATBSTR& iProperties, CATIAProduct* iProduct), (iProperties, iProduct)) \
  X(108, isADocumentWindowOpened, (CAT_VARIANT_BOOL& oOpened), (oOpened)) \
  X(109, getCatalogLinkedDoc, (CATIADocument* iCatalog, CATSafeArrayVariant*& oDocuments, CATSafeArrayVariant*& oNames, short& oCount), (iCatalog, oDocuments, oNames, oCount)) \
  X(110, activateHighlightItemRevision, (const CATBSTR& iLogFile), (iLogFile)) \
  X(111, setLoadTypeAndMode, (const CATBSTR& iLoadType, const CATBSTR& iLoadMode), (iLoadType, iLoadMode)) \
  X(112, getNbTotalProducts, (CATIABase* iProduct, CATLONG& oCount), (iProduct, oCount)) \
  X(113, desktopIsActiveWindow, (CAT_VARIANT_BOOL& oActive), (oActive)) \
  X(114, removeDocumentFromSession, (const CATBSTR& iDocumentFile), (iDocumentFile)) \
  X(115, getCATIAExportSheetsDxfSetting, (double& oResult), (oResult)) \
  X(116, getMasterShapeRepresentationPathName, (CATIAProduct* iProduct, CATBSTR& oPath), (iProduct, oPath)) \
  X(117, getShapePathName, (CATIAProduct* iProduct, const CATBSTR& iShapeName, CATBSTR& oPath), (iProduct, iShapeName, oPath)) \
  X(118, getRealPathFromMappedDrive, (const CATBSTR& iPath, CATBSTR& oPath), (iPath, oPath)) \
  X(119, getPrdInstanceName, (CATIAProduct* iProduct, CATBSTR& oName), (iProduct, oName)) \
  X(120, getSelectedDocumentForRLD, (CATIADocument*& oDocument), (oDocument)) \
  X(121, isPreserveExportTmp, (CAT_VARIANT_BOOL& oPreserve), (oPreserve)) \
  X(122, isDebugMode, (CAT_VARIANT_BOOL& oDebug), (oDebug)) \
  X(123, deleteDirectory, (const CATBSTR& iFolder), (iFolder)) \
  X(124, updateProduct, (CATIAProduct* iProduct), (iProduct)) \
  X(125, activateInstance, (CATIADocument* iDocument, CATIAProduct* iProduct), (iDocument, iProduct)) \
  X(126, getDocumentInSessionByFullName, (const CATBSTR& iFullName, CATIADocument*& oDocument), (iFullName, oDocument)) \
  X(127, deleteFolders, (const CATSafeArrayVariant& iFolders, double iCount, const CATSafeArrayVariant& iKeptFolders, double iKeptCount), (iFolders, iCount, iKeptFolders, iKeptCount)) \
  X(128, linkPointedFlatteningDocsInSession, (CATIADocument* iDocument, CAT_VARIANT_BOOL iFlag, CATSafeArrayVariant*& oDocuments, short& oCount), (iDocument, iFlag, oDocuments, oCount)) \
  X(129, isToStopCommand, (CATIADocument* iDocument, CAT_VARIANT_BOOL& oStop), (iDocument, oStop)) \
  X(130, linkPointedMMLDocsInSession, (CATIADocument* iDocument, const CATBSTR& iText), (iDocument, iText)) \
  X(131, isValidVarEnv, (CAT_VARIANT_BOOL& oValid), (oValid)) \
  X(132, getVarEnvValue, (const CATBSTR& iKey, CATBSTR& oValue), (iKey, oValue)) \
  X(133, getEnvFullFilename, (const CATBSTR& iFileKey, CATBSTR& oFullName), (iFileKey, oFullName)) \
  X(134, readableFolder, (const CATBSTR& iFolder, CAT_VARIANT_BOOL& oReadable), (iFolder, oReadable)) \
  X(135, bringCATIAToFront, (), ()) \
  X(136, deleteCancelProcessFile, (), ()) \
  X(137, addLoadedDocument, (CATIADocument* iDocument), (iDocument))
// clang-format on

UTIL_NUMBERED_TABLE(RQ3CAACATScriptMethods, RQ3CAACATScript_METHODS, 137);
