/*
 * Fills and reads the keyed map that holds the settings of one command. createInstance builds the
 * manager, initInternalMap stores the built-in defaults, and initClassVariables adds what the
 * process environment supplies; later values enter through the setEnvironmentValue overloads,
 * which replace an entry in place or change its kind. The map is static and is rebuilt with its
 * defaults by the next getter or setter after release(), so reading a setting needs no earlier
 * call. Getters share a few reading rules for text, boolean, flag, list and directory, and some
 * cache their answer against gMapChanges, so code that changes a text in the map must call
 * mapChanged().
 */
#include "ENVManager.h"

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "CATApplication.h"
#include "CATLib.h"
#include "EMHManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsSpreadsheet.h"
#include "SOCKManager.h"
#include "TYPHash.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPMapIntPVoid.h"
#include "UTILConversion.h"
#include "UTILEnvironment.h"
#include "UTILFile.h"
#include "WinError.h"

// Prefix of the error context: writeError appends the operation to it, so a failing folder is
// reported under "RQ3CAAEnvironment::getDirectory".
const CATUnicodeString ENVManager::_CteCLASS_NAME("RQ3CAAEnvironment::");

// This text and WORK_DIR are used twice, as the name of the process environment variable that
// initClassVariables asks for and as the key under which the result is stored. Changing one of
// them changes both.
const CATUnicodeString ENVManager::_ENVCteKLIXV5_DIR("KLIXV5_DIR");
const CATUnicodeString ENVManager::_ENVCteWORK_DIR("WORK_DIR");
// Shares its text with the constant it is built from, so a value stored under either name is the
// same entry.
const CATUnicodeString ENVManager::_ENVCteTMP_DIR(_CteKLIX_TMP_DIR);
const CATUnicodeString ENVManager::_ENVCteKLIX_FILES_DIR("Klix_files_dir");
const CATUnicodeString ENVManager::_ENVCtePATH_IMPORT("Klix_import_dir");
const CATUnicodeString ENVManager::_ENVCteDATA_PATH("Klix_import_data_path");
const CATUnicodeString ENVManager::_ENVCtePATH_SPREAD("Klix_import_spreadsheet_path");
const CATUnicodeString ENVManager::_ENVCtePATH_EXPORT("Klix_export_dir");
const CATUnicodeString ENVManager::_ENVCteEXP_SPREAD("Klix_export_spreadsheet_path");
const CATUnicodeString ENVManager::_ENVCteKLIX_CONFIG_DIR("Klix_config_dir");
const CATUnicodeString ENVManager::_ENVCteREFERENCE_DIR("Klix_reference_dir");
const CATUnicodeString ENVManager::_ENVCteKLIX_STAGING_LUS_DIR("KLIX_STAGING_LUS_DIR");
const CATUnicodeString ENVManager::_ENVCteKLIX_OS("KLIX_OS");
const CATUnicodeString ENVManager::_ENVCteKLIX_GHOST_LINKS_CHECK("KLIX_GHOST_LINKS_CHECK");
// Also an environment variable name: initClassVariables reads PURGE_MSG and stores a checked value
// under the same key.
const CATUnicodeString ENVManager::_ENVCtePURGE_VAR_ENV_NAME("PURGE_MSG");
const CATUnicodeString ENVManager::_ENVCteFORBIDDEN_CHARACTERS("FORBIDDEN_CHARACTERS");

const CATUnicodeString ENVManager::_ENVCteCATIA_VERSION("CATIA_VERSION");
const CATUnicodeString ENVManager::_ENVCteCATIA_RELEASE("CATIA_RELEASE");
const CATUnicodeString ENVManager::_ENVCteCATIA_SERVICE_PACK("CATIA_SERVICE_PACK");
const CATUnicodeString ENVManager::_ENVCteCATIA_DIRECTORY("CATIA_DIRECTORY");
const CATUnicodeString ENVManager::_ENVCteCATIA_OS("CATIA_OS");
const CATUnicodeString ENVManager::_ENVCteCATIA_ENV_DIRECTORY("CATIA_ENV_DIRECTORY");
const CATUnicodeString ENVManager::_ENVCteCATIA_ENV_FILE("CATIA_ENV_FILE");
const CATUnicodeString ENVManager::_ENVCte_CATIA_IS_USING_DLNAME("CATIA_IS_USING_DLNAME");
const CATUnicodeString ENVManager::_ENVCte_CATIA_IS_DLNAME_CURRENT_DOC_ENV("CATIA_IS_DLNAME_CURRENT_DOC_ENV");
const CATUnicodeString ENVManager::_ENVCteCATIA_LOCAL_CACHE_DIR_PATH("LocalCacheDirectoryPath");
const CATUnicodeString ENVManager::_ENVCteCATIA_RELEASE_CACHE_DIR_PATH("ReleaseCacheDirectoriesPath");

const CATUnicodeString ENVManager::_ENVCteIS_RUN_FROM_COR("IS_RUN_FROM_COR");
const CATUnicodeString ENVManager::_ENVCteIS_RUN_FROM_CATIA("IS_RUN_FROM_CATIA");
const CATUnicodeString ENVManager::_ENVCteIS_DEBUG_MODE_ENABLE("IS_DEBUG_MODE_ENABLE");
const CATUnicodeString ENVManager::_ENVCteIS_LOAD_FROM_CATUII("IS_LOAD_FROM_CATUII");
const CATUnicodeString ENVManager::_ENVCteIS_PX1_AVAILABLE("is_PX1_available");
const CATUnicodeString ENVManager::_ENVCte_NEED_TO_QV_OPEN_WINDOW("is_quill_view");
const CATUnicodeString ENVManager::_CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_ALREADY_ACTIVATED(
    "do_not_activate_default_shape_on_open_already_activated");
const CATUnicodeString ENVManager::_CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_BACKUP_VALUE(
    "do_not_activate_default_shape_on_open_backup");
const CATUnicodeString ENVManager::_CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_CURRENT_VALUE(
    "do_not_activate_default_shape_on_open");

// The identifier and the text of a key do not always agree: _ENVCteWRITE_TRACE is
// "CATIA_journal_catia" and _ENVCteREF_NAME_SEP is "CATIA_partnumber_separator". Look an entry up
// by its text, since that is what the map and the dump of printInternalMapValues contain.
const CATUnicodeString ENVManager::_ENVCteBAD_STATUS("CATIA_stop_import_if_bad_status");
const CATUnicodeString ENVManager::_ENVCteBOUNDING("CATIA_part_bounding_box_calculation_2");
const CATUnicodeString ENVManager::_ENVCteCATIA_CHECK_CATALOG_STAGING_CONFLICT_ON_SAVE(
    "CATIA_check_catalog_staging_conflict_on_save");
const CATUnicodeString ENVManager::_ENVCteCATIA_COMPUTE_GEOMETRY_FOR_MAIN_BODY_FOR_IMPORT(
    "CATIA_compute_geometry_for_main_body_for_import");
const CATUnicodeString ENVManager::_ENVCteCATIA_COMPUTE_GEO_OPTION("CATIA_computeGeometry_option");
const CATUnicodeString ENVManager::_ENVCteCATIA_COMPUTE_GEO_OPTION_FOR_IMPORT(
    "CATIA_computeGeometry_option_for_import");
const CATUnicodeString ENVManager::_ENVCteCATIA_CREATE_CATIA_INST_PROP_FOR_OCCMAPP(
    "CATIA_create_catia_instance_properties_for_occmapp");
const CATUnicodeString ENVManager::_ENVCteCATIA_DEACTIVATE_UPDATE_STRUCTURE(
    "CATIA_deactivate_update_structure");
const CATUnicodeString ENVManager::_ENVCteCATIA_DWG_PRINT_WHITE_VECTORS_IN_BLACK(
    "CATIA_dwg_print_white_vectors_in_black");
const CATUnicodeString ENVManager::_ENVCteCATIA_ERASE_READONLY_OEM_PROPERTIES(
    "CATIA_erase_readonly_oem_properties");
const CATUnicodeString ENVManager::_ENVCteCATIA_IGNORENODE_INSTANCE_DESCRIPTION(
    "CATIA_ignorenode_instance_description");
const CATUnicodeString ENVManager::_ENVCteCATIA_IMM_MANAGED("CATIA_IMM_managed");
const CATUnicodeString ENVManager::_ENVCteCATIA_IMPORT_MISSING_SHAPE_ACTION(
    "CATIA_import_missing_shape_action");
const CATUnicodeString ENVManager::_ENVCteCATIA_LUS_MODIFIED_FILE_OPTION(
    "CATIA_LoadUpdateSave_modified_file_option");
const CATUnicodeString ENVManager::_ENVCteCATIA_LoadUpdateSave_DrawingUpdate(
    "CATIA_LoadUpdateSave_DrawingUpdate");
const CATUnicodeString ENVManager::_ENVCteCATIA_MANAGE_BOM_ORDER("CATIA_manage_bom_order");
const CATUnicodeString ENVManager::_ENVCteCATIA_MANAGE_COMPOSITE("CATIA_manage_composite");
const CATUnicodeString ENVManager::_ENVCteCATIA_MANAGE_DESIGNTABLES("CATIA_manage_designtables");
const CATUnicodeString ENVManager::_ENVCteCATIA_MANAGE_FOREIGNFILES_ON_SAVE(
    "CATIA_manage_foreignfiles_on_save");
const CATUnicodeString ENVManager::_ENVCteCATIA_MANAGE_MANDATORY_ATTRS_ON_IMPORT(
    "CATIA_manage_mandatory_attrs_on_import");
const CATUnicodeString ENVManager::_ENVCteCATIA_MANAGE_PARAM_MAP_ON_NON_MODIFIED_ITEMS(
    "CATIA_manage_param_map_on_non_modified_items");
const CATUnicodeString ENVManager::_ENVCteCATIA_MANAGE_SCENES_ON_SAVE("CATIA_manage_scenes_on_save");
const CATUnicodeString ENVManager::_ENVCteCATIA_MANAGE_STATUS_IN_CATIA_TREE(
    "CATIA_manage_status_in_catia_tree");
const CATUnicodeString ENVManager::_ENVCteCATIA_MANAGE_STATUS_ON_ROOT("CATIA_manage_status_on_root");
const CATUnicodeString ENVManager::_ENVCteCATIA_OCCMAPP_CORPROPERTIES("CATIA_occmapp_corproperties");
const CATUnicodeString ENVManager::_ENVCteCATIA_REFERENCE_PREFIX("CATIA_reference_prefix");
const CATUnicodeString ENVManager::_ENVCteCATIA_RENAME_CATALOG_COMP_FILENAME(
    "CATIA_rename_catalog_comp_filename");
const CATUnicodeString ENVManager::_ENVCteCATIA_RENAME_CATALOG_FILENAME("CATIA_rename_catalog_filename");
const CATUnicodeString ENVManager::_ENVCteCATIA_SAVEMANAGER_HIDESHOW_OPTION_ON_IMPORT(
    "CATIA_savemanager_hideshow_option_on_import");
const CATUnicodeString ENVManager::_ENVCteCATIA_SAVE_ALL_DRAWINGS_IN_SESSION(
    "CATIA_save_all_drawings_in_session");
const CATUnicodeString ENVManager::_ENVCteCATIA_SAVE_ANALYSIS_OPTION("CATIA_save_analysis_option");
const CATUnicodeString ENVManager::_ENVCteCATIA_SAVE_ONLY_POINTED_PUBLICATIONS(
    "CATIA_save_only_pointed_publications");
const CATUnicodeString ENVManager::_ENVCteCATIA_SEARCH_FLATTENING_LINKS_ON_SAVE(
    "CATIA_search_flattening_links_on_save");
const CATUnicodeString ENVManager::_ENVCteCATIA_SET_READONLY_PROPERTIES_ON_CREATE(
    "CATIA_set_readonly_properties_on_create");
const CATUnicodeString ENVManager::_ENVCteCATIA_UPDATE_IMPORT_SPREADSHEET("CATIA_update_import_spreadsheet");
const CATUnicodeString ENVManager::_CteCATIA_CACHE_MANAGED_ON_SAVE("CATIA_cache_managed_on_save");
const CATUnicodeString ENVManager::_ENVCteCHECK_FOR_UPDATE_PART("CATIA_check_for_update_part");
const CATUnicodeString ENVManager::_ENVCteCREATE_PROP_FOR_MAP("CATIA_create_catia_properties_for_mapping");
const CATUnicodeString ENVManager::_ENVCteDISPLAY_WARNING("CATIA_display_warning_messages");
const CATUnicodeString ENVManager::_ENVCteEXPORT_DL_NAME("CATIA_DLName_required_on_export");
const CATUnicodeString ENVManager::_ENVCteLOAD_IMPROVEMENT("CATIA_load_improvement");
const CATUnicodeString ENVManager::_ENVCteLOAD_WITH_PROD_OPENED_IN_CATIA(
    "CATIA_load_with_prod_opened_in_catia");
const CATUnicodeString ENVManager::_ENVCteMANAGE_PUBLICATIONS_ON_SAVE("CATIA_manage_publications_on_save");
const CATUnicodeString ENVManager::_ENVCteOEM_PREFIX("CATIA_oem_prefix");
const CATUnicodeString ENVManager::_ENVCtePUBLI_TIMESTAMP("CATIA_read_publication_timestamps");
const CATUnicodeString ENVManager::_ENVCteREFRESH_CATALOG_COMP_IN_BROWSER(
    "CATIA_refresh_catalog_comp_in_browser");
const CATUnicodeString ENVManager::_ENVCteREF_NAME_SEP("CATIA_partnumber_separator");
const CATUnicodeString ENVManager::_ENVCteREF_PRODUCT("CATIA_reference_product_partnumber");
const CATUnicodeString ENVManager::_ENVCteSAVE_DETAIL_SHEET("CATIA_dwg_save_aux_for_details_sheets");
const CATUnicodeString ENVManager::_ENVCteSAVE_MASS("CATIA_save_mass_properties");
const CATUnicodeString ENVManager::_ENVCteSAVE_MATERIAL("CATIA_save_material");
const CATUnicodeString ENVManager::_ENVCteSEARCH_MMLASSY_LINKS("CATIA_search_mmlassy_links_on_save");
const CATUnicodeString ENVManager::_ENVCteSEARCH_REF_REF("CATIA_search_external_ref_links_on_save");
const CATUnicodeString ENVManager::_ENVCteSEED_ANALYSIS("CATIA_seed_analysis_id");
const CATUnicodeString ENVManager::_ENVCteSEED_DRAWING("CATIA_seed_drawing_id");
const CATUnicodeString ENVManager::_ENVCteSEED_PART("CATIA_seed_part_id");
const CATUnicodeString ENVManager::_ENVCteSEED_PROCESS("CATIA_seed_process_id");
const CATUnicodeString ENVManager::_ENVCteSEED_PRODUCT("CATIA_seed_product_id");
const CATUnicodeString ENVManager::_ENVCteSILENT_IMPORT("CATIA_silenced_import");
const CATUnicodeString ENVManager::_ENVCteSUPPLIER_PREFIX("CATIA_supplier_prefix");
const CATUnicodeString ENVManager::_ENVCteSWITCH_VISU("CATIA_switch_in_visu_mode");
const CATUnicodeString ENVManager::_ENVCteUPDATE_DRAWING("CATIA_update_drawing_before_saving");
const CATUnicodeString ENVManager::_ENVCteUPDATE_PROPS_ON_LOAD("CATIA_update_properties_on_load");
const CATUnicodeString ENVManager::_ENVCteUPDATE_STRUCT_ON_LOAD("CATIA_update_structure_on_load");
const CATUnicodeString ENVManager::_ENVCteWRITE_TRACE("CATIA_journal_catia");

const CATUnicodeString ENVManager::_ENVCteCATIA_PROD_EXTERNAL_TYPES("CATIA_prod_external_types");
const CATUnicodeString ENVManager::_ENVCteCATIA_PART_EXTERNAL_TYPES("CATIA_part_external_types");
const CATUnicodeString ENVManager::_ENVCteCATIA_DWG_EXTERNAL_TYPES("CATIA_dwg_external_types");
const CATUnicodeString ENVManager::_ENVCteCATIA_PROCESS_EXTERNAL_TYPES("CATIA_process_external_types");
const CATUnicodeString ENVManager::_ENVCteCATIA_ANALYSIS_EXTERNAL_TYPES("CATIA_analysis_external_types");
const CATUnicodeString ENVManager::_ENVCteCATIA_FOREIGNFILE_EXTERNAL_TYPES(
    "CATIA_foreignfile_external_types");
const CATUnicodeString ENVManager::_ENVCteCATIA_DESIGNTABLE_EXTERNAL_TYPES(
    "CATIA_designtable_external_types");
const CATUnicodeString ENVManager::_ENVCteCATIA_CATALOG_EXTERNAL_TYPES("CATIA_catalog_external_types");

const CATUnicodeString ENVManager::_ENVCtePURGE_VAR_ENV_VALUE_FIRST("1");
const CATUnicodeString ENVManager::_ENVCtePURGE_VAR_ENV_VALUE_SECOND("2");
const CATUnicodeString ENVManager::_ENVCtePURGE_VAR_ENV_VALUE_BOTH("both");
const CATUnicodeString ENVManager::_ENVCteCATIA_LUS_MODIFIED_FILE_OPTION_NONE("NONE");
const CATUnicodeString ENVManager::_ENVCteCATIA_LUS_MODIFIED_FILE_OPTION_ALL("ALL");
const CATUnicodeString ENVManager::_ENVCteCATIA_LUS_MODIFIED_FILE_OPTION_PARENTS("PARENTS");
const CATUnicodeString ENVManager::_ENVCteCATIA_MANAGE_DESIGNTABLES_LOAD_NOSAVE("LOAD_NOSAVE");
const CATUnicodeString ENVManager::_ENVCteCATIA_MANAGE_DESIGNTABLES_LOAD_SAVEDISPLAY("LOAD_SAVEDISPLAY");
const CATUnicodeString ENVManager::_ENVCteWRITE_ACCESS_YES("ENV_WRITE_ACCESS_YES");
const CATUnicodeString ENVManager::_ENVCteWRITE_ACCESS_NO("ENV_WRITE_ACCESS_NO");
const CATUnicodeString ENVManager::_ENVCteWRITE_ACCESS_UNKNONW("ENV_WRITE_ACCESS_UNKNONW");

ENVManager* ENVManager::_p_instance = nullptr;
// Static although the manager releases it: initInternalMap is static too and creates it on demand,
// so a getter called after release() works on a fresh map of defaults. The map holds bare
// pointers, and the values behind them are freed by deleteValue.
TYPMapCATUnicodeStringPVoid* ENVManager::_p_internal_map = nullptr;
TYPMapCATUnicodeStringPVoid* ENVManager::_p_write_access_map = nullptr;
TYPVectorCATUnicodeString ENVManager::_forbidden_characters;
CATUnicodeString ENVManager::_VarKLIX_VERSION;
// Answer of the flag getters for a key without a flag. It can be written by callers, because
// getEnvironmentFlagReference hands it out by reference.
unsigned char ENVManager::_missing_flag = 1;
// Number of DirectoriesKept objects alive. Kept folders are used only while it is above zero and
// are forgotten when it comes back to zero.
int ENVManager::_kept_directory_scopes = 0;
int ENVManager::_kept_preference_scopes = 0;

namespace {

// Counts the changes of the map's entries: a value read at one count is the
// value at that count, so a getter that a build asks at every instance reads
// the map again only after a change. 0 is never a count.
unsigned gMapChanges = 1;
// Has to run with each change of a text in the map; a change that skips it leaves readText and
// readPreference answering with the old value. When the unsigned counter wraps round to 0 it goes
// on at 1, because a record holding 0 means that nothing has been read yet.
void mapChanged() {
  if (++gMapChanges == 0) gMapChanges = 1;
}

// The folders a directory getter found or made while a DirectoriesKept lives, by their text.
std::unordered_set<std::string>& keptDirectories() {
  // Allocated once and never deleted, so it can still be used while the process destroys its
  // static objects.
  static auto* kept = new std::unordered_set<std::string>;
  return *kept;
}

// The preference booleans read while a PreferencesKept lives: by key, the
// text read and its answer. Kept as the texts themselves: the value read again
// shares the stored text, so the check costs no conversion.
using KeptPreferences =
    std::unordered_map<CATUnicodeString, std::pair<CATUnicodeString, unsigned char>, TYPTextHash>;
// On the heap for the same reason as the set of folders: no static destructor takes it away before
// a late caller.
KeptPreferences& keptPreferences() {
  static auto* kept = new KeptPreferences;
  return *kept;
}

// The kind of an entry is known by these names alone. Insertion, look-up and deletion have to use
// the same one, since the map itself stores untyped pointers.
const char* const kTextClass = "CATUnicodeString";
const char* const kFlagClass = "CATBoolean";
const char* const kListClass = "TYPVectorCATUnicodeString";

// The class names as the map's look-ups take them, made once: a build reads
// values at every instance. Never destroyed: an exit handler may end the
// manager, which reads its flags, after the process destroyed its statics.
const CATUnicodeString& lookupClass(const char* name) {
  // The three names stand in the order text, flag, list, which the index in the return statement
  // relies on.
  static const CATUnicodeString* const names = new const CATUnicodeString[3]{
      CATUnicodeString(kTextClass), CATUnicodeString(kFlagClass), CATUnicodeString(kListClass)};
  // Compares addresses, not characters. Pass one of the three constants themselves: another
  // pointer, even to the text "CATBoolean", falls through to the list class and the look-up then
  // asks for the wrong kind.
  return names[name == kTextClass ? 0 : name == kFlagClass ? 1 : 2];
}

// The version as the build stamps it; only the version itself is kept.
const char* const kBuildVersion = "Klix integration for CATIA V5 : 1.0.1 versiondll";

// Copied into _forbidden_characters at each initialisation. The colon, the slash and the backslash
// are not in the list.
const char* const kForbiddenCharacters[] = {"[", "]", "<", ">", "|", "?", "\"", "*", "&"};

// The answer of showQuestion that counts as consent in setIsIgnoreImportMissingShape; any other
// answer is taken as a refusal.
const int kDialogYes = 3;
const int kLoginWaitDefault = 180;

// Deleting through a void pointer would run no destructor, so the class name selects the real
// type. A value of a class not named here is not deleted: a new kind of entry needs a branch here,
// in removeEnvironmentValue and in printInternalMapValues.
void deleteValue(void* value, const CATUnicodeString& className) {
  if (className == kTextClass)
    delete static_cast<CATUnicodeString*>(value);
  else if (className == kFlagClass)
    delete static_cast<unsigned char*>(value);
  else if (className == kListClass)
    delete static_cast<TYPVectorCATUnicodeString*>(value);
}

// A result of 0 from Compare is taken as "different" here, the reverse of strcmp, so the test must
// stay != 0.
bool equalsIgnoringCase(const CATUnicodeString& a, const char* b) { return a.Compare(b) != 0; }

// Takes its argument by value, so the stored text or the caller's copy keeps its letter case.
CATUnicodeString upper(CATUnicodeString text) {
  text.ToUpper();
  return text;
}

// Cuts the version out of the build text. With the present text " : " is found at 29, so the 16
// characters from 32 on, "1.0.1 versiondll", remain; " versiondll" is then found at 5 and the
// result is "1.0.1". If a marker is absent, its cut is left out and the text stays longer.
CATUnicodeString versionFromBuild() {
  CATUnicodeString version(kBuildVersion);
  int phrase = version.SearchSubString(" : ");
  if (phrase >= 0) version = version.SubString(phrase + 3, version.GetLengthInChar() - phrase - 3);
  int suffix = version.SearchSubString(" versiondll");
  if (suffix >= 0) version = version.SubString(0, suffix);
  return version;
}

// The argument is the text shown with the error, for instance the folder that could not be
// created.
void writeError(const char* operation, int code, const CATUnicodeString& argument) {
  EMHManager::getInstance()->writeMsg(ENVManager::_CteCLASS_NAME + operation, code, argument);
}

}  // namespace

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------

ENVManager::ENVManager()
    : _p_corvane(nullptr),
      _catia_pn_manual_input(0),
      _p_external_files_map(nullptr),
      _export_sheets_dxf(1),
      _ignore_import_missing_shape(-1),
      _save_analysis_compute(1),
      _save_analysis_result(1),
      _save_analysis_option_set(0),
      _tree_graph_only_backup(0) {}

// The host setting is put back before release(), which resets _tree_graph_only_backup to 0 and
// deletes the flags of the map. In the other order the value to put back would be lost. Both steps
// are repeated here so that a manager deleted without destroyInstance also cleans up.
ENVManager::~ENVManager() {
  restoreCATSettingDoNotActivateDefaultShapeOnOpen();
  release();
  if (_p_instance == this) _p_instance = nullptr;
}

// Returns the existing manager unchanged when there is one: the environment is not read again
// until that manager has been destroyed.
ENVManager* ENVManager::createInstance() {
  if (!_p_instance) {
    // Published before it is initialised: what the initialisation calls may ask for it.
    _p_instance = new ENVManager();
    _p_instance->initClassVariables();
  }
  return _p_instance;
}

ENVManager* ENVManager::getInstance() {
  if (!_p_instance) {
    // The manager is created before the error is written, so a call to getInstance made while
    // reporting finds it and does not start a second creation.
    createInstance();
    EMHManager::getInstance()->writeMsg("ENVManager::getInstance", 6003, "ENVManager");
  }
  return _p_instance;
}

// Does nothing without a manager. _p_instance stays set during the clean-up, so code reached from
// it that calls getInstance gets this manager and does not create another. The destructor then
// runs the same two steps again; release() copes with that because it nulls the pointers it has
// freed, and it also removes a map that a getter rebuilt in between.
void ENVManager::destroyInstance() {
  if (!_p_instance) return;
  ENVManager* manager = _p_instance;
  manager->restoreCATSettingDoNotActivateDefaultShapeOnOpen();
  manager->release();
  delete manager;
  _p_instance = nullptr;
}

// Gives a new manager its first values: version, forbidden characters, map defaults, then what the
// environment supplies. It nulls the companion client and the external-file map without freeing
// them, so it must not be called on a manager that holds either; release() comes first.
HRESULT ENVManager::initClassVariables() {
  _p_corvane = nullptr;
  _p_external_files_map = nullptr;
  _VarKLIX_VERSION = versionFromBuild();
  // The vector is static and outlives the manager. Without the clearing, a second command would
  // append the nine characters again.
  _forbidden_characters.clear();
  for (const char* c : kForbiddenCharacters) _forbidden_characters.push_back(c);

  // The defaults go in first, so that the values stored below replace them. initInternalMap leaves
  // an existing map as it is, including one that a getter created before the manager existed.
  HRESULT rc = initInternalMap();

  // A variable that is not set leaves its key out of the map. getWorkingDirectory then answers an
  // empty text, while getKLIXV5Directory answers a lone separator.
  for (const CATUnicodeString* key : {&_ENVCteKLIXV5_DIR, &_ENVCteWORK_DIR}) {
    CATUnicodeString value;
    if (CATGetEnvValue(*key, value) != CATLibSuccess) continue;
    // A value that cannot be expanded has been reported and is kept as far as
    // it went (emptied for a forbidden character).
    interpreterVarEnv(value, *key, true);
    // The conversion to the long path works on the expanded value, so it has to follow
    // interpreterVarEnv. The value is stored whatever the conversion returns.
    rc = UTILFile::getLongPath(value);
    setEnvironmentValue(*key, value);
  }
  // Both flags need an explicit 0, because getEnvironmentFlag answers true for a missing key.
  // Without these two lines a command would count as started from both sides until the markers had
  // been looked at.
  setEnvironmentValue(_ENVCteIS_RUN_FROM_COR, static_cast<unsigned char>(0));
  setEnvironmentValue(_ENVCteIS_RUN_FROM_CATIA, static_cast<unsigned char>(0));

  // Accepts "1", "2" or "both" in any letter case. An unset variable or any other text, such as
  // "3", becomes "both", so that a wrong setting shows both purge confirmations and suppresses
  // neither.
  CATUnicodeString purge;
  if (CATGetEnvValue(_ENVCtePURGE_VAR_ENV_NAME, purge) != CATLibSuccess ||
      !(purge == _ENVCtePURGE_VAR_ENV_VALUE_FIRST || purge == _ENVCtePURGE_VAR_ENV_VALUE_SECOND ||
        equalsIgnoringCase(purge, "both")))
    purge = _ENVCtePURGE_VAR_ENV_VALUE_BOTH;
  setEnvironmentValue(_ENVCtePURGE_VAR_ENV_NAME, purge);

  // Brings the cached decisions back to the constructor's values. -1 and an unset option mark mean
  // "not decided yet", so the first getter call works the answer out from the map.
  _catia_pn_manual_input = 0;
  _export_sheets_dxf = 1;
  _ignore_import_missing_shape = -1;
  _save_analysis_compute = 1;
  _save_analysis_result = 1;
  _save_analysis_option_set = 0;
  return rc;
}

// Creates the map with its defaults and does nothing when it already exists, which is why the
// getters and setters can call it each time. Filling an existing map again would overwrite values
// read since. As a static method it needs no manager.
HRESULT ENVManager::initInternalMap() {
  if (_p_internal_map) return S_OK;
  // The new map may hold other values than the one before it, so records filled from the old map
  // must stop matching.
  mapChanged();
  _p_internal_map = new TYPMapCATUnicodeStringPVoid("MAP_ENVIRONNEMENT_LISTE");

  // Refers to the key without copying it, which works because the keys are static members; the
  // value is copied into a new text when the entry is inserted.
  struct TextDefault {
    const CATUnicodeString& key;
    const char* value;
  };
  auto flag = [](const CATUnicodeString& key, unsigned char value) {
    auto* stored = new unsigned char(value);
    // The map takes over the pointer only when the insertion succeeds, so a refused value is
    // deleted here.
    if (!_p_internal_map->insert(key, stored, kFlagClass)) delete stored;
  };
  auto text = [](const TextDefault& entry) {
    auto* stored = new CATUnicodeString(entry.value);
    if (!_p_internal_map->insert(entry.key, stored, kTextClass)) delete stored;
  };

  // These flags are stored as 0 on purpose: left out, they would read as true, as any missing flag
  // does.
  flag(_ENVCteIS_LOAD_FROM_CATUII, 0);
  flag(_ENVCteIS_PX1_AVAILABLE, 0);
  // The debug flag takes its start value from the debug options; the other flags of this group
  // start at 0.
  flag(_ENVCteIS_DEBUG_MODE_ENABLE, RQ3CAADebugOptions::getDebugModeValue());
  flag(_CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_ALREADY_ACTIVATED, 0);
  flag(_ENVCte_NEED_TO_QV_OPEN_WINDOW, 0);

  // Defaults stored as text. A key that is in neither table, such as
  // _ENVCteMANAGE_PUBLICATIONS_ON_SAVE, reads as an empty text until something stores it, and as a
  // preference boolean it gives false with error 6004.
  const TextDefault beforeSpreadsheet[] = {
      {_ENVCteREF_NAME_SEP, "_"},
      {_ENVCteEXPORT_DL_NAME, "NO"},
      {_ENVCteBOUNDING, "FALSE"},
      {_ENVCteDISPLAY_WARNING, "TRUE"},
      {_ENVCteSAVE_DETAIL_SHEET, "TRUE"},
      {_ENVCteUPDATE_STRUCT_ON_LOAD, "TRUE"},
      {_ENVCteUPDATE_PROPS_ON_LOAD, "TRUE"},
      {_ENVCteSEARCH_REF_REF, "TRUE"},
      {_ENVCteSAVE_MASS, "TRUE"},
      {_ENVCteSAVE_MATERIAL, "TRUE"},
      {_ENVCteSWITCH_VISU, "TRUE"},
      {_ENVCteCHECK_FOR_UPDATE_PART, "TRUE"},
      {_ENVCteUPDATE_DRAWING, "TRUE"},
      {_ENVCteSILENT_IMPORT, "TRUE"},
      {_ENVCteCATIA_MANAGE_STATUS_IN_CATIA_TREE, "TRUE"},
      {_ENVCteCATIA_MANAGE_STATUS_ON_ROOT, "TRUE"},
      {_ENVCteCATIA_IGNORENODE_INSTANCE_DESCRIPTION, "TRUE"},
      {_CteCATIA_CACHE_MANAGED_ON_SAVE, "TRUE"},
      {_ENVCteSEARCH_MMLASSY_LINKS, "TRUE"},
      {_ENVCteCREATE_PROP_FOR_MAP, "FALSE"},
      {_ENVCtePUBLI_TIMESTAMP, "FALSE"},
      {_ENVCteCATIA_MANAGE_FOREIGNFILES_ON_SAVE, "FALSE"},
      {_ENVCteCATIA_COMPUTE_GEOMETRY_FOR_MAIN_BODY_FOR_IMPORT, "FALSE"},
      {_ENVCteCATIA_COMPUTE_GEO_OPTION_FOR_IMPORT, "FALSE"},
      {_ENVCteCATIA_MANAGE_MANDATORY_ATTRS_ON_IMPORT, "FALSE"},
      {_ENVCteCATIA_SAVEMANAGER_HIDESHOW_OPTION_ON_IMPORT, "FALSE"},
      {_ENVCteCATIA_ERASE_READONLY_OEM_PROPERTIES, "FALSE"},
      {_ENVCteCATIA_MANAGE_SCENES_ON_SAVE, "FALSE"},
      {_ENVCteCATIA_CHECK_CATALOG_STAGING_CONFLICT_ON_SAVE, "WARNING"},
      {_ENVCteCATIA_RENAME_CATALOG_FILENAME, "000"},
      {_ENVCteCATIA_RENAME_CATALOG_COMP_FILENAME, "000"},
      {_ENVCteLOAD_WITH_PROD_OPENED_IN_CATIA, "FALSE"},
      {_ENVCteCATIA_CREATE_CATIA_INST_PROP_FOR_OCCMAPP, "FALSE"},
      {_ENVCteREFRESH_CATALOG_COMP_IN_BROWSER, "TRUE"},
      {_ENVCteCATIA_MANAGE_PARAM_MAP_ON_NON_MODIFIED_ITEMS, "FALSE"},
      {_ENVCteCATIA_IMM_MANAGED, "FALSE"},
      {_ENVCteCATIA_LUS_MODIFIED_FILE_OPTION, "NONE"},
  };
  for (const TextDefault& entry : beforeSpreadsheet) text(entry);
  // Stored as a flag although its neighbours are texts. It has to be read with the flag getters:
  // getEnvironmentValue looks for a text and would return an empty one.
  flag(_ENVCteCATIA_UPDATE_IMPORT_SPREADSHEET, 1);
  const TextDefault afterSpreadsheet[] = {
      {_ENVCteCATIA_SAVE_ALL_DRAWINGS_IN_SESSION, "NO"},
      {_ENVCteCATIA_SAVE_ONLY_POINTED_PUBLICATIONS, "FALSE"},
      {_ENVCteCATIA_DWG_PRINT_WHITE_VECTORS_IN_BLACK, "TRUE"},
      {_ENVCteCATIA_IMPORT_MISSING_SHAPE_ACTION, "ERROR"},
      {_ENVCteCATIA_COMPUTE_GEO_OPTION, "FALSE"},
      {_ENVCteCATIA_LoadUpdateSave_DrawingUpdate, "FALSE"},
      {_ENVCteCATIA_SEARCH_FLATTENING_LINKS_ON_SAVE, "FALSE"},
      {_ENVCteCATIA_MANAGE_COMPOSITE, "FALSE"},
      {_ENVCteCATIA_MANAGE_BOM_ORDER, "FALSE"},
  };
  for (const TextDefault& entry : afterSpreadsheet) text(entry);
  return S_OK;
}

// Frees what the manager owns and puts its fields back to their start values. It can be called
// twice, since each map pointer is null after the first time. It does not touch the host setting,
// which must be restored before this call.
HRESULT ENVManager::release() {
  // Invalidates the static records behind readText and readPreference. They outlive the manager
  // and would otherwise carry the values of one command into the next.
  mapChanged();
  if (_p_internal_map) {
    // The map does not delete what its pointers refer to, so each value is deleted according to
    // its class before the entries are cleared.
    for (auto it = _p_internal_map->beginIterator(); !it.end(); it.next())
      deleteValue(it.getObject(), it.getObjectClassName());
    _p_internal_map->clear();
    _p_internal_map->Release();
    _p_internal_map = nullptr;
  }
  free_socket();
  if (_p_external_files_map) {
    // The values of this map are all texts, inserted by setVarEnvNameForExternalFilePrefs, so no
    // class name has to be looked at.
    for (auto it = _p_external_files_map->beginIterator(); !it.end(); it.next())
      delete static_cast<CATUnicodeString*>(it.getObject());
    _p_external_files_map->clear();
    _p_external_files_map->Release();
    _p_external_files_map = nullptr;
  }
  // Same values as in the constructor. Clearing _save_analysis_option_set and setting the
  // missing-shape decision to -1 makes the next request evaluate the settings again.
  _catia_pn_manual_input = 0;
  _export_sheets_dxf = 1;
  _ignore_import_missing_shape = -1;
  _save_analysis_compute = 1;
  _save_analysis_result = 1;
  _save_analysis_option_set = 0;
  _tree_graph_only_backup = 0;
  return S_OK;
}

// ---------------------------------------------------------------------------
// The map's entries
// ---------------------------------------------------------------------------

void ENVManager::removeEnvironmentValue(const CATUnicodeString& key) {
  if (!_p_internal_map) return;
  // Counted before it is known whether the key has an entry. A change counted for nothing only
  // costs the cached getters one more reading.
  mapChanged();
  // The map is searched kind by kind because the caller does not know which kind the key holds.
  // The search stops at the first hit, as a key has one entry only.
  for (const char* className : {kTextClass, kFlagClass, kListClass}) {
    if (void* value = _p_internal_map->find(key, className)) {
      // Deleted before erase: once the entry is gone, nothing refers to the value any more.
      deleteValue(value, className);
      _p_internal_map->erase(key);
      return;
    }
  }
}

namespace {

// A stored value takes the new one; a text list's assignment appends, so it is emptied first.
void assign(CATUnicodeString& stored, const CATUnicodeString& value) { stored = value; }
void assign(unsigned char& stored, unsigned char value) { stored = value; }
void assign(TYPVectorCATUnicodeString& stored, const TYPVectorCATUnicodeString& values) {
  // Without this test, storing a list into itself would empty it, as clear() would also empty the
  // source.
  if (&stored == &values) return;
  stored.clear();
  stored = values;
}

}  // namespace

// Common path of the three setters. An entry of the same kind is overwritten in place, so a
// reference obtained from isDebugModeEnable and its like stays valid and shows the new value. An
// entry of another kind is deleted and replaced, which ends such references.
template <class T>
HRESULT ENVManager::storeEnvironmentValue(const CATUnicodeString& key, const T& value,
                                          const char* className) {
  if (FAILED(initInternalMap())) return E_FAIL;
  // Counted after the map is sure to exist and before the value is written, for both the
  // overwriting and the inserting path.
  mapChanged();
  if (auto* stored = static_cast<T*>(_p_internal_map->find(key, className))) {
    assign(*stored, value);
    return S_OK;
  }
  // Reached when the key holds nothing of kind T. An entry of another kind must go first, so that
  // the key is not left with a value whose class no longer fits its readers.
  removeEnvironmentValue(key);
  auto* stored = new T();
  assign(*stored, value);
  // On failure the key is left without an entry, because its former value of another kind has
  // already been removed.
  if (!_p_internal_map->insert(key, stored, className)) {
    delete stored;
    return E_FAIL;
  }
  return S_OK;
}

HRESULT ENVManager::setEnvironmentValue(const CATUnicodeString& key, const CATUnicodeString& value) {
  return storeEnvironmentValue(key, value, kTextClass);
}

HRESULT ENVManager::setEnvironmentValue(const CATUnicodeString& key, unsigned char value) {
  return storeEnvironmentValue(key, value, kFlagClass);
}

HRESULT ENVManager::setEnvironmentValue(const CATUnicodeString& key,
                                        const TYPVectorCATUnicodeString& values) {
  return storeEnvironmentValue(key, values, kListClass);
}

// ---------------------------------------------------------------------------
// Reading rules
// ---------------------------------------------------------------------------

CATUnicodeString ENVManager::getEnvironmentValue(const CATUnicodeString& key) {
  if (FAILED(initInternalMap())) return CATUnicodeString();
  // A key that is missing and a key that holds a flag or a list give the same empty text; the
  // caller cannot tell them apart from a text stored empty.
  auto* stored = static_cast<CATUnicodeString*>(_p_internal_map->find(key, lookupClass(kTextClass)));
  return stored ? *stored : CATUnicodeString();
}

// Reads a preference and reports a text that is neither TRUE nor FALSE. The text is put in upper
// case first, so "true\" becomes "TRUE\" and gives 1, while "yes" or a missing key gives 0 with
// error 6004.
unsigned char ENVManager::getBooleanValueFromPreference(const CATUnicodeString& key) {
  const CATUnicodeString text = getEnvironmentValue(key);
  const bool keeping = _kept_preference_scopes > 0;
  if (keeping) {
    // The kept answer counts only while the key still has the text it was read from. If "TRUE" is
    // replaced by "FALSE" inside a scope, the texts differ and the preference is evaluated anew.
    const auto kept = keptPreferences().find(key);
    if (kept != keptPreferences().end() && kept->second.first == text) return kept->second.second;
  }
  const CATUnicodeString value = upper(text);
  unsigned char answer = 0;
  if (value == "TRUE" || value == "TRUE\\")
    answer = 1;
  else if (!(value == "FALSE" || value == "FALSE\\"))
    EMHManager::getInstance()->writeMsg("ENVManager::getBooleanValueFromPreference", 6004, key);
  // An answer that caused a warning is kept as well, so inside a scope the same bad text is
  // reported once.
  if (keeping) keptPreferences()[key] = {text, answer};
  return answer;
}

namespace {

// The same test as in getBooleanValueFromPreference, but silent: it returns false for a text that
// would need the warning and leaves the reporting to the caller. Keep the accepted spellings of
// the two methods alike.
bool validPreference(const CATUnicodeString& text, unsigned char& answer) {
  const CATUnicodeString value = upper(text);
  answer = value == "TRUE" || value == "TRUE\\";
  return answer || value == "FALSE" || value == "FALSE\\";
}

}  // namespace

// One key's text as read at a count of the map's changes.
struct ENVManager::ReadText {
  // 0 equals no value of gMapChanges, so a new record never matches and is filled at its first
  // use.
  unsigned changes = 0;
  CATUnicodeString text;
};

// One key's boolean preference as read at a count; only an answer that the
// text gives without a warning is kept, a warning is given at every read.
struct ENVManager::ReadPreference {
  // Stays or becomes 0 after a text that needed a warning, so that the next call reads and reports
  // again.
  unsigned changes = 0;
  unsigned char answer = 0;
};

// Answers from the record while the map has not changed since it was filled. The reference points
// into the record, so its text changes when the record is read again after a change; a caller that
// needs the old text beyond that must copy it.
const CATUnicodeString& ENVManager::readText(ReadText& read, const CATUnicodeString& key) {
  // The map is tested as well as the count: after release() there is none, and the call has to go
  // on to rebuild the defaults.
  if (_p_internal_map && read.changes == gMapChanges) return read.text;
  if (FAILED(initInternalMap())) {
    read.changes = 0;
    read.text = CATUnicodeString();
    return read.text;
  }
  // Compared after initInternalMap, which counts a change when it creates the map. A record filled
  // from the former map is therefore always read again.
  if (read.changes != gMapChanges) {
    read.text = getEnvironmentValue(key);
    read.changes = gMapChanges;
  }
  return read.text;
}

// Fast path for a preference with a correct text. A bad or missing text goes through
// getBooleanValueFromPreference each time, so its error 6004 is not swallowed by the record.
unsigned char ENVManager::readPreference(ReadPreference& read, const CATUnicodeString& key) {
  // The map is made sure of before the counts are compared, because creating it changes the count
  // and so rules out an answer from an earlier map.
  if (SUCCEEDED(initInternalMap()) && read.changes == gMapChanges) return read.answer;
  // Marks the record as unread until a correct text is found, so a failed reading cannot leave an
  // old answer in force.
  read.changes = 0;
  unsigned char answer = 0;
  if (_p_internal_map && validPreference(getEnvironmentValue(key), answer)) {
    read.answer = answer;
    read.changes = gMapChanges;
    return answer;
  }
  return getBooleanValueFromPreference(key);
}

ENVManager::PreferencesKept::PreferencesKept() { ++_kept_preference_scopes; }

ENVManager::PreferencesKept::~PreferencesKept() {
  // Scopes nest: only the end of the outermost one empties the store, so an inner scope does not
  // take the answers away from the one around it.
  if (--_kept_preference_scopes == 0) keptPreferences().clear();
}

// Works on the text alone and does not ask the disk. A missing key gives just the separator, where
// getDirectory would give an empty text.
CATUnicodeString ENVManager::getEnvironmentValueWithSeparator(const CATUnicodeString& key) {
  return getEnvironmentValue(key) + UTILFile::getPathSeparator();
}

unsigned char ENVManager::getEnvironmentFlag(const CATUnicodeString& key) {
  return getEnvironmentFlagReference(key);
}

// Gives access to the byte inside the map, so a caller's assignment changes the setting directly.
// Such a write does not pass through mapChanged(), which matters to no record here as they hold
// texts and preferences, not flags. The reference ends when the entry is removed or the map is
// released.
unsigned char& ENVManager::getEnvironmentFlagReference(const CATUnicodeString& key) {
  // Set again at each call, since an earlier caller may have written through the reference it
  // received for a missing key.
  _missing_flag = 1;
  if (FAILED(initInternalMap())) return _missing_flag;
  auto* stored = static_cast<unsigned char*>(_p_internal_map->find(key, lookupClass(kFlagClass)));
  return stored ? *stored : _missing_flag;
}

// Reads a list, or a single text as a list of one element, so a setting may be stored either way.
// A missing key gives an empty list and still S_OK; a failure only means that the map could not be
// made.
HRESULT ENVManager::getEnvironmentValueVectString(const CATUnicodeString& key,
                                                  TYPVectorCATUnicodeString& list) {
  // Emptied first because the assignment of this vector type appends, and so that the caller finds
  // no old elements after a failure.
  list.clear();
  HRESULT rc = initInternalMap();
  if (FAILED(rc)) return rc;
  if (auto* stored =
          static_cast<TYPVectorCATUnicodeString*>(_p_internal_map->find(key, lookupClass(kListClass))))
    list = *stored;
  else if (auto* text = static_cast<CATUnicodeString*>(_p_internal_map->find(key, lookupClass(kTextClass))))
    list.push_back(*text);
  return S_OK;
}

ENVManager::DirectoriesKept::DirectoriesKept() { ++_kept_directory_scopes; }

ENVManager::DirectoriesKept::~DirectoriesKept() {
  // Forgetting the folders at the end of the outermost scope makes later calls ask the disk again,
  // so a folder deleted in the meantime is then recreated.
  if (--_kept_directory_scopes == 0) keptDirectories().clear();
}

// Returns a configured folder with a separator at its end and creates it when needed: "C:\work"
// gives "C:\work\". A folder that cannot be created is reported, but its path is returned all the
// same, so a non-empty answer does not prove that the folder exists.
CATUnicodeString ENVManager::getDirectory(const CATUnicodeString& key) {
  const CATUnicodeString dir = getEnvironmentValue(key);
  // An empty setting is returned without a separator; otherwise the caller would get "\" and build
  // paths from the root of the drive.
  if (dir.IsNull()) return dir;
  // Kept by its text: a value changed meanwhile is another folder, asked anew.
  const bool keeping = _kept_directory_scopes > 0;
  std::string text;
  if (keeping) {
    text = dir.CastToCharPtr();
    // A known folder is answered without a disk access. If it is deleted while the scope lives,
    // this goes unnoticed.
    if (keptDirectories().count(text)) return dir + UTILFile::getPathSeparator();
  }
  // Creation is tried only when the folder is absent. Its failure takes the first branch, which
  // does not add the folder to the kept ones, so the next call tries and reports again.
  if (!UTILFile::isAnExistingDirectory(dir) && FAILED(UTILFile::createDirectories(dir)))
    writeError("getDirectory", 6005, dir);
  else if (keeping)
    keptDirectories().insert(std::move(text));
  return dir + UTILFile::getPathSeparator();
}

// Expands the value in place and turns either kind of failure into E_FAIL. The callee's code
// decides what is left in the value: nothing after E_INVALIDARG, otherwise what the expansion left
// there.
HRESULT ENVManager::interpreterVarEnv(CATUnicodeString& value, const CATUnicodeString& name, bool messages) {
  CATUnicodeString unresolved;
  HRESULT rc = UTILEnvironment::interpretVarEnv(value, unresolved);
  if (rc == E_INVALIDARG) {
    // This message names the variable being read, so it is shown only when the caller gave a name.
    if (messages && !name.IsNull()) RQ3CAAIHMMessageDialog::showError(1, 11162, name.CastToCharPtr());
    value = "";
    return E_FAIL;
  }
  if (FAILED(rc)) {
    // Here the message names the reference that could not be resolved, not the variable that
    // contains it.
    if (messages) RQ3CAAIHMMessageDialog::showError(1, 11158, unresolved.CastToCharPtr());
    return E_FAIL;
  }
  return S_OK;
}

// ---------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------

CATUnicodeString ENVManager::getCatiaVersion() { return getEnvironmentValue(_ENVCteCATIA_VERSION); }
CATUnicodeString ENVManager::getCatiaRelease() { return getEnvironmentValue(_ENVCteCATIA_RELEASE); }
CATUnicodeString ENVManager::getCatiaServicePack() { return getEnvironmentValue(_ENVCteCATIA_SERVICE_PACK); }
CATUnicodeString ENVManager::getCatiaOperatingSystem() { return getEnvironmentValue(_ENVCteCATIA_OS); }
CATUnicodeString ENVManager::getCatiaEnvironmentName() { return getEnvironmentValue(_ENVCteCATIA_ENV_FILE); }
CATUnicodeString ENVManager::getCatiaEnvironmentPath() {
  return getEnvironmentValue(_ENVCteCATIA_ENV_DIRECTORY);
}
CATUnicodeString ENVManager::getKLIXOperatingSystem() { return getEnvironmentValue(_ENVCteKLIX_OS); }
CATUnicodeString ENVManager::getDataPath() { return getEnvironmentValue(_ENVCteDATA_PATH); }
CATUnicodeString ENVManager::getSpreadSheetPath() { return getEnvironmentValue(_ENVCtePATH_SPREAD); }
CATUnicodeString ENVManager::getDocDir() { return getEnvironmentValue(_CteKLIX_DOC_DIR); }
CATUnicodeString ENVManager::getLocalCacheDirectory() {
  return getEnvironmentValue(_ENVCteCATIA_LOCAL_CACHE_DIR_PATH);
}
CATUnicodeString ENVManager::getOemPrefix() { return getEnvironmentValue(_ENVCteOEM_PREFIX); }
HRESULT ENVManager::getOemPrefix(CATUnicodeString& prefix) {
  prefix = getOemPrefix();
  return S_OK;
}
CATUnicodeString ENVManager::getReferencePrefix() {
  return getEnvironmentValue(_ENVCteCATIA_REFERENCE_PREFIX);
}
// Uses a record because a build asks for it at each instance. It returns a copy, so the caller is
// not affected when the record is read again.
CATUnicodeString ENVManager::getReferenceProduct() {
  static ReadText& read = *new ReadText;  // never destroyed: an exit handler may ask
  return readText(read, _ENVCteREF_PRODUCT);
}
CATUnicodeString ENVManager::getReferenceNameSeparator() { return getEnvironmentValue(_ENVCteREF_NAME_SEP); }
CATUnicodeString ENVManager::getSupplierPrefix() { return getEnvironmentValue(_ENVCteSUPPLIER_PREFIX); }
CATUnicodeString ENVManager::getSeedPartID() { return getEnvironmentValue(_ENVCteSEED_PART); }
CATUnicodeString ENVManager::getSeedProductID() { return getEnvironmentValue(_ENVCteSEED_PRODUCT); }
CATUnicodeString ENVManager::getSeedDrawingID() { return getEnvironmentValue(_ENVCteSEED_DRAWING); }
CATUnicodeString ENVManager::getSeedProcessID() { return getEnvironmentValue(_ENVCteSEED_PROCESS); }
CATUnicodeString ENVManager::getSeedAnalysisID() { return getEnvironmentValue(_ENVCteSEED_ANALYSIS); }
CATUnicodeString ENVManager::getCATIASaveAllDrawingsInSession() {
  return getEnvironmentValue(_ENVCteCATIA_SAVE_ALL_DRAWINGS_IN_SESSION);
}
CATUnicodeString ENVManager::getCatiaManageDesigntables() {
  return getEnvironmentValue(_ENVCteCATIA_MANAGE_DESIGNTABLES);
}
CATUnicodeString ENVManager::checkCatalogStagingConflictOnSave() {
  return getEnvironmentValue(_ENVCteCATIA_CHECK_CATALOG_STAGING_CONFLICT_ON_SAVE);
}
CATUnicodeString ENVManager::renameCatalogFilename() {
  return getEnvironmentValue(_ENVCteCATIA_RENAME_CATALOG_FILENAME);
}
CATUnicodeString ENVManager::renameCatalogCompFilename() {
  return getEnvironmentValue(_ENVCteCATIA_RENAME_CATALOG_COMP_FILENAME);
}

CATUnicodeString ENVManager::badStatus() { return upper(getEnvironmentValue(_ENVCteBAD_STATUS)); }
CATUnicodeString ENVManager::exportDlNameRequired() {
  return upper(getEnvironmentValue(_ENVCteEXPORT_DL_NAME));
}
CATUnicodeString ENVManager::getCatiaJournalPref() { return upper(getEnvironmentValue(_ENVCteWRITE_TRACE)); }

CATUnicodeString ENVManager::getKLIXV5Directory() {
  return getEnvironmentValueWithSeparator(_ENVCteKLIXV5_DIR);
}
CATUnicodeString ENVManager::getCatiaDirectory() {
  return getEnvironmentValueWithSeparator(_ENVCteCATIA_DIRECTORY);
}
CATUnicodeString ENVManager::getConfigDir() {
  return getEnvironmentValueWithSeparator(_ENVCteKLIX_CONFIG_DIR);
}
CATUnicodeString ENVManager::getExportSpreadSheetPath() {
  return getEnvironmentValueWithSeparator(_ENVCteEXP_SPREAD);
}

CATUnicodeString ENVManager::getTempDirectory() { return getDirectory(_ENVCteTMP_DIR); }
// Unlike getTempDirectory it adds no separator, creates nothing and returns a reference. Copy the
// text if a setting may be stored while it is still in use.
const CATUnicodeString& ENVManager::getTempDirectorySetting() {
  static ReadText& read = *new ReadText;  // never destroyed: an exit handler may ask
  return readText(read, _ENVCteTMP_DIR);
}
CATUnicodeString ENVManager::getFilesDirectory() { return getDirectory(_ENVCteKLIX_FILES_DIR); }
CATUnicodeString ENVManager::getImportPath() { return getDirectory(_ENVCtePATH_IMPORT); }
CATUnicodeString ENVManager::getExportPath() { return getDirectory(_ENVCtePATH_EXPORT); }
CATUnicodeString ENVManager::getReferencePath() { return getDirectory(_ENVCteREFERENCE_DIR); }
CATUnicodeString ENVManager::getCatalogPath() { return getDirectory(_CteKLIX_CATALOG_DIR); }
CATUnicodeString ENVManager::getWorkingDirectory() { return getDirectory(_ENVCteWORK_DIR); }
// Both branches go through getDirectory, so the folder chosen is created when missing. The command
// is asked at each call, and the answer can therefore change when the running command does.
CATUnicodeString ENVManager::getStagingDirectory() {
  if (PROCManager::getInstance()->isCommandBRR()) return getDirectory(_ENVCteKLIX_STAGING_LUS_DIR);
  return getDirectory(_ENVCteKLIX_FILES_DIR);
}

// ---------------------------------------------------------------------------
// Preference booleans
// ---------------------------------------------------------------------------

unsigned char ENVManager::boundingBowCalculation() { return getBooleanValueFromPreference(_ENVCteBOUNDING); }
unsigned char ENVManager::checkForUpdatePart() {
  return getBooleanValueFromPreference(_ENVCteCHECK_FOR_UPDATE_PART);
}
unsigned char ENVManager::computeGeometryForMainBodyForImport() {
  return getBooleanValueFromPreference(_ENVCteCATIA_COMPUTE_GEOMETRY_FOR_MAIN_BODY_FOR_IMPORT);
}
unsigned char ENVManager::computeGeometryOption() {
  return getBooleanValueFromPreference(_ENVCteCATIA_COMPUTE_GEO_OPTION);
}
unsigned char ENVManager::createCatiaInstancePropertiesForOccmapp() {
  return getBooleanValueFromPreference(_ENVCteCATIA_CREATE_CATIA_INST_PROP_FOR_OCCMAPP);
}
unsigned char ENVManager::displayWarningMessage() {
  return getBooleanValueFromPreference(_ENVCteDISPLAY_WARNING);
}
unsigned char ENVManager::isCacheManagedOnSave() {
  return getBooleanValueFromPreference(_CteCATIA_CACHE_MANAGED_ON_SAVE);
}
unsigned char ENVManager::isCatiaEraseReadOnlyProperties() {
  return getBooleanValueFromPreference(_ENVCteCATIA_ERASE_READONLY_OEM_PROPERTIES);
}
unsigned char ENVManager::isCompositeManaged() {
  return getBooleanValueFromPreference(_ENVCteCATIA_MANAGE_COMPOSITE);
}
unsigned char ENVManager::isImmManaged() { return getBooleanValueFromPreference(_ENVCteCATIA_IMM_MANAGED); }
unsigned char ENVManager::isInstDescManagedForIgnoreNode() {
  return getBooleanValueFromPreference(_ENVCteCATIA_IGNORENODE_INSTANCE_DESCRIPTION);
}
unsigned char ENVManager::isLoadWithProdOpenedInCatia() {
  return getBooleanValueFromPreference(_ENVCteLOAD_WITH_PROD_OPENED_IN_CATIA);
}
// Reads through a record that lasts as long as the process; the count of map changes keeps it from
// answering for an earlier command.
unsigned char ENVManager::isManageCatiaStatusInCatiaTree() {
  static ReadPreference& read = *new ReadPreference;
  return readPreference(read, _ENVCteCATIA_MANAGE_STATUS_IN_CATIA_TREE);
}
unsigned char ENVManager::isManageCatiaStatusOnRoot() {
  return getBooleanValueFromPreference(_ENVCteCATIA_MANAGE_STATUS_ON_ROOT);
}
unsigned char ENVManager::isManageParamsOnNonModifiedItems() {
  return getBooleanValueFromPreference(_ENVCteCATIA_MANAGE_PARAM_MAP_ON_NON_MODIFIED_ITEMS);
}
unsigned char ENVManager::isManagePublicationsOnSave() {
  return getBooleanValueFromPreference(_ENVCteMANAGE_PUBLICATIONS_ON_SAVE);
}
unsigned char ENVManager::isRefreshCatalogCompInBrowser() {
  return getBooleanValueFromPreference(_ENVCteREFRESH_CATALOG_COMP_IN_BROWSER);
}
unsigned char ENVManager::isSaveScenesManagedOnSave() {
  return getBooleanValueFromPreference(_ENVCteCATIA_MANAGE_SCENES_ON_SAVE);
}
unsigned char ENVManager::isSearchMMLAssyLinksOnSave() {
  return getBooleanValueFromPreference(_ENVCteSEARCH_MMLASSY_LINKS);
}
unsigned char ENVManager::isSilentImport() { return getBooleanValueFromPreference(_ENVCteSILENT_IMPORT); }
unsigned char ENVManager::isUpdateDrawingInLUS() {
  return getBooleanValueFromPreference(_ENVCteCATIA_LoadUpdateSave_DrawingUpdate);
}
unsigned char ENVManager::manageForeignFilesOnSave() {
  return getBooleanValueFromPreference(_ENVCteCATIA_MANAGE_FOREIGNFILES_ON_SAVE);
}
unsigned char ENVManager::manageMandatoryAttributesOnImport() {
  return getBooleanValueFromPreference(_ENVCteCATIA_MANAGE_MANDATORY_ATTRS_ON_IMPORT);
}
unsigned char ENVManager::readPublicationTimeStamp() {
  return getBooleanValueFromPreference(_ENVCtePUBLI_TIMESTAMP);
}
unsigned char ENVManager::saveDetailSheet() {
  return getBooleanValueFromPreference(_ENVCteSAVE_DETAIL_SHEET);
}
unsigned char ENVManager::saveMassProperties() { return getBooleanValueFromPreference(_ENVCteSAVE_MASS); }
unsigned char ENVManager::saveMaterials() { return getBooleanValueFromPreference(_ENVCteSAVE_MATERIAL); }
unsigned char ENVManager::searchFlatteningLinksOnSave() {
  return getBooleanValueFromPreference(_ENVCteCATIA_SEARCH_FLATTENING_LINKS_ON_SAVE);
}
unsigned char ENVManager::searchRefRefLinks() { return getBooleanValueFromPreference(_ENVCteSEARCH_REF_REF); }
unsigned char ENVManager::switchInVisuMode() { return getBooleanValueFromPreference(_ENVCteSWITCH_VISU); }
unsigned char ENVManager::updateDrawing() { return getBooleanValueFromPreference(_ENVCteUPDATE_DRAWING); }
unsigned char ENVManager::updatePropertiesOnLoad() {
  return getBooleanValueFromPreference(_ENVCteUPDATE_PROPS_ON_LOAD);
}
unsigned char ENVManager::updateStructureOnLoad() {
  return getBooleanValueFromPreference(_ENVCteUPDATE_STRUCT_ON_LOAD);
}

// ---------------------------------------------------------------------------
// Flags
// ---------------------------------------------------------------------------

unsigned char ENVManager::getCATIAIsUsingDLName() {
  return getEnvironmentFlag(_ENVCte_CATIA_IS_USING_DLNAME);
}
unsigned char ENVManager::getCATIAIsDLNameCurrentDocEnv() {
  return getEnvironmentFlag(_ENVCte_CATIA_IS_DLNAME_CURRENT_DOC_ENV);
}
unsigned char ENVManager::needToCheckGhostLinks() {
  return getEnvironmentFlag(_ENVCteKLIX_GHOST_LINKS_CHECK);
}
unsigned char ENVManager::needToOpenQVWindow() { return getEnvironmentFlag(_ENVCte_NEED_TO_QV_OPEN_WINDOW); }
unsigned char ENVManager::isRunFromCor() { return getEnvironmentFlag(_ENVCteIS_RUN_FROM_COR); }
unsigned char ENVManager::isRunFromCatia() { return getEnvironmentFlag(_ENVCteIS_RUN_FROM_CATIA); }
unsigned char& ENVManager::isDebugModeEnable() {
  return getEnvironmentFlagReference(_ENVCteIS_DEBUG_MODE_ENABLE);
}
unsigned char& ENVManager::isLoadFromCatuii() {
  return getEnvironmentFlagReference(_ENVCteIS_LOAD_FROM_CATUII);
}
unsigned char& ENVManager::isPX1Available() { return getEnvironmentFlagReference(_ENVCteIS_PX1_AVAILABLE); }

// ---------------------------------------------------------------------------
// Text lists
// ---------------------------------------------------------------------------

HRESULT ENVManager::getOccmappCorproperties(TYPVectorCATUnicodeString& list) {
  return getEnvironmentValueVectString(_ENVCteCATIA_OCCMAPP_CORPROPERTIES, list);
}
HRESULT ENVManager::getReadOnlyPropertiesOnCreate(TYPVectorCATUnicodeString& list) {
  return getEnvironmentValueVectString(_ENVCteCATIA_SET_READONLY_PROPERTIES_ON_CREATE, list);
}
HRESULT ENVManager::getReleaseCacheDirectories(TYPVectorCATUnicodeString& list) {
  return getEnvironmentValueVectString(_ENVCteCATIA_RELEASE_CACHE_DIR_PATH, list);
}
HRESULT ENVManager::getDeactivateUpdateStructure(TYPVectorCATUnicodeString& list) {
  return getEnvironmentValueVectString(_ENVCteCATIA_DEACTIVATE_UPDATE_STRUCTURE, list);
}

// ---------------------------------------------------------------------------
// Getters with their own rule
// ---------------------------------------------------------------------------

unsigned char ENVManager::isManageBomOrder() {
  // True for any text but FALSE, a missing key included, and no error 6004 is written. This is the
  // reverse of the preference booleans, where an unknown text gives false.
  static ReadText& read = *new ReadText;  // never destroyed: an exit handler may ask
  return !equalsIgnoringCase(readText(read, _ENVCteCATIA_MANAGE_BOM_ORDER), "FALSE");
}

unsigned char ENVManager::printWhiteVectorsInBlack() {
  // An unknown or missing value leaves printing in black switched on; only FALSE turns it off.
  return !equalsIgnoringCase(getEnvironmentValue(_ENVCteCATIA_DWG_PRINT_WHITE_VECTORS_IN_BLACK), "FALSE");
}

unsigned char ENVManager::saveOnlyPointedPublications() {
  // The strict counterpart of the two getters above: only TRUE switches it on, and another text
  // gives false without a message.
  return equalsIgnoringCase(getEnvironmentValue(_ENVCteCATIA_SAVE_ONLY_POINTED_PUBLICATIONS), "TRUE");
}

unsigned char ENVManager::loadImprovement() {
  // This setting is a number, not TRUE or FALSE: "0" gives false, "1" and "2" give true.
  return UTILConversion::stringToInt(getEnvironmentValue(_ENVCteLOAD_IMPROVEMENT)) != 0;
}

unsigned char ENVManager::manageOccmappCorproperties() {
  TYPVectorCATUnicodeString list;
  // The result needs no test: the list is emptied before anything can fail, so a failure gives
  // false.
  getOccmappCorproperties(list);
  return list.size() > 0;
}

unsigned char ENVManager::updateCatalogCompStructure() {
  TYPVectorCATUnicodeString list;
  getDeactivateUpdateStructure(list);
  // The setting lists what must not be updated, so finding CATALOG_COMP, in any letter case,
  // switches the update off. An empty or missing list leaves it on.
  for (int i = 0; i < list.size(); ++i)
    if (equalsIgnoringCase(list[i], "CATALOG_COMP")) return 0;
  return 1;
}

HRESULT ENVManager::getExternalFileExtensions(int type, TYPVectorCATUnicodeString& list) {
  auto* key = _p_external_files_map
                  ? static_cast<CATUnicodeString*>(_p_external_files_map->find(type, kTextClass))
                  : nullptr;
  // No type is known until setVarEnvNameForExternalFilePrefs has run. The caller gets S_OK in this
  // case too and can tell it only by its list being unchanged.
  if (!key) {
    JNLManager::getInstance()->writeMsg("getExternalFileExtensions : type is unknown.");
    return S_OK;
  }
  // The map gives the key, not the extensions; they are read from the settings at each call, so a
  // preference stored later is seen.
  getEnvironmentValueVectString(*key, list);
  return S_OK;
}

// Can be called again: types already bound are skipped. A failed insertion is remembered in the
// result, but the remaining types are still bound.
HRESULT ENVManager::setVarEnvNameForExternalFilePrefs() {
  if (!_p_external_files_map) _p_external_files_map = new TYPMapIntPVoid("MAP_ENV_EXTERNAL_FILES");
  // The position gives the type number, type 1 being the first entry: type 3 takes keys[2], the
  // drawing extensions. The order must not change, and a ninth type also needs the loop's limit
  // raised.
  const CATUnicodeString* keys[] = {
      &_ENVCteCATIA_PROD_EXTERNAL_TYPES,        &_ENVCteCATIA_PART_EXTERNAL_TYPES,
      &_ENVCteCATIA_DWG_EXTERNAL_TYPES,         &_ENVCteCATIA_PROCESS_EXTERNAL_TYPES,
      &_ENVCteCATIA_ANALYSIS_EXTERNAL_TYPES,    &_ENVCteCATIA_FOREIGNFILE_EXTERNAL_TYPES,
      &_ENVCteCATIA_DESIGNTABLE_EXTERNAL_TYPES, &_ENVCteCATIA_CATALOG_EXTERNAL_TYPES,
  };
  HRESULT rc = S_OK;
  for (int type = 1; type <= 8; ++type) {
    if (_p_external_files_map->find(type, kTextClass)) continue;
    auto* key = new CATUnicodeString(*keys[type - 1]);
    if (!_p_external_files_map->insert(type, key, kTextClass)) {
      delete key;
      rc = E_FAIL;
    }
  }
  return rc;
}

CATUnicodeString ENVManager::getCatiaFullVersion() {
  return getCatiaVersion() + getCatiaRelease() + getCatiaServicePack();
}

CATUnicodeString ENVManager::getCatiaReleaseNumber() {
  // Works on a copy, so the stored release keeps its letter: "R28" has its R at 0 and gives "28".
  // A release without an R is returned as it is.
  CATUnicodeString release = getCatiaRelease();
  int r = release.SearchSubString("R");
  if (r >= 0) release.Remove(r, 1);
  return release;
}

CATUnicodeString ENVManager::getCatiaLusModifiedFileOption() {
  // Upper case makes the comparison with the constants independent of the letter case: "parents"
  // gives PARENTS, while an unknown or missing text gives NONE.
  const CATUnicodeString option = upper(getEnvironmentValue(_ENVCteCATIA_LUS_MODIFIED_FILE_OPTION));
  if (option == _ENVCteCATIA_LUS_MODIFIED_FILE_OPTION_ALL ||
      option == _ENVCteCATIA_LUS_MODIFIED_FILE_OPTION_PARENTS)
    return option;
  return _ENVCteCATIA_LUS_MODIFIED_FILE_OPTION_NONE;
}

unsigned char ENVManager::isLusCommandWithSaveAllOption() {
  return PROCManager::getInstance()->isCommandBRR() &&
         getCatiaLusModifiedFileOption() == _ENVCteCATIA_LUS_MODIFIED_FILE_OPTION_ALL;
}

CATUnicodeString ENVManager::getCatiaManageDesigntablesAsLoadNoSave() {
  return _ENVCteCATIA_MANAGE_DESIGNTABLES_LOAD_NOSAVE;
}

CATUnicodeString ENVManager::getCatiaManageDesigntablesAsLoadSaveDisplay() {
  return _ENVCteCATIA_MANAGE_DESIGNTABLES_LOAD_SAVEDISPLAY;
}

CATUnicodeString ENVManager::catiaVectorialExtensions() { return "CGM,HPGL2,PostScript,PDF,Raster,SVG"; }
HRESULT ENVManager::catiaVectorialExtensions(CATUnicodeString& extensions) {
  extensions = catiaVectorialExtensions();
  return S_OK;
}

HRESULT ENVManager::getBinPath(CATUnicodeString& path) {
  const CATUnicodeString separator = UTILFile::getPathSeparator();
  // Reads the setting directly, because getKLIXV5Directory already ends with a separator and would
  // double it. The folder is not looked for on disk.
  path = getEnvironmentValue(_ENVCteKLIXV5_DIR) + separator + "bin" + separator;
  return S_OK;
}

CATUnicodeString ENVManager::getBackupStagingDirectory() {
  // Unlike getFilesDirectory this creates nothing and adds no separator at the end; a caller that
  // writes there must make the folder first.
  return getEnvironmentValue(_ENVCteKLIX_FILES_DIR) + UTILFile::getPathSeparator() + "backup";
}

int ENVManager::getSocketPort() {
  // An empty setting is separated from a number before the conversion, so that -1 stands for "not
  // configured".
  const CATUnicodeString port = getEnvironmentValue(_CteKLIX_SOCKET_PORT);
  return port.IsNull() ? -1 : UTILConversion::stringToInt(port);
}

// The manager keeps the ownership: the pointer is null while no client is held and must not be
// used after free_socket() or release().
SOCKManager* ENVManager::getSocket() { return _p_corvane; }

CATUnicodeString ENVManager::getKlixVersion() { return _VarKLIX_VERSION; }

// Tells only that the map exists. Any getter that reads a setting creates it, so true does not
// mean that load() has run.
unsigned char ENVManager::isEnvInitilized() { return _p_internal_map != nullptr; }

unsigned char ENVManager::isExecutedInBatchMode() {
  CATApplication* application = CATApplication::MainApplication();
  if (!application) return 0;
  // Looks through the arguments from index 0 for the exact text "-batch"; another letter case does
  // not count. Without a main application the answer is false.
  for (int i = 0; i < application->GetArgumentCount(); ++i)
    if (application->GetArgument(i) == "-batch") return 1;
  return 0;
}

unsigned char ENVManager::createPropsForMapping() {
  // This process needs the properties whatever the preference says, so the preference is not read
  // and cannot report error 6004 here.
  if (PROCManager::getInstance()->isLoadAsReferenceAssyConfigProcess()) return 1;
  return getBooleanValueFromPreference(_ENVCteCREATE_PROP_FOR_MAP);
}

unsigned char ENVManager::getImportSpreadsheetOption(int index) {
  CATUnicodeString value;
  // A failed reading counts as "option off" and is only journalled. Any value other than exactly
  // "1" is off as well.
  if (FAILED(RQ3CAAToolsSpreadsheet::getOptionValueFromImportSprdSht(index, value))) {
    JNLManager::getInstance()->writeMsg("Problem to get getOptionValueFromImportSprdSht");
    return 0;
  }
  return value == "1";
}

unsigned char ENVManager::computeGeometryOptionForImport() {
  // The mandatory-attribute preference decides where the option comes from: the import spreadsheet
  // when it is on, the option's own preference when it is off. isSaveHideShowManagedOnImport
  // follows the same rule.
  if (manageMandatoryAttributesOnImport())
    return getImportSpreadsheetOption(RQ3CAAToolsSpreadsheet::_CteMENU_GEO_COMPUTE_OPTION_INDEX);
  return getBooleanValueFromPreference(_ENVCteCATIA_COMPUTE_GEO_OPTION_FOR_IMPORT);
}

unsigned char ENVManager::isSaveHideShowManagedOnImport() {
  if (manageMandatoryAttributesOnImport())
    return getImportSpreadsheetOption(RQ3CAAToolsSpreadsheet::_CteMENU_MGTHIDESHOW_OPTION_INDEX);
  return getBooleanValueFromPreference(_ENVCteCATIA_SAVEMANAGER_HIDESHOW_OPTION_ON_IMPORT);
}

// Splits one setting into two flags, compute and result: NONE gives 0 and 0, ANALYSISCOMPUTE 1 and
// 0, ANALYSISRESULT 0 and 1. Any other text, an empty one included, leaves both on.
void ENVManager::setSaveAnalysisOption() {
  const CATUnicodeString option = getEnvironmentValue(_ENVCteCATIA_SAVE_ANALYSIS_OPTION);
  _save_analysis_compute = 1;
  _save_analysis_result = 1;
  if (equalsIgnoringCase(option, "NONE")) {
    _save_analysis_compute = 0;
    _save_analysis_result = 0;
  } else if (equalsIgnoringCase(option, "ANALYSISCOMPUTE")) {
    _save_analysis_result = 0;
  } else if (equalsIgnoringCase(option, "ANALYSISRESULT")) {
    _save_analysis_compute = 0;
  }
  // From here on the two flags are answered from memory. A new value stored under the key has no
  // effect until release() clears this mark.
  _save_analysis_option_set = 1;
}

unsigned char ENVManager::isSaveAnalysisCompute() {
  // Evaluated at the first request, not at start-up, so that preferences stored in the meantime
  // are taken into account. Either getter sets both flags.
  if (!_save_analysis_option_set) setSaveAnalysisOption();
  return _save_analysis_compute;
}

unsigned char ENVManager::isSaveAnalysisResult() {
  if (!_save_analysis_option_set) setSaveAnalysisOption();
  return _save_analysis_result;
}

// Settles once what happens to missing shapes. WARNING asks the user, unless the import is silent;
// NONE ignores them without asking. ERROR, any other text, and WARNING in a silent import all give
// 0.
void ENVManager::setIsIgnoreImportMissingShape() {
  const CATUnicodeString action = getEnvironmentValue(_ENVCteCATIA_IMPORT_MISSING_SHAPE_ACTION);
  if (equalsIgnoringCase(action, "WARNING") && !isSilentImport())
    _ignore_import_missing_shape = RQ3CAAIHMMessageDialog::showQuestion(0, 11545) == kDialogYes ? 1 : 0;
  else
    _ignore_import_missing_shape = equalsIgnoringCase(action, "NONE") ? 1 : 0;
}

unsigned char ENVManager::isIgnoreImportMissingShape() {
  // -1 means undecided. The answer is kept afterwards, so the user is asked at most once per
  // command, however many shapes are missing.
  if (_ignore_import_missing_shape == -1) setIsIgnoreImportMissingShape();
  return _ignore_import_missing_shape == 1;
}

// "PURGE_MSG" keeps the letter case it was given ("BOTH"), so "both" is
// compared ignoring case: an exact comparison would skip both confirmations.
unsigned char ENVManager::displayPurgeFirstMessageDialog() {
  // Only the purge command shows these dialogs. With the setting "1" the first is shown and the
  // second is not, with "2" the reverse, and with "both" each is shown.
  if (!PROCManager::getInstance()->isCommandPurge()) return 0;
  const CATUnicodeString value = getEnvironmentValue(_ENVCtePURGE_VAR_ENV_NAME);
  return value == _ENVCtePURGE_VAR_ENV_VALUE_FIRST || equalsIgnoringCase(value, "both");
}

unsigned char ENVManager::displayPurgeSecondMessageDialog() {
  if (!PROCManager::getInstance()->isCommandPurge()) return 0;
  const CATUnicodeString value = getEnvironmentValue(_ENVCtePURGE_VAR_ENV_NAME);
  return value == _ENVCtePURGE_VAR_ENV_VALUE_SECOND || equalsIgnoringCase(value, "both");
}

HRESULT ENVManager::getGhostLinksCheckOption() {
  // The marker can only switch the check off. Without it nothing is stored, and as a missing flag
  // reads as true, needToCheckGhostLinks then stays true unless a 0 was stored before.
  // getTempDirectory supplies the separator and may create the folder.
  if (UTILFile::existingFile(getTempDirectory() + _CteKLIX_SKIP_GHOST_LINKS_CHECK_XML))
    return setEnvironmentValue(_ENVCteKLIX_GHOST_LINKS_CHECK, static_cast<unsigned char>(0));
  return S_OK;
}

HRESULT ENVManager::printInternalMapValues(CATUnicodeString& text) {
  text += "<ENVManagerValues>\n";
  // Reads the pointer directly, so dumping the settings does not create a map: without one, the
  // text holds just the opening and the closing tag.
  if (_p_internal_map) {
    for (auto it = _p_internal_map->beginIterator(); !it.end(); it.next()) {
      const CATUnicodeString key = it.getKey();
      const CATUnicodeString className = it.getObjectClassName();
      // Each entry takes three lines, for example <CATIA_save_material>, TRUE and
      // </CATIA_save_material>. The keys serve as tag names.
      text += CATUnicodeString("<") + key + ">\n";
      if (className == kTextClass)
        text += *static_cast<CATUnicodeString*>(it.getObject());
      else if (className == kFlagClass)
        text += UTILConversion::booleanToString(*static_cast<unsigned char*>(it.getObject()) != 0);
      else
        text += "Not managed type value";
      text += CATUnicodeString("\n</") + key + ">\n";
    }
  }
  text += "</ENVManagerValues>";
  return S_OK;
}

int ENVManager::getVarEnvLoginWait() {
  char* value = nullptr;
  // Read from the environment at each call and not kept in the map, so it works before the
  // settings are loaded. This form of the call hands over an allocated buffer, which is freed
  // below once the number has been taken.
  if (CATGetEnvValue("KLIX_LOGIN_WAIT", &value) != CATLibSuccess || !value) return kLoginWaitDefault;
  // atoi gives 0 for a text that does not start with a number, so such a value means no waiting
  // time, not the default of 180.
  int seconds = atoi(value);
  free(value);
  return seconds;
}

// ---------------------------------------------------------------------------
// Setters
// ---------------------------------------------------------------------------

HRESULT ENVManager::setFilesDirectory(const CATUnicodeString& path) {
  // Stores the text only. The folder is created when getFilesDirectory is called next, and a
  // DirectoriesKept scope asks the disk again because the text is new.
  return setEnvironmentValue(_ENVCteKLIX_FILES_DIR, path);
}

HRESULT ENVManager::setIsLoadFromCatuii(const unsigned char& flag) {
  // Overwrites the stored byte in place, so a reference obtained earlier from isLoadFromCatuii
  // shows the new value.
  return setEnvironmentValue(_ENVCteIS_LOAD_FROM_CATUII, static_cast<unsigned char>(flag));
}
