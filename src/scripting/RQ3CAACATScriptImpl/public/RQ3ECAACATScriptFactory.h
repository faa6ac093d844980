// The scripting object: the implementation of RQ3IACAACATScriptFactory, a data
// extension of the host's part feature (late type "MechanicalPart") with no
// data of its own. The host makes one per part on the first
// GetCustomerFactory("CAACATScriptFactory") of that part, through the TIE of
// the interface (TIE_RQ3IACAACATScriptFactory.h), whose creation function the
// library exports; the library registers it from its registration function,
// which the host runs when it loads "RQ3CAACATScriptImpl":
//
//   CATRegisterLibrary("RQ3CAACATScriptImpl", RQ3CAACATScriptImplRegistration);
//   CATLoadRegisteredLibrary("RQ3CAACATScriptImpl");
//
// Every method follows one frame (RQ3CAACATScriptOperation.h): the context
// "RQ3ECAACATScriptFactory::" and the method's name, out arguments cleared
// first, the input checks reported 10006 (a null or empty input), 10005 (a
// failed query or call) and 10008 (a derived object missing), and the result
// the script gets: S_OK with the outcome in an out number (0 success, 1
// failure), or the service's own code. No method shows a dialog of its own.
//
// Every method of the interface is declared here: the command frame, the
// loaded documents, the journal, log and progress-window methods, the process
// methods, those of documents, links and side files, of products, parameters
// and properties, of settings, texts, files and environment, and of the
// session, windows, web client and catalogs. A method the class lacked would
// answer from the TIE with notBuilt: E_FAIL, journalled as not part of this
// build. The process methods make their worker for the call and run it to its
// end; the import and the background save run the whole save, up to the
// check-in, and tell the script what the save came to.
//
// The only state is the list of loaded documents, shared by every instance.
// Host user-interface thread only.
#pragma once

#include "CATAutomationTypes.h"
#include "CATBaseUnknown.h"
#include "CATListOfPointers.h"
#include "CATUnicodeString.h"

class CATBaseDispatch;
class CATIAApplication;
class CATIABase;
class CATIADocument;
class CATIAProduct;

class RQ3ECAACATScriptFactory : public virtual CATBaseUnknown {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3ECAACATScriptFactory::"
  static const char* const _CteNAME;             // "CAACATScriptFactory": the Name of every instance

  RQ3ECAACATScriptFactory();
  ~RQ3ECAACATScriptFactory() override;

  // ---- The members every automation object has
  // The Application of the extended part (its CATIAPart); the query's failure otherwise.
  HRESULT get_Application(CATIAApplication*& application);
  // The extended part itself (its CATIAPart, counted).
  HRESULT get_Parent(CATBaseDispatch*& parent);
  // Always "CAACATScriptFactory"; S_OK.
  HRESULT get_Name(CATBSTR& name);
  // Write "RQ3ECAACATScriptFactory::put_Name" and "RQ3ECAACATScriptFactory::GetItem"
  // on the standard output; E_NOTIMPL.
  HRESULT put_Name(const CATBSTR& name);
  HRESULT GetItem(const CATBSTR& name, CATBaseDispatch*& item);

  // ---- Host settings, texts, files and the environment
  // 7: 0 when the first active locator of "SymbolicLinks"/"DocLocators" is
  // "File_CurrentDir" (any case), else 1. S_OK.
  HRESULT isCurrentDirDocLocatorFirst(double& oResult);
  // 23: 1 when "DocEnv"/"La_case_de_kip" is 2, else 0; the read's count, S_OK
  // when the key is absent, its negative code, E_FAIL without the repository.
  HRESULT getKipCaseSetting(double& oResult);
  // 24: 1 when part numbers are entered by hand; the read's code.
  HRESULT getCATIAPNManualInputValue(double& oResult);
  // 39: journalled; the file's modification time in seconds since 1970 (-1 when it cannot be read).
  HRESULT getFileLastModifiedDate(const CATBSTR& iFile, double& oTime);
  // 50: the language of the message catalogue in use, "en" by default.
  HRESULT getMessageLanguage(CATBSTR& oLanguage);
  // 53: seconds since 1970.
  HRESULT getTimestamp(CATLONG& oTime);
  // 55, 70: the dialog title of message kind 0 or of the given kind (E_FAIL when it cannot be built).
  HRESULT getMessageTitle(CATBSTR& oTitle);
  HRESULT getDialogTitle(short iKind, CATBSTR& oTitle);
  // 74, 75: the host's screen lock, set when not set already, and cleared; the host's code.
  HRESULT lockScreen();
  HRESULT unlockScreen();
  // 76: true when "VisuCustomize"/"TreeGraphOnly" is 0; E_FAIL without the repository.
  HRESULT isTreeGraphOnlyOff(CAT_VARIANT_BOOL& oOff);
  // 77, 78: "TreeGraphOnly" switched off for opening documents, and put back;
  // 77 answers S_OK when the switch fails (reported 10005).
  HRESULT activateCATSettingDoNotActivateDefaultShapeOnOpen(CAT_VARIANT_BOOL& oChanged);
  HRESULT restoreCATSettingDoNotActivateDefaultShapeOnOpen();
  // 79: the host catalogue's text of the key, empty when it has none.
  HRESULT buildNLSMessage(const CATBSTR& iCatalog, const CATBSTR& iKey, CATBSTR& oText);
  // 82: the CATIA session's identifier.
  HRESULT getCATIA_UUID(CATBSTR& oUuid);
  // 83: the configuration's flag of a load from the host's file interface.
  HRESULT setIsLoadFromCatuii(CAT_VARIANT_BOOL iFlag);
  // 84: the path replaced by its long form.
  HRESULT getLongPath(CATBSTR& ioPath);
  // 85: the message's text, its %1..%n replaced by the first count texts (none for a count of 0).
  HRESULT getMessage(CATLONG iNumber, const CATSafeArrayVariant& iArguments, CATLONG iCount, CATBSTR& oText);
  // 87: true when the file was last written in the same second as the time (seconds since 1970).
  HRESULT compareFileTime(const CATBSTR& iFile, const CATBSTR& iTime, CAT_VARIANT_BOOL& oSame);
  // 88, 89: the last-write time as "d/m/yyyy h:m:s" (empty on failure), and set from it; the service's code.
  HRESULT getLastModifiedDate(const CATBSTR& iFile, CATBSTR& oDate);
  HRESULT setLastModifiedDate(const CATBSTR& iFile, const CATBSTR& iDate);
  // 104: with DLNames, the directory the path names as a DLName (the path
  // without its marker when it does not resolve); else the path with a mapped
  // drive replaced. S_OK.
  HRESULT getPhysicalPathFromDLName(const CATBSTR& iPath, CATBSTR& oPath);
  HRESULT isCATIAUsingDLName(CAT_VARIANT_BOOL& oUsing);
  // 115: 1 when drawings export all their sheets as DXF; the read's code, S_OK when it failed.
  HRESULT getCATIAExportSheetsDxfSetting(double& oResult);
  // 118: journalled under the bare name; the path with a mapped drive replaced
  // by the share (the service's code), or as given (S_OK).
  HRESULT getRealPathFromMappedDrive(const CATBSTR& iPath, CATBSTR& oPath);
  // 121, 122: the debug switches PRESERVE_EXPORT_TMP and DEBUG_MODE.
  HRESULT isPreserveExportTmp(CAT_VARIANT_BOOL& oPreserve);
  HRESULT isDebugMode(CAT_VARIANT_BOOL& oDebug);
  // 123: the folder deleted with all it holds (S_OK for an empty name); the deletion's code.
  // 127: each named folder not in the keep list deleted so, in order; the
  // last deletion's code, S_OK when none was made.
  // Neither deletes a root, the user's home, the installation folder or a
  // folder that holds one of them (nor "." or what lies above it): such a
  // folder is refused (reported 10005, journalled) with E_FAIL.
  HRESULT deleteDirectory(const CATBSTR& iFolder);
  HRESULT deleteFolders(const CATSafeArrayVariant& iFolders, double iCount,
                        const CATSafeArrayVariant& iKeptFolders, double iKeptCount);
  // 131 - 133: the installation configuration: valid, a key's value, an
  // environment file's full path (the service's code; E_FAIL without configuration).
  HRESULT isValidVarEnv(CAT_VARIANT_BOOL& oValid);
  HRESULT getVarEnvValue(const CATBSTR& iKey, CATBSTR& oValue);
  HRESULT getEnvFullFilename(const CATBSTR& iFileKey, CATBSTR& oFullName);
  // 134: the folder can be listed.
  HRESULT readableFolder(const CATBSTR& iFolder, CAT_VARIANT_BOOL& oReadable);

  // ---- The CATIA session, its windows, the web client and catalogs
  // 57: the window of that file made current; the service's code.
  HRESULT activateWindowInCATIA(const CATBSTR& iDocumentFile);
  // 67: an object of type "CATProductListPPR" is selected in a process document.
  HRESULT isProductListSelected(CAT_VARIANT_BOOL& oSelected);
  // 90: the web client's window is the current one (false without the web client).
  HRESULT QVIsActiveWindow(CAT_VARIANT_BOOL& oActive);
  // 91, 92: journalled; the web client's window opened or brought to the front
  // (92 makes the web client when there is none).
  HRESULT QVStart();
  HRESULT QVOpen();
  // 93, 94: journalled; a script object kept under the identifier and the name
  // for a later script, and taken back (once: null afterwards).
  HRESULT ENVCATIASessionBackupObject(CATLONG iId, const CATBSTR& iName, CATIABase* iObject);
  HRESULT ENVCATIASessionRecoverObject(CATLONG iId, const CATBSTR& iName, CATIABase*& oObject);
  // 96, 103: journalled; the managed documents in session (of the type when
  // given), the distinct root documents of the managed windows (of the name
  // when given). The code of the last document's query, the service's when none.
  HRESULT getDocumentsInSession(CATSafeArrayVariant*& oDocuments, const CATBSTR& iDocumentType,
                                short& oCount);
  HRESULT getAllRootDocuments(const CATBSTR& iName, CAT_VARIANT_BOOL iFlag, CATSafeArrayVariant*& oDocuments,
                              short& oCount);
  // 97: journalled; the loaded document of the file, found also when only its cache file is loaded.
  HRESULT getDocumentInSessionAndCache(const CATBSTR& iDocumentFile, CATIADocument*& oDocument,
                                       CAT_VARIANT_BOOL& oFound);
  // 98: the specification tree of the current window centred on the selection.
  HRESULT centerGraphOnSelection();
  // 99: the monitor of CATIA's window ("%p") and the window's rectangle; zeros on failure. S_OK.
  HRESULT getCATIAWindowProperties(CATBSTR& oMonitor, CATLONG& oX, CATLONG& oY, CATLONG& oWidth,
                                   CATLONG& oHeight);
  // 101, 102: the power-input field's and the hidden inbound field's handles ("%p"). S_OK.
  HRESULT getPowerInputHandle(CATBSTR& oHandle);
  HRESULT getPowerInputKlixHandle(CATBSTR& oHandle);
  // 106: journalled; the catalog shown in the catalog browser (made when missing).
  HRESULT openCatalogInBrowser(const CATBSTR& iCatalogFile);
  // 108, 113: a window shows a managed document; the current window is the desktop.
  HRESULT isADocumentWindowOpened(CAT_VARIANT_BOOL& oOpened);
  HRESULT desktopIsActiveWindow(CAT_VARIANT_BOOL& oActive);
  // 109: journalled; the documents the catalog's chapters point to, with
  // their names (a null document where it cannot be had).
  HRESULT getCatalogLinkedDoc(CATIADocument* iCatalog, CATSafeArrayVariant*& oDocuments,
                              CATSafeArrayVariant*& oNames, short& oCount);
  // 120: the selected document when its linked documents can be read (else null, S_OK).
  HRESULT getSelectedDocumentForRLD(CATIADocument*& oDocument);
  // 126: the first root document of that full name.
  HRESULT getDocumentInSessionByFullName(const CATBSTR& iFullName, CATIADocument*& oDocument);
  // 129: false only when the document is no root document and a drawing is one.
  HRESULT isToStopCommand(CATIADocument* iDocument, CAT_VARIANT_BOOL& oStop);
  // 135: CATIA's main window restored when minimised and brought to the front.
  HRESULT bringCATIAToFront();

  // ---- The command frame and the loaded documents
  // 80: RQ3CAACmdBaseCommand::init (a fresh process state and configuration
  // manager), then the list of loaded documents emptied; init's result.
  HRESULT initCommand();
  // 81: RQ3CAACmdBaseCommand::release, keeping the command's exchange files,
  // then the list emptied; release's result.
  HRESULT releaseCommand();
  // 125: makes the product the active instance of the window of a document
  // the script added (addLoadedDocument), and takes the document off the
  // list. E_INVALIDARG for a null argument; S_FALSE, nothing changed, for a
  // document not in the list; E_FAIL, the entry kept, when the document has
  // no CATDocument; the product's query failure; else the activation's result.
  HRESULT activateInstance(CATIADocument* iDocument, CATIAProduct* iProduct);
  // 137: adds the document to the list (once; the list holds a reference);
  // the base-interface query's result.
  HRESULT addLoadedDocument(CATIADocument* iDocument);

  // ---- Journal and error records written for the script (S_OK)
  // 31: the configuration loaded for the command and lock identifier, without
  // locking (ENVManager::load(command, lockId, 1)), which opens the journal.
  HRESULT JNLOpen(double iCommand, CATLONG iLockId);
  // 32: the journal closed, the description reader's tools and the dummy-part classifier removed.
  HRESULT JNLClose();
  HRESULT JNLWriteFunctionBegin(const CATBSTR& iName);
  // The code toward zero (2.9 gives 2).
  HRESULT JNLWriteFunctionEnd(const CATBSTR& iName, double iCode);
  HRESULT JNLWriteMsg(const CATBSTR& iText);
  HRESULT JNLWriteCorvaneTimeBegin(const CATBSTR& iText);
  HRESULT JNLWriteCorvaneTimeEnd();
  // 38: an error record under the script's context; the code toward zero;
  // an empty array gives the record with an empty argument.
  HRESULT EMHWriteMsg(const CATBSTR& iContext, double iCode, const CATSafeArrayVariant& iArguments);

  // ---- The progress window of the companion
  // 40: the client taken (made and connected when missing) and enabled. S_OK.
  HRESULT enableProgressBar();
  // 41: journalled; S_OK when the client exists, E_FAIL otherwise.
  HRESULT setProgressBarEnable(CAT_VARIANT_BOOL iEnabled);
  // 42: the client removed; its code.
  HRESULT removeProgressBar();
  // 43: sent as a progress-window message ("msg@PB:from=CATIA::<text>;"); S_OK whatever the send gives.
  HRESULT sendMessageToProgressBar(const CATBSTR& iText);
  // 44: 1 when the user cancelled (the process state's stop flag then set), else 0.
  HRESULT isProcessCanceledByUser(double& oCanceled);
  // 45: the window closed with the reason and the client removed, when there is one. S_OK.
  HRESULT closeProgressBar(const CATBSTR& iReason);
  // 46: the window's number of tasks.
  HRESULT getNbTasks(double& oCount);
  // 136: the cancel marker "cancel_process" deleted. S_OK.
  HRESULT deleteCancelProcessFile();

  // ---- Process state, configuration and log
  // 56: the stop flag that running workers test. S_OK.
  HRESULT stopProcess();
  // 63: the configuration manager (made when missing) loaded for the command
  // without lock, the process log named after the command in the temporary
  // directory, the progress-bar client taken. S_OK when that client exists,
  // E_FAIL when it or the configuration manager cannot be had.
  HRESULT initCAARessources(short iCommand);
  // 64: the progress-bar client removed, the process log and the journal
  // closed, the description reader's tools removed. S_OK.
  HRESULT releaseCAARessources();
  // 65: journalled; PROCManager::setCommand's code.
  HRESULT procManagerSetCommand(short iCommand);
  // 66: the process log name of the command ("SaveProcess.log" for 5); empty
  // for a command without one or outside 0 to 121. S_OK.
  HRESULT getProcessLogFileName(short iCommand, CATBSTR& oName);
  // 72, 73: the process log's name (opened on the first write), its close. S_OK.
  HRESULT initLogFile(const CATBSTR& iFile);
  HRESULT closeLogFile();
  // 111: PROCManager::setLoadTypeAndMode. S_OK.
  HRESULT setLoadTypeAndMode(const CATBSTR& iLoadType, const CATBSTR& iLoadMode);

  // ---- Processes run in one call
  // 12: the import (command 9): the save worker's whole save, with the
  // design-table answer recorded in the model session; the process log the
  // given file. S_OK; the outcome in the status (0 saved and checked in, 1
  // not: the worker or the session missing, a failed step of the save, or a
  // cancel).
  HRESULT importAll(const CATBSTR& iLogFile, CAT_VARIANT_BOOL iManageDesignTables, double& oStatus);
  // 19: the background save (command 13): the save worker's whole save, on a
  // companion client of its own and into the given staging directory (the
  // worker's setStagingDirectory); in batch mode ("-batch") on the given
  // document. The save's outcome (0 saved and checked in; the first failure of
  // its steps, E_ABORT for a cancel, E_FAIL without worker or session, the
  // staging directory's failure); the status 0 when it is not negative, else 1.
  HRESULT saveBRR(const CATBSTR& iLogFile, const CATBSTR& iStagingDirectory, CAT_VARIANT_BOOL iProgressBar,
                  CATIADocument* iDocument, double& oStatus);
  // 58, 110: journalled; the process log the given file, the highlight
  // command (52, 108) made, activated and released: its code, a negative one
  // reported 10005 "<command> :: activate"; S_OK after 10006 "p_highlight"
  // when it cannot be made.
  HRESULT activateHighlightSelected(const CATBSTR& iLogFile);
  HRESULT activateHighlightItemRevision(const CATBSTR& iLogFile);
  // 61: journalled; the highlight worker run under the command identifier the
  // script has set: its code, a negative one reported 10005
  // "startHighlightFactory"; E_FAIL after 10007 "Highlight" when it cannot be made.
  HRESULT startHighlightFactory();
  // 18: the spreadsheet worker run for command 12: its code (E_FAIL after
  // 10004 when it cannot be made); status 1 when the code is negative, 11156
  // or 11204, else 0.
  HRESULT createAllSpreadSheets(double& oStatus);
  // 20: the state-details worker run as command 37 with the process
  // identifier, the process log the given file: its code, a negative one
  // reported 10003; S_OK after 10002 when it cannot be made.
  HRESULT updateStatusWindow(const CATBSTR& iLogFile, CATLONG iProcessId);
  // 59, 60: journalled; the process log the given file, the chain made and
  // activated with the process identifier: its code, a negative one reported
  // 10005 "<chain> :: activate"; S_OK after 10006 "p_HPSD" or
  // "p_checkout_sd" when it cannot be made.
  HRESULT activateMultiProcHighlightParentSD(const CATBSTR& iLogFile, CATLONG iProcessId);
  HRESULT activateMultiProcCheckOutSD(const CATBSTR& iLogFile, CATLONG iProcessId);
  // 62, 71: journalled; the state-details or life-cycle worker run under the
  // command identifier the script has set: its code, a negative one reported
  // 10005 "startStateDetailsFactory" or "CheckOut"; after 10007
  // "StateDetails" (S_OK) or "CheckOut" (E_FAIL) when it cannot be made.
  HRESULT startStateDetailsFactory(CATLONG iProcessId);
  HRESULT checkOutCtxFactory();

  // ---- Documents, links and side files (RQ3ECAACATScriptFactoryDocuments.cpp)
  // 2: the host's save-as under the path, no check, no record. S_OK.
  HRESULT DocumentSaveAs(CATIADocument* iDocument, const CATBSTR& iPath);
  // 3: journalled; the save-as, then every saved product, part, drawing,
  // process, analysis or catalog that points to it marked modified and saved
  // again. The code of the last save done.
  HRESULT saveAsForExport(CATIADocument* iDocument, const CATBSTR& iPath);
  // 4: the save in place (10005 "CATDocumentServices::Save"); its code, S_OK
  // for a document that does not resolve.
  HRESULT saveCAA(CATIADocument* iDocument);
  // 1: one text each: the file name of the object's document, the link UUID
  // and the linked document name kept for it (empty when none). S_OK.
  HRESULT getLinkInfo(CATIABase* iObject, CATSafeArrayVariant*& oDocumentFileNames,
                      CATSafeArrayVariant*& oLinkUuids, CATSafeArrayVariant*& oLinkedDocumentNames);
  // 8: each design table's sheet file and file name without extension. S_OK.
  HRESULT getDesignTableSheets(CATIADocument* iDocument, CATSafeArrayVariant*& oSheetFiles,
                               CATSafeArrayVariant*& oDesignTableNames);
  // 9: the links the file holds (kind "MMLDrawing": a drawing's), read from
  // its bytes: their number, then per link its file, type and reference and
  // two empty texts. An unreadable file: 0 and the arrays untouched. S_OK.
  HRESULT getLinksFromFile(const CATBSTR& iFile, const CATBSTR& iLinkKind, const CATBSTR& iText,
                           double& oLinkCount, CATSafeArrayVariant*& oLinkedFiles,
                           CATSafeArrayVariant*& oLinkTypes, CATSafeArrayVariant*& oReferences,
                           CATSafeArrayVariant*& oEmptyTexts1, CATSafeArrayVariant*& oEmptyTexts2);
  // 13: the drawings read against the assemblies (RQ3CAAToolsCommon::initListOfDrawings);
  // status 0, 1 failed, -1 cancelled; the reader's code, S_OK for no drawing.
  HRESULT readDrawings(const CATSafeArrayVariant& iAssemblies, const CATSafeArrayVariant& iDrawings,
                       const CATBSTR& iText, double iFlag, CATSafeArrayVariant*& oResult, double& oStatus);
  // 22: the file name of the product's reference, one text. S_OK.
  HRESULT getFileNameBrokenIcon(CATIAProduct* iProduct, CATSafeArrayVariant*& oFileNames);
  // 25: eight values of the document's side file: item revision, two lines
  // of a side file without version, then dataset, named reference, local
  // modification date, load type and configuration. The reader's code; E_FAIL
  // for an empty name.
  HRESULT readDatFile(const CATBSTR& iDocumentFile, CATSafeArrayVariant*& oValues);
  // 26, 27: journalled; an empty text, then each document of the side file's
  // "<LinkedDocs>" once: the multi-model ones ("MML "), or all. S_OK, E_FAIL.
  HRESULT getMMLDocFromDat(const CATBSTR& iDocumentFile, CATSafeArrayVariant*& oDocuments);
  HRESULT getLinkedDocsFromDat(const CATBSTR& iDocumentFile, CATSafeArrayVariant*& oDocuments);
  // 47: journalled; whether every generated view is up to date (true when
  // that cannot be told). S_OK; E_FAIL for a drawing that does not resolve.
  HRESULT IsTheDrawingUpToDate(CATIADocument* iDrawing, CAT_VARIANT_BOOL& oUpToDate);
  // 86: a drawing's links loaded: the loader's code; S_FALSE for another
  // document, E_FAIL for one that does not resolve.
  HRESULT loadAllDrawingLinks(CATIADocument* iDocument);
  // 95: a part holds a container of late type "CATCtorProxyCont". S_OK.
  HRESULT hasCtorProxyContainer(CATIADocument* iDocument, CAT_VARIANT_BOOL& oHas);
  // 114: the document of the file taken out of the session, else unlocked;
  // E_FAIL when neither works, S_OK when it is not in session.
  HRESULT removeDocumentFromSession(const CATBSTR& iDocumentFile);
  // 128: journalled; an electrical product's flattening documents loaded and
  // linked, and given. S_FALSE during an import that does not search them, or
  // for another document; E_INVALIDARG for none.
  HRESULT linkPointedFlatteningDocsInSession(CATIADocument* iDocument, CAT_VARIANT_BOOL iFlag,
                                             CATSafeArrayVariant*& oDocuments, short& oCount);
  // 130: journalled; the multi-model links re-pointed to the loaded documents
  // of the folder: the linker's code; E_INVALIDARG, E_FAIL.
  HRESULT linkPointedMMLDocsInSession(CATIADocument* iDocument, const CATBSTR& iText);

  // ---- Products, parameters and properties (RQ3ECAACATScriptFactoryProducts.cpp)
  // 14, 15: the pairs (type code, separator, "CATIARefParam" or
  // "CATIAPartParam", separator, name; value) written as parameters of the
  // reference product or of its part, the process log the given file; 15
  // also tells whether the part needs an update. The writer's code (S_OK when
  // no pair names a parameter), E_FAIL; status 1 when it is negative, else 0.
  HRESULT setReferenceProductParameters(const CATBSTR& iLogFile, CATIAProduct* iProduct,
                                        const CATSafeArrayVariant& iPairs, double& oStatus);
  HRESULT setMechanicalPartParameters(const CATBSTR& iLogFile, CATIAProduct* iProduct,
                                      const CATSafeArrayVariant& iPairs, CAT_VARIANT_BOOL& oUpdate,
                                      double& oStatus);
  // 16: the attributes of a drawing, process or analysis (by the document
  // type given) as its parameters: the writer's code; S_OK, journalled, for
  // another type.
  HRESULT setParameters(CATIADocument* iDocument, const CATSafeArrayVariant& iNames,
                        const CATSafeArrayVariant& iValues, const CATSafeArrayVariant& iTypes,
                        const CATBSTR& iDocumentType);
  // 17: the reference's user properties: the writer's code, E_FAIL.
  HRESULT setUserProperties(CATIAProduct* iProduct, const CATSafeArrayVariant& iNames,
                            const CATSafeArrayVariant& iValues, const CATSafeArrayVariant& iTypes);
  // 21: the PDM properties of the product removed. S_OK.
  HRESULT removeQOFProperties(CATIAProduct* iProduct);
  // 28, 29: the instance description as seen in the first product parent.
  HRESULT getDescriptionInstCAA(CATIAProduct* iProduct, CATBSTR& oDescription);
  HRESULT setDescriptionInstCAA(CATIAProduct* iProduct, const CATBSTR& iDescription);
  // 30: S_OK, E_FAIL.
  HRESULT setPartNumberCAA(CATIAProduct* iProduct, const CATBSTR& iPartNumber);
  // 107: journalled; the U+0004 text of name entries (type code, "_", name)
  // and values written on the product's instance in its parent's context:
  // its name, its description, or a typed instance property. S_OK, E_FAIL.
  HRESULT updateInstancePropertiesInRelativeContext(const CATBSTR& iProperties, CATIAProduct* iProduct);
  // 51, 52: journalled; the access mode (0 read-only, 1 read-write, 2 user) of
  // the first property or drawing parameter whose name holds the name.
  HRESULT changePropertyAccess(CATIAProduct* iProduct, const CATBSTR& iProperty, double iAccess);
  HRESULT changeDrawingParameterAccess(CATIADocument* iDrawing, const CATBSTR& iParameter, double iAccess);
  // 48, 49: work modes by script code: 0 none, 1 default, 2 design, 3
  // visualisation, 4 BREP (any other code set as none).
  HRESULT getWorkMode(CATIAProduct* iProduct, short& oMode);
  HRESULT setWorkMode(CATIAProduct* iProduct, short iMode);
  // 54: journalled; false for a part in visualisation mode whose mode cannot be told.
  HRESULT isActivateNode(CATIAProduct* iProduct, CAT_VARIANT_BOOL& oActive);
  // 68, 69: the product's mask; set, without replace, keeping the current
  // "not configured" bit (2). The mask writer's failure is reported and S_OK.
  HRESULT getMaskValue(CATIAProduct* iProduct, short& oMask);
  HRESULT setMaskValue(CATIAProduct* iProduct, short iMask, CAT_VARIANT_BOOL iReplace,
                       CAT_VARIANT_BOOL iDummyPartCheck);
  // 10, 11, 6: results 0 done or rigid, 1 flexible (10) or no parent (6), 5
  // not possible. 6 moves the instance inside its parent (made flexible) to
  // the twelve numbers (rotation columns, then translation) when they differ
  // from where it is by 1e-9 or more. S_OK.
  HRESULT isFlexible(CATIAProduct* iProduct, double& oResult);
  HRESULT setRigid(CATIAProduct* iProduct, double& oResult);
  HRESULT setInstancePosition(CATIAProduct* iProduct, const CATSafeArrayVariant& iPosition, double& oResult);
  // 100: the feature's father is its part's main body; the query's code.
  HRESULT isInMainBody(CATIABase* iFeature, CAT_VARIANT_BOOL& oInMainBody);
  // 112: the product and all products below it. S_OK.
  HRESULT getNbTotalProducts(CATIABase* iProduct, CATLONG& oCount);
  // 116, 117: the shape representation's path; empty when none. S_OK.
  HRESULT getMasterShapeRepresentationPathName(CATIAProduct* iProduct, CATBSTR& oPath);
  HRESULT getShapePathName(CATIAProduct* iProduct, const CATBSTR& iShapeName, CATBSTR& oPath);
  // 119: the instance name without line breaks ("/" written "%=%" for a component).
  HRESULT getPrdInstanceName(CATIAProduct* iProduct, CATBSTR& oName);
  // 124: the product brought up to date: the update's code, E_INVALIDARG.
  HRESULT updateProduct(CATIAProduct* iProduct);
  // 5: the product's nodes redrawn and its views told of the change. S_OK.
  HRESULT requestProductRedraw(CATIAProduct* iProduct);

  // ---- A method of the interface not built yet (the TIE calls it)
  // Journals "<context> is not part of this build"; E_FAIL.
  HRESULT notBuilt(int number, const char* method);

  // ---- The list of loaded documents (for the tests and the family methods)
  // The number of documents in the list.
  static int loadedDocumentCount();
  // Each entry released, every entry removed (initCommand and releaseCommand do it).
  static void emptyLoadedDocuments();

 private:
  RQ3ECAACATScriptFactory(const RQ3ECAACATScriptFactory&) = delete;
  RQ3ECAACATScriptFactory& operator=(const RQ3ECAACATScriptFactory&) = delete;

  // Base interfaces of the documents' automation objects, one reference each; 1-based.
  static CATListPtrCATBaseUnknown _list_of_loaded_docs;
};

// The host's creation function of the TIE (the dictionary calls it).
CATBaseUnknown* CreateTIERQ3IACAACATScriptFactoryRQ3ECAACATScriptFactory();
// Registers the interface's alias and the implementation for the late type
// "MechanicalPart" (framework "External").
void RQ3CAACATScriptImplRegistration();
