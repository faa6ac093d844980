// The state of the running command: its command identifier, the kind of
// process its worker runs, the save phase, the lock identifier agreed with the
// companion, the user's stop request and a few load and save flags. It does no
// work itself; it answers the yes/no questions that the rest of the system asks
// about the running command, so that the knowledge of which command does what
// lives in one place.
//
// Every command creates the state afresh at its start and destroys it at its end.
#pragma once

#include "CATUnicodeString.h"

// The depth of a selected save: 1 the first level only, any other value all levels.
typedef int EnumAnalysisLevel;

class PROCManager {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "PROCManager::"

  // ---- Life cycle ----
  // The state, created (everything 0, false or empty) when missing.
  static PROCManager* createInstance();
  // The state; when missing, makes sure the configuration manager exists,
  // reports error 6003 and creates it.
  static PROCManager* getInstance();
  // Clears and deletes the state.
  static void destroyInstance();

  // ---- Accessors ----
  int get_command();
  int setCommand(int id);
  int get_process();
  int get_phase();
  int set_phase(int phase);
  int setAsPhasePhase1();
  int setAsPhasePhase2();
  int setAsPhasePhase3();
  long getLockIdentifier();
  int setLockIdentifier(long id);
  bool get_stop_process();
  int set_stop_process(bool stop);
  bool getToSaveAllDrawingsInSession();
  void setToSaveAllDrawingsInSession(bool flag);
  int setLoadTypeAndMode(CATUnicodeString type, CATUnicodeString mode);

  // ---- Process kinds ----
  // Command and kind from the command tables; an identifier it does not know
  // clears command, kind, phase and the save-all-drawings flag (the lock stays)
  // and is reported.
  int setProcessFromCommand(int id);
  // Family setters: the kind for the stored command; a command outside the
  // family gives kind 0 and error 6105 (except the last two).
  int setProcessSaveFactory(bool selection, EnumAnalysisLevel level);
  int setProcessHighlightFactory();
  int setProcessLifeCycleFactory();
  int setProcessStateDetailsFactory();
  int setProcessLoadFactory();
  int setProcessLoadOptions();
  int setProcessFinalLoadFactory();
  int setProcessPurgeFactory();
  int setProcessCatiaOptionsFactory();
  int setProcessAboutIntegration();
  int setProcessCatalogBrowser();
  int setProcessCheckInQV();
  int setProcessCheckOutQV();
  int setProcessCopyInQVHosted();
  int setProcessCreateCATPartDataset();
  int setProcessCreateCATProductDataset();
  int setProcessUserSettings();
  int setProcessStartCorvane();
  int setReloadCatalogBrowserProcess();
  int setAsProcessSpreadsheetEditor();
  // Clears kind, phase and stop flag; the command and the lock stay.
  int releaseProcess();

  // ---- Rules over the command identifier ----
  bool isCommandUnknown();
  bool isCommandSave();
  bool isCommandSaveAs();
  bool isCommandSaveSelected();
  bool isCommandImport();
  bool manageGeometryStatusOnImport();
  bool isCommandCreateSpreadsheet();
  bool isCommandBRR();
  bool manageGeometryStatusOnBRR();
  bool isCommandRefresh();
  bool isCommandAddCATShape();
  bool isCommandSynchronizeActiveShapes();
  bool isCommandUpdateStatus();
  bool isCommandStateDetails();
  bool isCommandStateDetailsUpdate();
  bool isCommandBrowserMML();
  bool isCommandSpreadsheetEditor();
  bool isCommandReplaceByRevision();
  bool isCommandMultiProcCheckOutSD();
  bool isCommandHighlightSelected();
  bool isCommandMultiProcHighlightParentSD();
  bool isCommandMultiProcRefreshSD();
  bool isCommandMultiProcReplaceByRevisionSD();
  bool isCommandPurge();
  bool isCommandHighlightParent();
  bool isCommandDocumentation();
  bool isCommandCheckin();
  bool isCommandCheckout();
  bool isCommandDisconnectGateway();
  bool isCommandShowInCorvane();
  bool isCommandFinalLoad();
  bool manageDescForEmptyVek();
  bool isCommandCopyInQVHosted();
  bool isCommandCatiaOptions();
  bool isCommandHighlightInCATIAQV();
  bool isCommandLoadAllDocumentsInCatalog();
  bool isCommandRefreshDocumentInCatalog();
  bool isCommandHighlightItemRevision();
  bool isCommandLoad();
  bool isCommandToSaveAllDrawingsInSession();
  bool manageAnalysisLinkedDoc();
  bool manageDWGLinkedDoc();
  bool manageMFGLinkedDoc();
  bool manageDescPhase1Serialization();
  bool manageDescPhase2Deserialization();
  bool manageGeometryStatusOnSave();
  bool manageDesignTableMAJAsNew();
  bool manageDocumentSave();
  bool manageExternalFiles();
  bool manageFlatteningLinks();
  bool manageDWGLinks();
  bool manageOEMProperties();
  bool manageCatalogLinkedDoc();
  bool manageLinkedDocumentQuestionAsYes();
  bool manageLinksAsNotToDelete();
  bool manageRunFromCatia();
  bool manageRunFromCor();
  bool canExecuteWithoutCor();
  bool ignoreOEMProperties();
  bool isCatalogStagingManaged();
  bool isBackupListFileManaged();
  bool manageCatalog();
  bool manageDeleteEnv();
  bool isNeedKlixPreferences();
  bool needCorOrLockToBeExecuted();
  bool manageUpdateLoadOptionFied();

  // ---- Rules on an identifier passed ----
  bool isHighlightInCatiaCommand(int id);
  bool isJournalingManaged(int id);

  // ---- Rules over the process kind ----
  bool isProcessUnknown();
  bool isProcessSave();
  bool isProcessSaveAs();
  bool isProcessSaveAsSelected();
  bool isProcessSaveSelectedFirstLevel();
  bool isProcessSaveSelectedAllLevel();
  bool isProcessCreateSpreadsheet();
  bool isProcessImport();
  bool isProcessBRRLoad();
  bool isProcessBRRSave();
  bool isProcessCheckin();
  bool isProcessCheckout();
  bool isProcessLifeCycleFactory();
  bool manageLinksForLifeCycle();
  bool isProcessStateDetails();
  bool manageInvisibleBrokenIcon();
  bool manageResultFileDeletion();
  bool isProcessStateDetailsUpdate();
  bool isProcessStateDetailsFactory();
  bool manageLinksForStateDetails();
  bool isProcessBrowserMML();
  bool isProcessSynchronizeActiveShapes();
  bool isProcessAddCATShape();
  bool isProcessUpdateStatus();
  bool isProcessSpreadsheetEditor();
  bool isProcessDocumentation();
  bool isProcessHighlightSelected();
  bool isProcessHighlightParent();
  bool isProcessShowInCorvane();
  bool isProcessCatiaOptions();
  bool isProcessHighlightItemRevision();
  bool manageElectricalParameters();
  bool manageScenes();
  bool manageSPAnalysisFirstLevel();
  bool manageSaveDocLocaly();
  bool manageMML();
  bool manageHideShow();
  bool manageFlexibility();

  // ---- Rules over both, or with a configuration option ----
  bool manageAbsoluteMAJAsNew();
  bool manageForceSaveManager();
  bool manageInstanceDescriptionInVek();
  bool manageSelection();
  bool manageDummyPart();
  bool manageMMLAssy();
  bool manageRestoreAllWorkModes();
  bool manageSavableStatusForNonSave();
  bool manageDocumentsOfStatusWindowFileDeletion();
  bool isCADFilesInSessionFileManaged();
  bool isCatiaOptionsFileManaged();
  bool isOpenCatProductsFileManaged();
  bool isSilentImportProcess();
  bool applyStatusOnSave();
  bool manageCATIAIcons();
  bool manageStructureAnalysis();
  bool isLoadAsReferenceAssyConfigProcess();
  bool manageActiveShapeRep(CATUnicodeString file_name);

  // ---- Phase ----
  bool isPhaseUnknown();
  bool isPhasePhase1();
  bool isPhasePhase2();
  bool isPhasePhase3();

 private:
  friend struct PROCManagerTestPeer;

  PROCManager();
  ~PROCManager();
  PROCManager(const PROCManager&) = delete;
  PROCManager& operator=(const PROCManager&) = delete;

  void initClassVariables();
  void release();

  // Setters behind setProcessFromCommand (and the BRR load).
  int setAsProcessCreateSpreadSheet();
  int setAsProcessAddCATShape();
  int setAsProcessSynchronizeActiveShapes();
  int setAsProcessUpdateStatus();
  int setAsProcessStateDetails();
  int setAsProcessStateDetailsUpdate();
  int setAsProcessBrowserMML();
  int setAsProcessDocumentation();
  int setAsProcessCheckin();
  int setAsProcessCheckout();
  int setAsProcessLoadAllDocumentsInCatalog();
  int setAsProcessRefreshDocumentInCatalog();
  int setAsProcessShowInCorvane();
  int setAsProcessBRRLoad();

  // setProcessFromCommand for the commands that set command and kind, and the unknown ones.
  void setFromCommandTable(int id);
  // Journal line, command and kind.
  int setAs(const char* journal, int command, int kind);
  // Kind 0 and error 6105 with the family's label.
  int wrongFamily(const char* operation, const char* label);

  static PROCManager* _p_instance;

  int _command;
  int _process;
  int _phase;
  long _lock_identifier;
  bool _stop_process;
  CATUnicodeString _load_mode;
  CATUnicodeString _load_type;
  bool _save_all_drawings_in_session;
};
