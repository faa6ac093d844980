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
// The methods declared here are those built so far: the command frame, the
// loaded documents, the journal, log and progress-window methods, the process
// methods, the settings, texts, files and environment, and the session,
// windows, web client and catalogs. The interface's other methods (the
// families of documents and products) answer from the TIE with notBuilt:
// E_FAIL, journalled as not part of this build. Among the process methods,
// those whose worker this build does not have answer the report of that
// worker's creation failure and E_FAIL, with a journal line naming it; the
// save runs the worker's steps this build has (resources, phase 1, phase 2,
// release), and its phase 2 is not built yet, so a save ends failed.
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
  // 12: the import (command 9) through the save worker, with the design-table
  // answer recorded in the model session; the process log the given file.
  // S_OK; the outcome in the status (0 saved, 1 not).
  HRESULT importAll(const CATBSTR& iLogFile, CAT_VARIANT_BOOL iManageDesignTables, double& oStatus);
  // 19: the background save (command 13) through the save worker, on a
  // companion client of its own and into the given staging directory (the
  // configuration's files directory); in batch mode ("-batch") on the given
  // document. The save's code (E_FAIL without worker or session); the status
  // 0 when it is not negative, else 1.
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
  // The processes whose worker this build does not have yet: each reports its
  // worker's creation failure (18: 10004; 20: 10002; 59: 10006 "p_HPSD"; 60:
  // 10006 "p_checkout_sd"; 62, 71: 10007 "StateDetails", "CheckOut"),
  // journals which worker is missing and answers E_FAIL (18: status 1).
  HRESULT createAllSpreadSheets(double& oStatus);
  HRESULT updateStatusWindow(const CATBSTR& iLogFile, CATLONG iProcessId);
  HRESULT activateMultiProcHighlightParentSD(const CATBSTR& iLogFile, CATLONG iProcessId);
  HRESULT activateMultiProcCheckOutSD(const CATBSTR& iLogFile, CATLONG iProcessId);
  HRESULT startStateDetailsFactory(CATLONG iProcessId);
  HRESULT checkOutCtxFactory();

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
