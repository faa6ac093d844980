// The configuration manager of the running command. One keyed map of values,
// rebuilt for every command from built-in defaults, a few environment
// variables, the installation variables, host values and the companion's
// preference file, read through named getters so that callers never see a key.
//
// The command base creates the manager at the start of a command and destroys
// it at its end: the map and every decision cached here live for one command.
#pragma once

#include <cstdint>

#include "CATUnicodeString.h"
#include "TYPVectorCATUnicodeString.h"
#include "WinTypes.h"

class SOCKManager;
class SystemConfiguration;
class TYPMapCATUnicodeStringPVoid;
class TYPMapIntPVoid;

class ENVManager {
 public:
  // Context of the journal and error records: "RQ3CAAEnvironment::".
  static const CATUnicodeString _CteCLASS_NAME;

  // ---- Keys of the map
  // Installation and directories
  static const CATUnicodeString _ENVCteKLIXV5_DIR;
  static const CATUnicodeString _ENVCteWORK_DIR;
  static const CATUnicodeString _ENVCteTMP_DIR;
  static const CATUnicodeString _ENVCteKLIX_FILES_DIR;
  static const CATUnicodeString _ENVCtePATH_IMPORT;
  static const CATUnicodeString _ENVCteDATA_PATH;
  static const CATUnicodeString _ENVCtePATH_SPREAD;
  static const CATUnicodeString _ENVCtePATH_EXPORT;
  static const CATUnicodeString _ENVCteEXP_SPREAD;
  static const CATUnicodeString _ENVCteKLIX_CONFIG_DIR;
  static const CATUnicodeString _ENVCteREFERENCE_DIR;
  static const CATUnicodeString _ENVCteKLIX_STAGING_LUS_DIR;
  static const CATUnicodeString _ENVCteKLIX_OS;
  static const CATUnicodeString _ENVCteKLIX_GHOST_LINKS_CHECK;
  static const CATUnicodeString _ENVCtePURGE_VAR_ENV_NAME;
  static const CATUnicodeString _ENVCteFORBIDDEN_CHARACTERS;
  // Host description
  static const CATUnicodeString _ENVCteCATIA_VERSION;
  static const CATUnicodeString _ENVCteCATIA_RELEASE;
  static const CATUnicodeString _ENVCteCATIA_SERVICE_PACK;
  static const CATUnicodeString _ENVCteCATIA_DIRECTORY;
  static const CATUnicodeString _ENVCteCATIA_OS;
  static const CATUnicodeString _ENVCteCATIA_ENV_DIRECTORY;
  static const CATUnicodeString _ENVCteCATIA_ENV_FILE;
  static const CATUnicodeString _ENVCte_CATIA_IS_USING_DLNAME;
  static const CATUnicodeString _ENVCte_CATIA_IS_DLNAME_CURRENT_DOC_ENV;
  static const CATUnicodeString _ENVCteCATIA_LOCAL_CACHE_DIR_PATH;
  static const CATUnicodeString _ENVCteCATIA_RELEASE_CACHE_DIR_PATH;
  // Run state
  static const CATUnicodeString _ENVCteIS_RUN_FROM_COR;
  static const CATUnicodeString _ENVCteIS_RUN_FROM_CATIA;
  static const CATUnicodeString _ENVCteIS_DEBUG_MODE_ENABLE;
  static const CATUnicodeString _ENVCteIS_LOAD_FROM_CATUII;
  static const CATUnicodeString _ENVCteIS_PX1_AVAILABLE;
  static const CATUnicodeString _ENVCte_NEED_TO_QV_OPEN_WINDOW;
  static const CATUnicodeString _CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_ALREADY_ACTIVATED;
  static const CATUnicodeString _CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_BACKUP_VALUE;
  static const CATUnicodeString _CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_CURRENT_VALUE;
  // Preferences
  static const CATUnicodeString _ENVCteBAD_STATUS;
  static const CATUnicodeString _ENVCteBOUNDING;
  static const CATUnicodeString _ENVCteCATIA_CHECK_CATALOG_STAGING_CONFLICT_ON_SAVE;
  static const CATUnicodeString _ENVCteCATIA_COMPUTE_GEOMETRY_FOR_MAIN_BODY_FOR_IMPORT;
  static const CATUnicodeString _ENVCteCATIA_COMPUTE_GEO_OPTION;
  static const CATUnicodeString _ENVCteCATIA_COMPUTE_GEO_OPTION_FOR_IMPORT;
  static const CATUnicodeString _ENVCteCATIA_CREATE_CATIA_INST_PROP_FOR_OCCMAPP;
  static const CATUnicodeString _ENVCteCATIA_DEACTIVATE_UPDATE_STRUCTURE;
  static const CATUnicodeString _ENVCteCATIA_DWG_PRINT_WHITE_VECTORS_IN_BLACK;
  static const CATUnicodeString _ENVCteCATIA_ERASE_READONLY_OEM_PROPERTIES;
  static const CATUnicodeString _ENVCteCATIA_IGNORENODE_INSTANCE_DESCRIPTION;
  static const CATUnicodeString _ENVCteCATIA_IMM_MANAGED;
  static const CATUnicodeString _ENVCteCATIA_IMPORT_MISSING_SHAPE_ACTION;
  static const CATUnicodeString _ENVCteCATIA_LUS_MODIFIED_FILE_OPTION;
  static const CATUnicodeString _ENVCteCATIA_LoadUpdateSave_DrawingUpdate;
  static const CATUnicodeString _ENVCteCATIA_MANAGE_BOM_ORDER;
  static const CATUnicodeString _ENVCteCATIA_MANAGE_COMPOSITE;
  static const CATUnicodeString _ENVCteCATIA_MANAGE_DESIGNTABLES;
  static const CATUnicodeString _ENVCteCATIA_MANAGE_FOREIGNFILES_ON_SAVE;
  static const CATUnicodeString _ENVCteCATIA_MANAGE_MANDATORY_ATTRS_ON_IMPORT;
  static const CATUnicodeString _ENVCteCATIA_MANAGE_PARAM_MAP_ON_NON_MODIFIED_ITEMS;
  static const CATUnicodeString _ENVCteCATIA_MANAGE_SCENES_ON_SAVE;
  static const CATUnicodeString _ENVCteCATIA_MANAGE_STATUS_IN_CATIA_TREE;
  static const CATUnicodeString _ENVCteCATIA_MANAGE_STATUS_ON_ROOT;
  static const CATUnicodeString _ENVCteCATIA_OCCMAPP_CORPROPERTIES;
  static const CATUnicodeString _ENVCteCATIA_REFERENCE_PREFIX;
  static const CATUnicodeString _ENVCteCATIA_RENAME_CATALOG_COMP_FILENAME;
  static const CATUnicodeString _ENVCteCATIA_RENAME_CATALOG_FILENAME;
  static const CATUnicodeString _ENVCteCATIA_SAVEMANAGER_HIDESHOW_OPTION_ON_IMPORT;
  static const CATUnicodeString _ENVCteCATIA_SAVE_ALL_DRAWINGS_IN_SESSION;
  static const CATUnicodeString _ENVCteCATIA_SAVE_ANALYSIS_OPTION;
  static const CATUnicodeString _ENVCteCATIA_SAVE_ONLY_POINTED_PUBLICATIONS;
  static const CATUnicodeString _ENVCteCATIA_SEARCH_FLATTENING_LINKS_ON_SAVE;
  static const CATUnicodeString _ENVCteCATIA_SET_READONLY_PROPERTIES_ON_CREATE;
  static const CATUnicodeString _ENVCteCATIA_UPDATE_IMPORT_SPREADSHEET;
  static const CATUnicodeString _CteCATIA_CACHE_MANAGED_ON_SAVE;
  static const CATUnicodeString _ENVCteCHECK_FOR_UPDATE_PART;
  static const CATUnicodeString _ENVCteCREATE_PROP_FOR_MAP;
  static const CATUnicodeString _ENVCteDISPLAY_WARNING;
  static const CATUnicodeString _ENVCteEXPORT_DL_NAME;
  static const CATUnicodeString _ENVCteLOAD_IMPROVEMENT;
  static const CATUnicodeString _ENVCteLOAD_WITH_PROD_OPENED_IN_CATIA;
  static const CATUnicodeString _ENVCteMANAGE_PUBLICATIONS_ON_SAVE;
  static const CATUnicodeString _ENVCteOEM_PREFIX;
  static const CATUnicodeString _ENVCtePUBLI_TIMESTAMP;
  static const CATUnicodeString _ENVCteREFRESH_CATALOG_COMP_IN_BROWSER;
  static const CATUnicodeString _ENVCteREF_NAME_SEP;
  static const CATUnicodeString _ENVCteREF_PRODUCT;
  static const CATUnicodeString _ENVCteSAVE_DETAIL_SHEET;
  static const CATUnicodeString _ENVCteSAVE_MASS;
  static const CATUnicodeString _ENVCteSAVE_MATERIAL;
  static const CATUnicodeString _ENVCteSEARCH_MMLASSY_LINKS;
  static const CATUnicodeString _ENVCteSEARCH_REF_REF;
  static const CATUnicodeString _ENVCteSEED_ANALYSIS;
  static const CATUnicodeString _ENVCteSEED_DRAWING;
  static const CATUnicodeString _ENVCteSEED_PART;
  static const CATUnicodeString _ENVCteSEED_PROCESS;
  static const CATUnicodeString _ENVCteSEED_PRODUCT;
  static const CATUnicodeString _ENVCteSILENT_IMPORT;
  static const CATUnicodeString _ENVCteSUPPLIER_PREFIX;
  static const CATUnicodeString _ENVCteSWITCH_VISU;
  static const CATUnicodeString _ENVCteUPDATE_DRAWING;
  static const CATUnicodeString _ENVCteUPDATE_PROPS_ON_LOAD;
  static const CATUnicodeString _ENVCteUPDATE_STRUCT_ON_LOAD;
  static const CATUnicodeString _ENVCteWRITE_TRACE;
  // External-file extension lists
  static const CATUnicodeString _ENVCteCATIA_PROD_EXTERNAL_TYPES;
  static const CATUnicodeString _ENVCteCATIA_PART_EXTERNAL_TYPES;
  static const CATUnicodeString _ENVCteCATIA_DWG_EXTERNAL_TYPES;
  static const CATUnicodeString _ENVCteCATIA_PROCESS_EXTERNAL_TYPES;
  static const CATUnicodeString _ENVCteCATIA_ANALYSIS_EXTERNAL_TYPES;
  static const CATUnicodeString _ENVCteCATIA_FOREIGNFILE_EXTERNAL_TYPES;
  static const CATUnicodeString _ENVCteCATIA_DESIGNTABLE_EXTERNAL_TYPES;
  static const CATUnicodeString _ENVCteCATIA_CATALOG_EXTERNAL_TYPES;

  // ---- Values
  static const CATUnicodeString _ENVCtePURGE_VAR_ENV_VALUE_FIRST;   // "1"
  static const CATUnicodeString _ENVCtePURGE_VAR_ENV_VALUE_SECOND;  // "2"
  static const CATUnicodeString _ENVCtePURGE_VAR_ENV_VALUE_BOTH;    // "both"
  static const CATUnicodeString _ENVCteCATIA_LUS_MODIFIED_FILE_OPTION_NONE;
  static const CATUnicodeString _ENVCteCATIA_LUS_MODIFIED_FILE_OPTION_ALL;
  static const CATUnicodeString _ENVCteCATIA_LUS_MODIFIED_FILE_OPTION_PARENTS;
  static const CATUnicodeString _ENVCteCATIA_MANAGE_DESIGNTABLES_LOAD_NOSAVE;
  static const CATUnicodeString _ENVCteCATIA_MANAGE_DESIGNTABLES_LOAD_SAVEDISPLAY;
  static const CATUnicodeString _ENVCteWRITE_ACCESS_YES;
  static const CATUnicodeString _ENVCteWRITE_ACCESS_NO;
  static const CATUnicodeString _ENVCteWRITE_ACCESS_UNKNONW;

  // ---- Life cycle
  // Creates and initialises the manager when none exists.
  static ENVManager* createInstance();
  // The manager; one is created (error 6003) when none exists.
  static ENVManager* getInstance();
  // Puts back the host setting changed for opening documents, releases the
  // map and the companion client, and deletes the manager.
  static void destroyInstance();
  ~ENVManager();

  // ---- Texts
  CATUnicodeString getCatiaVersion();
  CATUnicodeString getCatiaRelease();
  CATUnicodeString getCatiaServicePack();
  CATUnicodeString getCatiaOperatingSystem();
  CATUnicodeString getCatiaEnvironmentName();
  CATUnicodeString getCatiaEnvironmentPath();
  CATUnicodeString getKLIXOperatingSystem();
  CATUnicodeString getDataPath();
  CATUnicodeString getSpreadSheetPath();
  CATUnicodeString getDocDir();
  CATUnicodeString getLocalCacheDirectory();
  CATUnicodeString getOemPrefix();
  // The same into `prefix`; returns 0.
  HRESULT getOemPrefix(CATUnicodeString& prefix);
  CATUnicodeString getReferencePrefix();
  CATUnicodeString getReferenceProduct();
  CATUnicodeString getReferenceNameSeparator();
  CATUnicodeString getSupplierPrefix();
  CATUnicodeString getSeedPartID();
  CATUnicodeString getSeedProductID();
  CATUnicodeString getSeedDrawingID();
  CATUnicodeString getSeedProcessID();
  CATUnicodeString getSeedAnalysisID();
  CATUnicodeString getCATIASaveAllDrawingsInSession();
  CATUnicodeString getCatiaManageDesigntables();
  CATUnicodeString checkCatalogStagingConflictOnSave();
  CATUnicodeString renameCatalogFilename();
  CATUnicodeString renameCatalogCompFilename();
  // Upper-cased.
  CATUnicodeString badStatus();
  CATUnicodeString exportDlNameRequired();
  CATUnicodeString getCatiaJournalPref();
  // Followed by a backslash, also when empty.
  CATUnicodeString getKLIXV5Directory();
  CATUnicodeString getCatiaDirectory();
  CATUnicodeString getConfigDir();
  CATUnicodeString getExportSpreadSheetPath();
  // Directories: created when missing (error 6005 when that fails), followed by a
  // backslash; empty when not configured.
  CATUnicodeString getTempDirectory();
  // The temporary folder's setting alone, the disk not asked (nothing made):
  // for a path in it that is only tested. Held until the settings change.
  const CATUnicodeString& getTempDirectorySetting();
  CATUnicodeString getFilesDirectory();
  CATUnicodeString getImportPath();
  CATUnicodeString getExportPath();
  CATUnicodeString getReferencePath();
  CATUnicodeString getCatalogPath();
  CATUnicodeString getWorkingDirectory();
  // The load-update-save staging folder during that command, else the files directory.
  CATUnicodeString getStagingDirectory();

  // While one lives (they nest), a directory getter asks the disk once for each
  // folder it found or made and answers it alike afterwards; a folder it could
  // not make is asked again, and reported, every time. Outside one, every call
  // asks. For a run that reads the folders often and removes none (a build).
  class DirectoriesKept {
   public:
    DirectoriesKept();
    ~DirectoriesKept();
    DirectoriesKept(const DirectoriesKept&) = delete;
    DirectoriesKept& operator=(const DirectoriesKept&) = delete;
  };

  // While one lives (they nest), a preference boolean is read once for each
  // text its key holds: the first reading (with its error 6004 when the text
  // is neither TRUE nor FALSE) answers every later one while the key keeps
  // that text; another text is read anew. Outside one, every call reads and
  // reports. For a run that reads the same preferences per link or per work
  // space (a save), so that a missing key is reported once.
  class PreferencesKept {
   public:
    PreferencesKept();
    ~PreferencesKept();
    PreferencesKept(const PreferencesKept&) = delete;
    PreferencesKept& operator=(const PreferencesKept&) = delete;
  };

  // ---- Preference booleans: "TRUE" or "FALSE" (case ignored, a trailing
  // backslash allowed); anything else is false with error 6004.
  unsigned char boundingBowCalculation();
  unsigned char checkForUpdatePart();
  unsigned char computeGeometryForMainBodyForImport();
  unsigned char computeGeometryOption();
  unsigned char createCatiaInstancePropertiesForOccmapp();
  unsigned char displayWarningMessage();
  unsigned char isCacheManagedOnSave();
  unsigned char isCatiaEraseReadOnlyProperties();
  unsigned char isCompositeManaged();
  unsigned char isImmManaged();
  unsigned char isInstDescManagedForIgnoreNode();
  unsigned char isLoadWithProdOpenedInCatia();
  unsigned char isManageCatiaStatusInCatiaTree();
  unsigned char isManageCatiaStatusOnRoot();
  unsigned char isManageParamsOnNonModifiedItems();
  unsigned char isManagePublicationsOnSave();
  unsigned char isRefreshCatalogCompInBrowser();
  unsigned char isSaveScenesManagedOnSave();
  unsigned char isSearchMMLAssyLinksOnSave();
  unsigned char isSilentImport();
  unsigned char isUpdateDrawingInLUS();
  unsigned char manageForeignFilesOnSave();
  unsigned char manageMandatoryAttributesOnImport();
  unsigned char readPublicationTimeStamp();
  unsigned char saveDetailSheet();
  unsigned char saveMassProperties();
  unsigned char saveMaterials();
  unsigned char searchFlatteningLinksOnSave();
  unsigned char searchRefRefLinks();
  unsigned char switchInVisuMode();
  unsigned char updateDrawing();
  unsigned char updatePropertiesOnLoad();
  unsigned char updateStructureOnLoad();

  // ---- Flags: true when the key holds no flag.
  unsigned char getCATIAIsUsingDLName();
  unsigned char getCATIAIsDLNameCurrentDocEnv();
  unsigned char needToCheckGhostLinks();
  unsigned char needToOpenQVWindow();
  unsigned char isRunFromCor();
  unsigned char isRunFromCatia();
  // The stored byte itself (a shared byte holding true when the key is missing).
  unsigned char& isDebugModeEnable();
  unsigned char& isLoadFromCatuii();
  unsigned char& isPX1Available();

  // ---- Text lists: the list is emptied, then filled; 0 or a failure.
  HRESULT getOccmappCorproperties(TYPVectorCATUnicodeString& list);
  HRESULT getReadOnlyPropertiesOnCreate(TYPVectorCATUnicodeString& list);
  HRESULT getReleaseCacheDirectories(TYPVectorCATUnicodeString& list);
  HRESULT getDeactivateUpdateStructure(TYPVectorCATUnicodeString& list);

  // ---- Getters with their own rule
  unsigned char isManageBomOrder();
  unsigned char printWhiteVectorsInBlack();
  unsigned char saveOnlyPointedPublications();
  unsigned char loadImprovement();
  unsigned char manageOccmappCorproperties();
  unsigned char updateCatalogCompStructure();
  // The extensions configured for a document type (1 product ... 8 catalog); the
  // list is left as it is for another type. Returns 0.
  HRESULT getExternalFileExtensions(int type, TYPVectorCATUnicodeString& list);
  // Version, release and service pack joined (V5R28SP2).
  CATUnicodeString getCatiaFullVersion();
  // The release without its first "R" (28).
  CATUnicodeString getCatiaReleaseNumber();
  // "NONE", "ALL" or "PARENTS".
  CATUnicodeString getCatiaLusModifiedFileOption();
  unsigned char isLusCommandWithSaveAllOption();
  CATUnicodeString getCatiaManageDesigntablesAsLoadNoSave();
  CATUnicodeString getCatiaManageDesigntablesAsLoadSaveDisplay();
  CATUnicodeString catiaVectorialExtensions();
  // The same into `extensions`; returns 0.
  HRESULT catiaVectorialExtensions(CATUnicodeString& extensions);
  // KLIXV5_DIR\bin\ ; returns 0.
  HRESULT getBinPath(CATUnicodeString& path);
  // The files directory followed by "\backup".
  CATUnicodeString getBackupStagingDirectory();
  // -1 when not configured.
  int getSocketPort();
  SOCKManager* getSocket();
  static CATUnicodeString getKlixVersion();
  unsigned char isEnvInitilized();
  unsigned char isExecutedInBatchMode();
  unsigned char createPropsForMapping();
  unsigned char computeGeometryOptionForImport();
  unsigned char isSaveHideShowManagedOnImport();
  unsigned char isSaveAnalysisCompute();
  unsigned char isSaveAnalysisResult();
  unsigned char isIgnoreImportMissingShape();
  unsigned char displayPurgeFirstMessageDialog();
  unsigned char displayPurgeSecondMessageDialog();
  // Turns the ghost-link check off when the temporary directory holds the skip
  // marker; returns 0.
  HRESULT getGhostLinksCheckOption();
  // Appends the map as <ENVManagerValues> ... </ENVManagerValues>; returns 0.
  HRESULT printInternalMapValues(CATUnicodeString& text);
  // Seconds to wait for the companion after starting the gateway: KLIX_LOGIN_WAIT
  // (atoi), 180 when not set.
  int getVarEnvLoginWait();

  // ---- Setters
  HRESULT setFilesDirectory(const CATUnicodeString& path);
  HRESULT setIsLoadFromCatuii(const unsigned char& flag);

  // ---- Start-up of a command
  // True when "KLIXV5_DIR" has a value; otherwise message 11158 names it (not
  // for the disconnect-gateway command, the running one of the process state)
  // and the answer is false.
  unsigned char checkKLIXV5DirectoryIsValid();
  // Rebuilds the configuration for the command, takes the companion's markers,
  // makes sure the companion answers (starting the gateway when it does not),
  // locks it for the command (lockId -1: only the running report; -2: nothing),
  // reads its result and preference files and opens the journal. With noLock
  // nothing is tested, sent or locked. 0 or the first failure.
  HRESULT load(int commandId, long lockId, int noLock);
  // The catalog browser's shorter start-up: the configuration and the
  // preference file only.
  HRESULT initializePropertiesForcatalogBrowser(int commandId);
  // Connects to the companion; when it does not answer, starts the gateway
  // script and (wait mode 1) tries again every second for up to
  // getVarEnvLoginWait() seconds.
  HRESULT startAndConnectGateway(int waitMode);
  // The companion client of the configured port; 0 (and error 6002) when one is
  // held already, E_FAIL without a port.
  HRESULT init_socket();
  // Deletes the companion client held; 0.
  HRESULT free_socket();
  // Reads "klix_preferences.xml" of the temporary directory when the command
  // needs it.
  HRESULT readKlixPreferencesXML(long lockId);
  // Take the markers "runFromCor" and "runFromCatia" of the temporary
  // directory (the lock identifier the companion holds for the command); 0.
  HRESULT manageRunFromCor();
  HRESULT manageRunFromCatia();

  // ---- Host settings
  // Drawings export all their sheets unless "DXF"/"ExportSheets" is 1; E_FAIL
  // without the repository.
  HRESULT readCATIAExportSheetsDxfSetting();
  unsigned char getCATIAExportSheetsDxfSetting();
  // "ProductStructure"/"IdentType" (0 when absent); 1 means part numbers are
  // entered by hand. E_FAIL without the repository or for several values.
  HRESULT readCATIAPNManualInputValue(int* value);
  unsigned char get_catia_pn_manual_input();
  // Turns "VisuCustomize"/"TreeGraphOnly" off while documents are opened, once
  // per command; `changed` tells whether the setting was changed now.
  HRESULT activateCATSettingDoNotActivateDefaultShapeOnOpen(bool& changed);
  HRESULT activateCATSettingDoNotActivateDefaultShapeOnOpen(unsigned char& changed);
  // Puts back the value the setting had before; also done when the manager goes.
  HRESULT restoreCATSettingDoNotActivateDefaultShapeOnOpen();

 private:
  friend struct ENVManagerTestPeer;

  ENVManager();
  ENVManager(const ENVManager&) = delete;
  ENVManager& operator=(const ENVManager&) = delete;

  HRESULT initClassVariables();
  static HRESULT initInternalMap();
  HRESULT release();

  // "%NAME%" references expanded; with `messages`, 11162 or 11158 is shown on failure.
  HRESULT interpreterVarEnv(CATUnicodeString& value, const CATUnicodeString& name, bool messages);

  // The map's entries: one per key, of one kind (text, flag or text list).
  HRESULT setEnvironmentValue(const CATUnicodeString& key, const CATUnicodeString& value);
  HRESULT setEnvironmentValue(const CATUnicodeString& key, unsigned char value);
  HRESULT setEnvironmentValue(const CATUnicodeString& key, const TYPVectorCATUnicodeString& values);
  // Removes the key's entry of any kind, deleting its value.
  static void removeEnvironmentValue(const CATUnicodeString& key);
  // The key's entry of that kind takes the value; an entry of another kind is replaced.
  template <class T>
  HRESULT storeEnvironmentValue(const CATUnicodeString& key, const T& value, const char* className);

  // Reading rules.
  CATUnicodeString getEnvironmentValue(const CATUnicodeString& key);
  unsigned char getBooleanValueFromPreference(const CATUnicodeString& key);
  CATUnicodeString getEnvironmentValueWithSeparator(const CATUnicodeString& key);
  unsigned char getEnvironmentFlag(const CATUnicodeString& key);
  unsigned char& getEnvironmentFlagReference(const CATUnicodeString& key);
  HRESULT getEnvironmentValueVectString(const CATUnicodeString& key, TYPVectorCATUnicodeString& list);
  CATUnicodeString getDirectory(const CATUnicodeString& key);
  // The same text or preference read again only after the map changed: for
  // the getters a build asks at every instance.
  struct ReadText;
  struct ReadPreference;
  const CATUnicodeString& readText(ReadText& read, const CATUnicodeString& key);
  unsigned char readPreference(ReadPreference& read, const CATUnicodeString& key);
  // Binds the eight document types to the keys of their external-file extensions.
  HRESULT setVarEnvNameForExternalFilePrefs();
  // The spreadsheet option `index` equals "1"; false (journalled) when it cannot be read.
  unsigned char getImportSpreadsheetOption(int index);

  void setSaveAnalysisOption();
  void setIsIgnoreImportMissingShape();

  // ---- Steps of the start-up
  HRESULT initializeForbiddenCharacters();
  HRESULT initializeProperties(int commandId, int noLock);
  // The start-up's step for the command being started.
  HRESULT checkKLIXV5DirectoryIsValid(int commandId);
  HRESULT checkWriteAccess(const TYPVectorCATUnicodeString& directories);
  HRESULT initKlixVarEnv();
  HRESULT manageKlixVarEnvValue(const CATUnicodeString& key, CATUnicodeString& value);
  HRESULT initializeCATIAEnv();
  HRESULT setDefaultValuesCATIAEnv();
  HRESULT readKLIXCatiaEnvFile(CATUnicodeString items[4]);
  // The host program's directory and its system configuration (counted for the caller).
  HRESULT getCatiaSystemConfigurationAndExecDirectory(CATUnicodeString& execDirectory,
                                                      SystemConfiguration*& configuration);
  HRESULT initializeCorvane(int commandId, long lockId, int noLock);
  HRESULT lockCompanion(int commandId, long lockId);
  HRESULT readPropertiesFileXml(const CATUnicodeString& path, const CATUnicodeString& rootTag,
                                const CATUnicodeString& closingRootTag);
  // A marker of the temporary directory: its first line (and, when asked, its
  // second) and the file deleted. False when there is no such file.
  bool takeMarker(const CATUnicodeString& name, CATUnicodeString& line1, CATUnicodeString* line2);
  void releaseLockOnFailure(long lockId);

  // ---- Host settings read at start-up
  void setCATIAIsUsingDLName();
  HRESULT setCacheDirectories();

  static ENVManager* _p_instance;
  static TYPMapCATUnicodeStringPVoid* _p_internal_map;
  static TYPMapCATUnicodeStringPVoid* _p_write_access_map;
  static TYPVectorCATUnicodeString _forbidden_characters;
  static CATUnicodeString _VarKLIX_VERSION;
  static unsigned char _missing_flag;
  static int _kept_directory_scopes;
  static int _kept_preference_scopes;

  SOCKManager* _p_corvane;
  unsigned char _catia_pn_manual_input;
  TYPMapIntPVoid* _p_external_files_map;
  unsigned char _export_sheets_dxf;
  int32_t _ignore_import_missing_shape;
  unsigned char _save_analysis_compute;
  unsigned char _save_analysis_result;
  unsigned char _save_analysis_option_set;
  // "TreeGraphOnly" as it was before this command turned it off.
  int _tree_graph_only_backup;
};
