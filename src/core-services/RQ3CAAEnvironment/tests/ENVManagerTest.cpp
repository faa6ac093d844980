/*
 * Checks what ENVManager answers for its defaults, for overriding preferences, for environment
 * variables and for directories, and how long an answer lasts. start() makes the manager for a
 * command and restart() makes a new one. ENVManagerTestPeer writes texts, flags and lists straight
 * into the manager's map, and the public getters are then asked for them. Errors are checked by
 * counting records in the system log or the XML journal, which grow during a test, so later checks
 * compare totals or differences. Values set in one manager are gone in the next, and many loops
 * rely on that for independent rows.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ENVTestWorld.h"
#include "RQ3CAADebugOptions.h"
#include "WinError.h"

namespace {

using Text = CATUnicodeString (ENVManager::*)();
using Bool = unsigned char (ENVManager::*)();

// Adds two helpers to the common test world: the exact record to count in the log for a bad
// boolean, and a copy of the host's text list as a standard vector that EXPECT_EQ can compare.
class ENVManagerTest : public ENVTestWorld {
 protected:
  // The error record of a preference that is not a boolean.
  static std::string notBoolean(const std::string& key) {
    // The key ends the record, so counting this text counts the reports for one preference and
    // leaves other preferences' reports out.
    return "ENVManager::getBooleanValueFromPreference: 6004 - Error : Preference is not a boolean : " + key;
  }
  static std::vector<std::string> vector(const TYPVectorCATUnicodeString& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.size(); ++i) out.push_back(list[i].CastToCharPtr());
    return out;
  }
};

// ---------------------------------------------------------------- life cycle

TEST_F(ENVManagerTest, OneManagerPerCommand) {
  ENVManager* manager = start();
  // While a manager exists, createInstance and getInstance both give that one; neither replaces it
  // or loses its values.
  EXPECT_EQ(ENVManager::createInstance(), manager);
  EXPECT_EQ(ENVManager::getInstance(), manager);
  EXPECT_TRUE(manager->isEnvInitilized());
  EXPECT_EQ(ENVManager::getKlixVersion(), "1.0.1");

  // A value set during a command is gone with its manager.
  ASSERT_EQ(manager->setFilesDirectory("C:\\elsewhere"), S_OK);
  ENVManager::destroyInstance();
  // Ending a manager is no error. Record 6003 comes only from getInstance having to make one,
  // which the next lines provoke.
  EXPECT_EQ(errorRecords(6003), 0);
  manager = ENVManager::getInstance();  // asked for while none exists: made, and reported
  EXPECT_EQ(count(systemLog(), "ENVManager::getInstance: 6003 - Error : Instance created : ENVManager"), 1);
  EXPECT_TRUE(manager->isEnvInitilized());
  // The peer gives an empty text for a key that has none, so this shows "C:\\elsewhere" did not
  // outlive its manager.
  EXPECT_EQ(ENVManagerTestPeer::get("Klix_files_dir"), "");
  EXPECT_EQ(manager->getReferenceNameSeparator(), "_") << "the defaults are back";
}

// ---------------------------------------------------------------- defaults

TEST_F(ENVManagerTest, TextDefaultsAndTheirOverrides) {
  ENVManager* m = start();
  struct Case {
    const char* getter;
    Text get;
    const char* key;
    const char* byDefault;
    const char* preference;
    const char* read;  // what the getter gives for the preference
  };
  // The last two columns differ where a getter changes the text: "yes" is read as "YES" and "stop"
  // as "STOP", but "error" stays as written. Directory rows gain a backslash, so "C:\\B28" is read
  // as "C:\\B28\\".
  const Case cases[] = {
      {"getReferenceNameSeparator", &ENVManager::getReferenceNameSeparator, "CATIA_partnumber_separator", "_",
       "-", "-"},
      {"exportDlNameRequired", &ENVManager::exportDlNameRequired, "CATIA_DLName_required_on_export", "NO",
       "yes", "YES"},
      {"checkCatalogStagingConflictOnSave", &ENVManager::checkCatalogStagingConflictOnSave,
       "CATIA_check_catalog_staging_conflict_on_save", "WARNING", "error", "error"},
      {"renameCatalogFilename", &ENVManager::renameCatalogFilename, "CATIA_rename_catalog_filename", "000",
       "110", "110"},
      {"renameCatalogCompFilename", &ENVManager::renameCatalogCompFilename,
       "CATIA_rename_catalog_comp_filename", "000", "011", "011"},
      {"getCATIASaveAllDrawingsInSession", &ENVManager::getCATIASaveAllDrawingsInSession,
       "CATIA_save_all_drawings_in_session", "NO", "YES", "YES"},
      {"badStatus", &ENVManager::badStatus, "CATIA_stop_import_if_bad_status", "", "stop", "STOP"},
      {"getCatiaJournalPref", &ENVManager::getCatiaJournalPref, "CATIA_journal_catia", "", "perf_csv",
       "PERF_CSV"},
      {"getOemPrefix", &ENVManager::getOemPrefix, "CATIA_oem_prefix", "", "OEM_", "OEM_"},
      {"getReferencePrefix", &ENVManager::getReferencePrefix, "CATIA_reference_prefix", "", "REF_", "REF_"},
      {"getSupplierPrefix", &ENVManager::getSupplierPrefix, "CATIA_supplier_prefix", "", "SUP_", "SUP_"},
      {"getReferenceProduct", &ENVManager::getReferenceProduct, "CATIA_reference_product_partnumber", "",
       "P1", "P1"},
      {"getSeedPartID", &ENVManager::getSeedPartID, "CATIA_seed_part_id", "", "S1", "S1"},
      {"getSeedProductID", &ENVManager::getSeedProductID, "CATIA_seed_product_id", "", "S2", "S2"},
      {"getSeedDrawingID", &ENVManager::getSeedDrawingID, "CATIA_seed_drawing_id", "", "S3", "S3"},
      {"getSeedProcessID", &ENVManager::getSeedProcessID, "CATIA_seed_process_id", "", "S4", "S4"},
      {"getSeedAnalysisID", &ENVManager::getSeedAnalysisID, "CATIA_seed_analysis_id", "", "S5", "S5"},
      {"getCatiaManageDesigntables", &ENVManager::getCatiaManageDesigntables, "CATIA_manage_designtables", "",
       "LOAD_NOSAVE", "LOAD_NOSAVE"},
      {"getSpreadSheetPath", &ENVManager::getSpreadSheetPath, "Klix_import_spreadsheet_path", "", "C:\\s.txt",
       "C:\\s.txt"},
      {"getDataPath", &ENVManager::getDataPath, "Klix_import_data_path", "", "C:\\d.txt", "C:\\d.txt"},
      {"getDocDir", &ENVManager::getDocDir, "Klix_doc_dir", "", "C:\\doc", "C:\\doc"},
      {"getLocalCacheDirectory", &ENVManager::getLocalCacheDirectory, "LocalCacheDirectoryPath", "",
       "C:\\cache", "C:\\cache"},
      {"getKLIXOperatingSystem", &ENVManager::getKLIXOperatingSystem, "KLIX_OS", "", "WIN32", "WIN32"},
      {"getCatiaOperatingSystem", &ENVManager::getCatiaOperatingSystem, "CATIA_OS", "", "win_b64", "win_b64"},
      {"getCatiaEnvironmentName", &ENVManager::getCatiaEnvironmentName, "CATIA_ENV_FILE", "", "CATIA.V5R28",
       "CATIA.V5R28"},
      {"getCatiaEnvironmentPath", &ENVManager::getCatiaEnvironmentPath, "CATIA_ENV_DIRECTORY", "", "C:\\env",
       "C:\\env"},
      // Followed by a backslash, also when empty.
      {"getCatiaDirectory", &ENVManager::getCatiaDirectory, "CATIA_DIRECTORY", "\\", "C:\\B28", "C:\\B28\\"},
      {"getConfigDir", &ENVManager::getConfigDir, "Klix_config_dir", "\\", "C:\\config", "C:\\config\\"},
      {"getExportSpreadSheetPath", &ENVManager::getExportSpreadSheetPath, "Klix_export_spreadsheet_path",
       "\\", "C:\\e.txt", "C:\\e.txt\\"},
  };
  // Three passes rather than one: all defaults are read before a preference is set, and all are
  // set before one is read. A getter using another row's key would then show the wrong text, such
  // as "S2" in place of "S1".
  for (const Case& c : cases) EXPECT_EQ((m->*c.get)(), c.byDefault) << c.getter;
  for (const Case& c : cases) ASSERT_EQ(ENVManagerTestPeer::text(c.key, c.preference), S_OK) << c.key;
  for (const Case& c : cases) EXPECT_EQ((m->*c.get)(), c.read) << c.getter;
}

TEST_F(ENVManagerTest, PreferenceBooleansDefaultsAndOverrides) {
  ENVManager* m = start();
  struct Case {
    const char* getter;
    Bool get;
    const char* key;
    int byDefault;  // -1: no default, read as false and reported
  };
  // Each row ties a getter to its key and its default. Only isManagePublicationsOnSave has -1:
  // nothing is stored for it, so even its first reading is reported.
  const Case cases[] = {
      {"boundingBowCalculation", &ENVManager::boundingBowCalculation, "CATIA_part_bounding_box_calculation_2",
       0},
      {"checkForUpdatePart", &ENVManager::checkForUpdatePart, "CATIA_check_for_update_part", 1},
      {"computeGeometryForMainBodyForImport", &ENVManager::computeGeometryForMainBodyForImport,
       "CATIA_compute_geometry_for_main_body_for_import", 0},
      {"computeGeometryOption", &ENVManager::computeGeometryOption, "CATIA_computeGeometry_option", 0},
      {"createCatiaInstancePropertiesForOccmapp", &ENVManager::createCatiaInstancePropertiesForOccmapp,
       "CATIA_create_catia_instance_properties_for_occmapp", 0},
      {"displayWarningMessage", &ENVManager::displayWarningMessage, "CATIA_display_warning_messages", 1},
      {"isCacheManagedOnSave", &ENVManager::isCacheManagedOnSave, "CATIA_cache_managed_on_save", 1},
      {"isCatiaEraseReadOnlyProperties", &ENVManager::isCatiaEraseReadOnlyProperties,
       "CATIA_erase_readonly_oem_properties", 0},
      {"isCompositeManaged", &ENVManager::isCompositeManaged, "CATIA_manage_composite", 0},
      {"isImmManaged", &ENVManager::isImmManaged, "CATIA_IMM_managed", 0},
      {"isInstDescManagedForIgnoreNode", &ENVManager::isInstDescManagedForIgnoreNode,
       "CATIA_ignorenode_instance_description", 1},
      {"isLoadWithProdOpenedInCatia", &ENVManager::isLoadWithProdOpenedInCatia,
       "CATIA_load_with_prod_opened_in_catia", 0},
      {"isManageCatiaStatusInCatiaTree", &ENVManager::isManageCatiaStatusInCatiaTree,
       "CATIA_manage_status_in_catia_tree", 1},
      {"isManageCatiaStatusOnRoot", &ENVManager::isManageCatiaStatusOnRoot, "CATIA_manage_status_on_root", 1},
      {"isManageParamsOnNonModifiedItems", &ENVManager::isManageParamsOnNonModifiedItems,
       "CATIA_manage_param_map_on_non_modified_items", 0},
      {"isManagePublicationsOnSave", &ENVManager::isManagePublicationsOnSave,
       "CATIA_manage_publications_on_save", -1},
      {"isRefreshCatalogCompInBrowser", &ENVManager::isRefreshCatalogCompInBrowser,
       "CATIA_refresh_catalog_comp_in_browser", 1},
      {"isSaveScenesManagedOnSave", &ENVManager::isSaveScenesManagedOnSave, "CATIA_manage_scenes_on_save", 0},
      {"isSearchMMLAssyLinksOnSave", &ENVManager::isSearchMMLAssyLinksOnSave,
       "CATIA_search_mmlassy_links_on_save", 1},
      {"isSilentImport", &ENVManager::isSilentImport, "CATIA_silenced_import", 1},
      {"isUpdateDrawingInLUS", &ENVManager::isUpdateDrawingInLUS, "CATIA_LoadUpdateSave_DrawingUpdate", 0},
      {"manageForeignFilesOnSave", &ENVManager::manageForeignFilesOnSave, "CATIA_manage_foreignfiles_on_save",
       0},
      {"manageMandatoryAttributesOnImport", &ENVManager::manageMandatoryAttributesOnImport,
       "CATIA_manage_mandatory_attrs_on_import", 0},
      {"readPublicationTimeStamp", &ENVManager::readPublicationTimeStamp, "CATIA_read_publication_timestamps",
       0},
      {"saveDetailSheet", &ENVManager::saveDetailSheet, "CATIA_dwg_save_aux_for_details_sheets", 1},
      {"saveMassProperties", &ENVManager::saveMassProperties, "CATIA_save_mass_properties", 1},
      {"saveMaterials", &ENVManager::saveMaterials, "CATIA_save_material", 1},
      {"searchFlatteningLinksOnSave", &ENVManager::searchFlatteningLinksOnSave,
       "CATIA_search_flattening_links_on_save", 0},
      {"searchRefRefLinks", &ENVManager::searchRefRefLinks, "CATIA_search_external_ref_links_on_save", 1},
      {"switchInVisuMode", &ENVManager::switchInVisuMode, "CATIA_switch_in_visu_mode", 1},
      {"updateDrawing", &ENVManager::updateDrawing, "CATIA_update_drawing_before_saving", 1},
      {"updatePropertiesOnLoad", &ENVManager::updatePropertiesOnLoad, "CATIA_update_properties_on_load", 1},
      {"updateStructureOnLoad", &ENVManager::updateStructureOnLoad, "CATIA_update_structure_on_load", 1},
  };
  // Comparing with 1 makes both 0 and -1 expect false; the log check below is what tells a stored
  // FALSE from a missing value.
  for (const Case& c : cases) EXPECT_EQ((m->*c.get)(), c.byDefault == 1) << c.getter;
  std::string log = systemLog();
  for (const Case& c : cases) EXPECT_EQ(count(log, notBoolean(c.key)), c.byDefault == -1 ? 1 : 0) << c.key;

  // The preference file's texts: case ignored, a trailing backslash allowed.
  struct Value {
    const char* text;
    bool read;
    bool reported;
  };
  // "yes" and "1" are not accepted as true: they read as false and leave a record. The four
  // spellings of true and false leave none.
  const Value values[] = {{"true", true, false},     {"TRUE\\", true, false}, {"False", false, false},
                          {"FALSE\\", false, false}, {"yes", false, true},    {"1", false, true}};
  for (const Value& v : values) {
    for (const Case& c : cases) {
      ASSERT_EQ(ENVManagerTestPeer::text(c.key, v.text), S_OK);
      EXPECT_EQ((m->*c.get)(), v.read) << c.getter << " on " << v.text;
    }
    // The log is never emptied, so each value is judged by the difference from the previous
    // snapshot. For isManagePublicationsOnSave the total is 1 after the default, still 1 after the
    // four booleans, 2 after "yes" and 3 after "1".
    std::string now = systemLog();
    for (const Case& c : cases)
      EXPECT_EQ(count(now, notBoolean(c.key)) - count(log, notBoolean(c.key)), v.reported ? 1 : 0)
          << c.key << " on " << v.text;
    // This snapshot becomes the base for the next value; without it, the report for "yes" would be
    // counted again under "1".
    log = now;
  }
}

TEST_F(ENVManagerTest, FlagsDefaultsAndReferences) {
  ENVManager* m = start();
  struct Case {
    const char* getter;
    Bool get;
    const char* key;
    bool byDefault;  // a missing flag reads as true
  };
  // The first three flags read as true on a fresh manager and the last three as false. A getter
  // cannot tell a missing flag from one stored as true; hasFlag of the peer can.
  const Case cases[] = {
      {"getCATIAIsUsingDLName", &ENVManager::getCATIAIsUsingDLName, "CATIA_IS_USING_DLNAME", true},
      {"getCATIAIsDLNameCurrentDocEnv", &ENVManager::getCATIAIsDLNameCurrentDocEnv,
       "CATIA_IS_DLNAME_CURRENT_DOC_ENV", true},
      {"needToCheckGhostLinks", &ENVManager::needToCheckGhostLinks, "KLIX_GHOST_LINKS_CHECK", true},
      {"needToOpenQVWindow", &ENVManager::needToOpenQVWindow, "is_quill_view", false},
      {"isRunFromCor", &ENVManager::isRunFromCor, "IS_RUN_FROM_COR", false},
      {"isRunFromCatia", &ENVManager::isRunFromCatia, "IS_RUN_FROM_CATIA", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((m->*c.get)(), c.byDefault) << c.getter;
    // Each flag is set to the opposite of its default, so a getter that ignored the stored flag
    // would fail in every row.
    ASSERT_EQ(ENVManagerTestPeer::flag(c.key, !c.byDefault), S_OK);
    EXPECT_EQ((m->*c.get)(), !c.byDefault) << c.getter;
  }

  EXPECT_EQ(m->isDebugModeEnable(), RQ3CAADebugOptions::getDebugModeValue());
  EXPECT_FALSE(m->isLoadFromCatuii());
  // isPX1Available returns a reference, so the caller can assign through it and the next call sees
  // the change.
  EXPECT_FALSE(m->isPX1Available());
  // The reference is the stored byte itself.
  m->isPX1Available() = 1;
  EXPECT_TRUE(m->isPX1Available());
  EXPECT_EQ(m->setIsLoadFromCatuii(1), S_OK);
  EXPECT_TRUE(m->isLoadFromCatuii());

  // A text under a flag's key is no flag: true, and setting a flag replaces the text.
  ASSERT_EQ(ENVManagerTestPeer::text("is_quill_view", "FALSE"), S_OK);
  // The text says "FALSE" and the answer is still true: flag getters do not parse texts as the
  // preference getters do.
  EXPECT_TRUE(m->needToOpenQVWindow());
  ASSERT_EQ(ENVManagerTestPeer::flag("is_quill_view", false), S_OK);
  EXPECT_FALSE(m->needToOpenQVWindow());
  // A key holds one kind of value at a time, so once the flag is stored the peer finds no text
  // there.
  EXPECT_EQ(ENVManagerTestPeer::get("is_quill_view"), "");
}

// The getters a build asks at every instance give the value of the moment:
// after any change of the map, and after the manager was made again.
TEST_F(ENVManagerTest, GettersAskedOftenFollowEveryChange) {
  ENVManager* m = start();
  struct Case {
    const char* key;
    const char* first;
    const char* second;
    // Each read turns its answer into a std::string so that texts and booleans share one table.
    // std::to_string gives "0" or "1" for the unsigned char. The lambdas capture nothing and so
    // convert to this plain function pointer.
    std::string (*read)(ENVManager*);
    const char* readFirst;
    const char* readSecond;
  };
  const Case cases[] = {
      {"Klix_tmp_dir", "C:\\one", "C:\\two",
       [](ENVManager* e) { return std::string(e->getTempDirectorySetting().CastToCharPtr()); }, "C:\\one",
       "C:\\two"},
      {"CATIA_reference_product_partnumber", "REF-1", "REF-2",
       [](ENVManager* e) { return std::string(e->getReferenceProduct().CastToCharPtr()); }, "REF-1", "REF-2"},
      {"CATIA_manage_bom_order", "FALSE", "TRUE",
       [](ENVManager* e) { return std::to_string(e->isManageBomOrder()); }, "0", "1"},
      {"CATIA_manage_status_in_catia_tree", "TRUE", "false",
       [](ENVManager* e) { return std::to_string(e->isManageCatiaStatusInCatiaTree()); }, "1", "0"},
  };
  // The order exercises any remembered answer: read twice, change the key, read again, then change
  // an unrelated key. An answer kept too long fails at the second value, and one mixed up with
  // another key fails at the last check.
  for (const Case& c : cases) {
    ASSERT_EQ(ENVManagerTestPeer::text(c.key, c.first), S_OK);
    EXPECT_EQ(c.read(m), c.readFirst) << c.key;
    EXPECT_EQ(c.read(m), c.readFirst) << c.key << " asked again";
    ASSERT_EQ(ENVManagerTestPeer::text(c.key, c.second), S_OK);
    EXPECT_EQ(c.read(m), c.readSecond) << c.key << " changed";
    // Another key's change leaves it as it is.
    ASSERT_EQ(ENVManagerTestPeer::text("some_other_key", c.first), S_OK);
    EXPECT_EQ(c.read(m), c.readSecond) << c.key << " after another key changed";
  }
  // A value that is no boolean is reported at every read.
  ASSERT_EQ(ENVManagerTestPeer::text("CATIA_manage_status_in_catia_tree", "yes"), S_OK);
  // The count is taken before the two readings, so the expected 2 is theirs alone, whatever was
  // logged earlier.
  const int before = count(systemLog(), notBoolean("CATIA_manage_status_in_catia_tree"));
  EXPECT_FALSE(m->isManageCatiaStatusInCatiaTree());
  EXPECT_FALSE(m->isManageCatiaStatusInCatiaTree());
  EXPECT_EQ(count(systemLog(), notBoolean("CATIA_manage_status_in_catia_tree")) - before, 2);

  // A new manager starts from the defaults, not from what the last one read.
  ASSERT_EQ(ENVManagerTestPeer::text("CATIA_reference_product_partnumber", "REF-3"), S_OK);
  // This reading comes before the manager is destroyed on purpose: a "REF-3" remembered outside
  // the manager would come back in the new one.
  EXPECT_EQ(m->getReferenceProduct(), "REF-3");
  ENVManager::destroyInstance();
  m = ENVManager::getInstance();
  EXPECT_EQ(m->getReferenceProduct(), "");
}

TEST_F(ENVManagerTest, TheDumpOfAFreshManagerListsTheDefaults) {
  ENVManager* m = start();
  // A list is stored to show how the dump treats a value that is neither text nor flag: the key is
  // printed with "Not managed type value" in place of the contents.
  ASSERT_EQ(ENVManagerTestPeer::list("CATIA_occmapp_corproperties", {"a", "b"}), S_OK);
  // The dump is added to the caller's text and does not replace it, so "before" must still stand
  // in front.
  CATUnicodeString dump = "before\n";
  ASSERT_EQ(m->printInternalMapValues(dump), S_OK);
  const std::string text = dump.CastToCharPtr();
  EXPECT_EQ(text.rfind("before\n<ENVManagerValues>\n", 0), 0u);
  // 19 is the length of the closing tag, so the dump ends right there, without a line break after
  // it.
  EXPECT_EQ(text.substr(text.size() - 19), "</ENVManagerValues>");
  // Each entry is an opening tag, the value and a closing tag on lines of their own. Flags are
  // written as TRUE or FALSE.
  for (const char* entry :
       {"<CATIA_partnumber_separator>\n_\n</CATIA_partnumber_separator>\n",
        "<is_PX1_available>\nFALSE\n</is_PX1_available>\n",
        "<CATIA_update_import_spreadsheet>\nTRUE\n</CATIA_update_import_spreadsheet>\n",
        "<CATIA_import_missing_shape_action>\nERROR\n</CATIA_import_missing_shape_action>\n",
        "<PURGE_MSG>\nboth\n</PURGE_MSG>\n",
        "<CATIA_occmapp_corproperties>\nNot managed type value\n</CATIA_occmapp_corproperties>\n"})
    EXPECT_NE(text.find(entry), std::string::npos) << entry;
  // 6 flags and 46 texts of the defaults, the two run-from flags, KLIXV5_DIR, PURGE_MSG, the list
  // and the closing tag.
  EXPECT_EQ(count(text, "</"), 58);
}

// ---------------------------------------------------------------- the environment

TEST_F(ENVManagerTest, InstallationAndWorkingDirectoriesComeFromTheEnvironment) {
  env().set("RQ3_WORK", dir() + "/work");
  // The variable's text holds two backslashes before "session"; the value stored in the map has
  // one, and %RQ3_WORK% is already replaced there.
  env().set("WORK_DIR", "%RQ3_WORK%\\\\session");
  ENVManager* m = start();
  // The getter adds the final backslash, and getBinPath builds on that form. A caller appends a
  // file name directly, without a separator.
  EXPECT_EQ(m->getKLIXV5Directory(), (install().dir() + "\\").c_str());
  CATUnicodeString bin;
  EXPECT_EQ(m->getBinPath(bin), S_OK);
  EXPECT_EQ(bin, (install().dir() + "\\bin\\").c_str());
  // The map keeps the path without a final backslash; only getWorkingDirectory below adds it.
  EXPECT_EQ(ENVManagerTestPeer::get("WORK_DIR"), dir() + "/work\\session");
  // A directory getter creates the folder.
  EXPECT_FALSE(rq3test::fileExists(dir() + "/work/session"));
  EXPECT_EQ(m->getWorkingDirectory(), (dir() + "/work\\session\\").c_str());
  EXPECT_TRUE(rq3test::fileExists(dir() + "/work/session"));
  // Nothing was shown to the user, so both variables were expanded without complaint.
  EXPECT_TRUE(shown().empty());
}

TEST_F(ENVManagerTest, AnEnvironmentValueThatCannotBeExpandedIsReportedAndKeptAsFarAsItWent) {
  // A first manager is made with a good environment. The bad values are set afterwards and met by
  // restart(), so the messages below come from that one start.
  start();
  rq3test::ScopedEnv bad("KLIXV5_DIR", "C:\\Klix*");
  bad.unset("RQ3_UNDEFINED");
  bad.set("RQ3_WORK", dir() + "/work");
  // Three parts show where the expansion stops: %RQ3_WORK% is replaced, %RQ3_UNDEFINED% stays as
  // text, and "session" after it is kept.
  bad.set("WORK_DIR", "%RQ3_WORK%\\%RQ3_UNDEFINED%\\session");
  restart();
  // One message per bad variable, with KLIXV5_DIR before WORK_DIR. The comparison also fails on a
  // different order or a repeated message.
  EXPECT_EQ(shown(), (std::vector<std::string>{"Value of KLIXV5_DIR holds a forbidden character",
                                               "Variable RQ3_UNDEFINED is not defined"}));
  // A forbidden character empties the value; an undefined variable stops the
  // expansion where it stands, and the rest is kept as text.
  EXPECT_TRUE(ENVManagerTestPeer::hasKey("KLIXV5_DIR"));
  // An empty answer alone would also fit a missing key; the hasKey check above shows that the key
  // was stored with an empty text.
  EXPECT_EQ(ENVManagerTestPeer::get("KLIXV5_DIR"), "");
  EXPECT_EQ(ENVManagerTestPeer::get("WORK_DIR"), dir() + "/work\\%RQ3_UNDEFINED%\\session");
}

TEST_F(ENVManagerTest, PurgeConfirmationsFollowPurgeMsg) {
  struct Case {
    const char* value;  // nullptr: not set
    const char* stored;
    bool first;
    bool second;
  };
  // "1" asks for the first dialog only, "2" for the second only. "BOTH" is stored as written yet
  // works like "both", while an unknown value or none is stored as "both".
  const Case cases[] = {
      {"1", "1", true, false},       {"2", "2", false, true},   {"both", "both", true, true},
      {"BOTH", "BOTH", true, true},  {"3", "both", true, true}, {"none", "both", true, true},
      {nullptr, "both", true, true},
  };
  // 56 is the command for which the dialogs are asked; the same settings under command 5 give
  // false for both.
  start(56);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    if (c.value)
      env().set("PURGE_MSG", c.value);
    else
      env().unset("PURGE_MSG");
    // The text of the variable is taken into the map when a manager is made, so each row needs a
    // new one.
    ENVManager* m = restart(56);
    EXPECT_EQ(ENVManagerTestPeer::get("PURGE_MSG"), c.stored);
    EXPECT_EQ(m->displayPurgeFirstMessageDialog(), c.first);
    EXPECT_EQ(m->displayPurgeSecondMessageDialog(), c.second);
    // Only the purge command asks.
    m = restart(5);
    EXPECT_FALSE(m->displayPurgeFirstMessageDialog());
    EXPECT_FALSE(m->displayPurgeSecondMessageDialog());
  }
}

TEST_F(ENVManagerTest, LoginWaitComesFromKlixLoginWait) {
  ENVManager* m = start();
  env().unset("KLIX_LOGIN_WAIT");
  // No restart stands between the changes: the variable is read at each call. Unset gives 180.
  EXPECT_EQ(m->getVarEnvLoginWait(), 180);
  env().set("KLIX_LOGIN_WAIT", "5");
  EXPECT_EQ(m->getVarEnvLoginWait(), 5);
  env().set("KLIX_LOGIN_WAIT", "soon");
  // A text that is no number gives 0 and not the 180 of an unset variable.
  EXPECT_EQ(m->getVarEnvLoginWait(), 0);
}

TEST_F(ENVManagerTest, BatchModeIsTheHostsDashBatchArgument) {
  hostArguments({"-env", "CATIA.V5R28", "-batch"});
  ENVManager* m = start();
  EXPECT_TRUE(m->isExecutedInBatchMode());
  // The arguments change under a living manager and the answer follows, so it is not remembered
  // from the start.
  cathost::setArguments({"-env", "CATIA.V5R28"});
  EXPECT_FALSE(m->isExecutedInBatchMode());
}

// ---------------------------------------------------------------- directories

TEST_F(ENVManagerTest, DirectoryGettersCreateTheirFolders) {
  // The folder must be absent at the beginning, or its creation by the getter could not be seen.
  install().noFolder("Klix_files_dir");
  ENVManager* m = start();
  const std::string files = install().varValue("Klix_files_dir");
  ASSERT_EQ(ENVManagerTestPeer::text("Klix_tmp_dir", install().tempDir()), S_OK);
  ASSERT_EQ(ENVManagerTestPeer::text("Klix_files_dir", files), S_OK);
  EXPECT_EQ(m->getTempDirectory(), (install().tempDir() + "\\").c_str());
  // Storing the path does not create the folder, and neither does asking for the temporary
  // directory; getFilesDirectory on the next line does.
  EXPECT_FALSE(rq3test::fileExists(files));
  EXPECT_EQ(m->getFilesDirectory(), (files + "\\").c_str());
  EXPECT_TRUE(rq3test::fileExists(files));
  // The backup directory comes without a final backslash, unlike the directories above, so a
  // caller has to add a separator itself.
  EXPECT_EQ(m->getBackupStagingDirectory(), (files + "\\backup").c_str());
  // An empty path stays empty and gets no backslash, unlike getConfigDir, which gives a lone
  // backslash when nothing is set.
  EXPECT_EQ(m->getImportPath(), "") << "not configured";

  // A file in the way: the path all the same, and a record.
  rq3test::writeFile(dir() + "/blocked", "a file");
  ASSERT_EQ(ENVManagerTestPeer::text("Klix_export_dir", dir() + "/blocked\\export"), S_OK);
  EXPECT_EQ(m->getExportPath(), (dir() + "/blocked\\export\\").c_str());
  // The getter gives the path whether or not the folder could be made, so this record is the only
  // sign of the failure.
  EXPECT_EQ(count(systemLog(),
                  "RQ3CAAEnvironment::getDirectory: 6005 - Error : Directory cannot be created : " + dir() +
                      "/blocked\\export"),
            1);

  // The staging directory of the background load-update-save command is its own.
  ASSERT_EQ(ENVManagerTestPeer::text("KLIX_STAGING_LUS_DIR", dir() + "/lus"), S_OK);
  // Under another command the new key has no effect and the staging directory is still the files
  // directory. Only command 13 switches to "/lus", without a restart.
  EXPECT_EQ(m->getStagingDirectory(), (files + "\\").c_str());
  PROCManager::getInstance()->setCommand(13);
  EXPECT_EQ(m->getStagingDirectory(), (dir() + "/lus\\").c_str());
}

TEST_F(ENVManagerTest, WhileDirectoriesAreKeptAFolderFoundOrMadeIsNotAskedAgain) {
  ENVManager* m = start();
  const std::string files = dir() + "/kept-files";
  const std::string blocked = dir() + "/kept-blocked\\files";
  // A plain file takes the place of the parent folder, so "kept-blocked\\files" cannot be created
  // however often it is tried.
  rq3test::writeFile(dir() + "/kept-blocked", "a file");
  ASSERT_EQ(ENVManagerTestPeer::text("Klix_files_dir", files), S_OK);
  ASSERT_EQ(ENVManagerTestPeer::text("Klix_export_dir", blocked), S_OK);
  const std::string record =
      "RQ3CAAEnvironment::getDirectory: 6005 - Error : Directory cannot be created : " + blocked;
  {
    // The behaviour lasts as long as such an object lives. Code that holds one must not remove a
    // folder it still needs, because the getter will not make it again.
    const ENVManager::DirectoriesKept outer;
    EXPECT_EQ(m->getFilesDirectory(), (files + "\\").c_str());
    ASSERT_TRUE(rq3test::fileExists(files)) << "made at the first call";
    // The folder is removed without the manager's knowledge. Whether it comes back tells if the
    // getter looked at the disk again.
    rmdir(files.c_str());
    {
      // Scopes may be nested. The end of the inner one must not end the outer one, which the two
      // lines after this block check.
      const ENVManager::DirectoriesKept inner;
      EXPECT_EQ(m->getFilesDirectory(), (files + "\\").c_str());
    }
    EXPECT_EQ(m->getFilesDirectory(), (files + "\\").c_str());
    EXPECT_FALSE(rq3test::fileExists(files)) << "not asked again while kept";
    // A folder that cannot be made is no answer to keep: each call reports it.
    EXPECT_EQ(m->getExportPath(), (blocked + "\\").c_str());
    EXPECT_EQ(m->getExportPath(), (blocked + "\\").c_str());
    // Two calls, two records: a failure is not remembered, so a folder that becomes possible later
    // can still be made within the scope.
    EXPECT_EQ(count(systemLog(), record), 2);
    // Another value is another folder.
    ASSERT_EQ(ENVManagerTestPeer::text("Klix_files_dir", files + "-other"), S_OK);
    // What is kept belongs to the path and not to the getter: a changed text leads to a new folder
    // even inside the scope.
    EXPECT_EQ(m->getFilesDirectory(), (files + "-other\\").c_str());
    EXPECT_TRUE(rq3test::fileExists(files + "-other"));
    ASSERT_EQ(ENVManagerTestPeer::text("Klix_files_dir", files), S_OK);
  }
  // The text is the first path again and the folder is still missing, so it can only exist
  // afterwards if this call made it.
  EXPECT_EQ(m->getFilesDirectory(), (files + "\\").c_str());
  EXPECT_TRUE(rq3test::fileExists(files)) << "asked again, and made, once no scope lives";
}

// A save reads its preferences per link and per work space: while kept, a
// key without value is reported once, a text set meanwhile is read anew, and
// once no scope lives every reading reports again.
TEST_F(ENVManagerTest, WhilePreferencesAreKeptAnUnreadableOneIsReportedOnce) {
  ENVManager* m = start();
  const char* const key = "CATIA_manage_publications_on_save";  // no default
  // Counts all records for the key since the test began, so the expected numbers below are running
  // totals: 1, 2, 4.
  const auto reported = [&] { return count(systemLog(), notBoolean(key)); };
  {
    const ENVManager::PreferencesKept outer;
    // Three readings here, one under the inner scope and one after it make five, and together they
    // leave a single record.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(m->isManagePublicationsOnSave());
    {
      const ENVManager::PreferencesKept inner;
      EXPECT_FALSE(m->isManagePublicationsOnSave());
    }
    EXPECT_FALSE(m->isManagePublicationsOnSave());
    EXPECT_EQ(reported(), 1);
    // A new text ends what was kept for the key, so "true" is seen at once although the scope
    // still lives.
    ASSERT_EQ(ENVManagerTestPeer::text(key, "true"), S_OK);
    EXPECT_TRUE(m->isManagePublicationsOnSave());
    ASSERT_EQ(ENVManagerTestPeer::text(key, "yes"), S_OK);
    EXPECT_FALSE(m->isManagePublicationsOnSave());
    EXPECT_FALSE(m->isManagePublicationsOnSave());
    // Setting "yes" is a new unreadable value: its first reading adds the second record, and the
    // repeated one adds none.
    EXPECT_EQ(reported(), 2);
  }
  EXPECT_FALSE(m->isManagePublicationsOnSave());
  EXPECT_FALSE(m->isManagePublicationsOnSave());
  // Outside the scope the two readings add one record each: 2 + 2 = 4.
  EXPECT_EQ(reported(), 4);
}

// ---------------------------------------------------------------- getters with their own rule

TEST_F(ENVManagerTest, TextRulesOfTheirOwn) {
  ENVManager* m = start();
  struct Case {
    const char* getter;
    Bool get;
    const char* key;
    const char* value;
    bool read;
  };
  // The rules differ by getter. Bom order and white vectors are true unless the text is "false" in
  // some case, so even an empty text gives true. Pointed publications need "true" exactly and
  // refuse the trailing backslash that ordinary booleans allow. Load improvement is true for "2"
  // and false for "0" and "on".
  const Case cases[] = {
      {"isManageBomOrder", &ENVManager::isManageBomOrder, "CATIA_manage_bom_order", "false", false},
      {"isManageBomOrder", &ENVManager::isManageBomOrder, "CATIA_manage_bom_order", "anything", true},
      {"printWhiteVectorsInBlack", &ENVManager::printWhiteVectorsInBlack,
       "CATIA_dwg_print_white_vectors_in_black", "False", false},
      {"printWhiteVectorsInBlack", &ENVManager::printWhiteVectorsInBlack,
       "CATIA_dwg_print_white_vectors_in_black", "", true},
      {"saveOnlyPointedPublications", &ENVManager::saveOnlyPointedPublications,
       "CATIA_save_only_pointed_publications", "true", true},
      {"saveOnlyPointedPublications", &ENVManager::saveOnlyPointedPublications,
       "CATIA_save_only_pointed_publications", "TRUE\\", false},
      {"loadImprovement", &ENVManager::loadImprovement, "CATIA_load_improvement", "2", true},
      {"loadImprovement", &ENVManager::loadImprovement, "CATIA_load_improvement", "0", false},
      {"loadImprovement", &ENVManager::loadImprovement, "CATIA_load_improvement", "on", false},
  };
  // The defaults first: bom order "FALSE", white vectors "TRUE", pointed publications "FALSE", no load
  // improvement.
  EXPECT_FALSE(m->isManageBomOrder());
  EXPECT_TRUE(m->printWhiteVectorsInBlack());
  EXPECT_FALSE(m->saveOnlyPointedPublications());
  EXPECT_FALSE(m->loadImprovement());
  for (const Case& c : cases) {
    ASSERT_EQ(ENVManagerTestPeer::text(c.key, c.value), S_OK);
    EXPECT_EQ((m->*c.get)(), c.read) << c.getter << " on '" << c.value << "'";
  }

  struct Option {
    const char* value;
    const char* read;
  };
  EXPECT_EQ(m->getCatiaLusModifiedFileOption(), "NONE");
  // Known options are given in upper case, so callers compare with one spelling; an unknown one
  // such as "some" falls back to "NONE".
  for (const Option& o : {Option{"parents", "PARENTS"}, Option{"All", "ALL"}, Option{"some", "NONE"}}) {
    ASSERT_EQ(ENVManagerTestPeer::text("CATIA_LoadUpdateSave_modified_file_option", o.value), S_OK);
    EXPECT_EQ(m->getCatiaLusModifiedFileOption(), o.read) << o.value;
  }
  ASSERT_EQ(ENVManagerTestPeer::text("CATIA_LoadUpdateSave_modified_file_option", "all"), S_OK);
  // The option already reads as "ALL" here, so the command number alone holds the answer back; 13
  // releases it.
  EXPECT_FALSE(m->isLusCommandWithSaveAllOption()) << "only the load-update-save command";
  PROCManager::getInstance()->setCommand(13);
  EXPECT_TRUE(m->isLusCommandWithSaveAllOption());

  // -1 means that no port is configured.
  EXPECT_EQ(m->getSocketPort(), -1);
  ASSERT_EQ(ENVManagerTestPeer::text("Klix_socket_port", "5123"), S_OK);
  EXPECT_EQ(m->getSocketPort(), 5123);
  // Having a port number does not make a socket: getSocket still gives null, so a caller must
  // check it.
  EXPECT_EQ(m->getSocket(), nullptr);

  ASSERT_EQ(ENVManagerTestPeer::text("CATIA_VERSION", "V5"), S_OK);
  ASSERT_EQ(ENVManagerTestPeer::text("CATIA_RELEASE", "R28"), S_OK);
  ASSERT_EQ(ENVManagerTestPeer::text("CATIA_SERVICE_PACK", "SP2"), S_OK);
  // The full version joins the three texts without separators, while the release number drops the
  // leading letter: "R28" gives "28".
  EXPECT_EQ(m->getCatiaFullVersion(), "V5R28SP2");
  EXPECT_EQ(m->getCatiaReleaseNumber(), "28");
  EXPECT_EQ(m->catiaVectorialExtensions(), "CGM,HPGL2,PostScript,PDF,Raster,SVG");
  // The out-parameter forms say the same.
  CATUnicodeString out("stale");
  EXPECT_EQ(m->catiaVectorialExtensions(out), S_OK);
  // The old content "stale" is gone: these forms replace the caller's text, unlike
  // printInternalMapValues, which adds to it.
  EXPECT_EQ(out, "CGM,HPGL2,PostScript,PDF,Raster,SVG");
  ASSERT_EQ(ENVManagerTestPeer::text("CATIA_oem_prefix", "OEM_"), S_OK);
  EXPECT_EQ(m->getOemPrefix(out), S_OK);
  EXPECT_EQ(out, "OEM_");
  EXPECT_EQ(m->getCatiaManageDesigntablesAsLoadNoSave(), "LOAD_NOSAVE");
  EXPECT_EQ(m->getCatiaManageDesigntablesAsLoadSaveDisplay(), "LOAD_SAVEDISPLAY");
}

TEST_F(ENVManagerTest, TextListsFromThePreferenceFile) {
  ENVManager* m = start();
  TYPVectorCATUnicodeString list;
  // An old entry in the list shows that the getter empties it first, even when the preference has
  // no value.
  list.push_back("stale");
  EXPECT_EQ(m->getOccmappCorproperties(list), S_OK);
  EXPECT_TRUE(vector(list).empty());
  EXPECT_FALSE(m->manageOccmappCorproperties());
  // The structure of catalog components is updated unless the deactivation list names it; without
  // a list nothing is deactivated.
  EXPECT_TRUE(m->updateCatalogCompStructure());

  ASSERT_EQ(ENVManagerTestPeer::list("CATIA_occmapp_corproperties", {"Owner", "Project"}), S_OK);
  ASSERT_EQ(ENVManagerTestPeer::text("CATIA_set_readonly_properties_on_create", "Nomenclature"), S_OK);
  // "catalog_comp" stands second and in lower case, so the entry is found anywhere in the list and
  // not just at its front.
  ASSERT_EQ(ENVManagerTestPeer::list("CATIA_deactivate_update_structure", {"PART", "catalog_comp"}), S_OK);
  ASSERT_EQ(ENVManagerTestPeer::list("ReleaseCacheDirectoriesPath", {}), S_OK);
  EXPECT_EQ(m->getOccmappCorproperties(list), S_OK);
  EXPECT_EQ(vector(list), (std::vector<std::string>{"Owner", "Project"}));
  EXPECT_TRUE(m->manageOccmappCorproperties());
  EXPECT_EQ(m->getReadOnlyPropertiesOnCreate(list), S_OK);
  EXPECT_EQ(vector(list), std::vector<std::string>{"Nomenclature"}) << "a text is a list of one";
  EXPECT_EQ(m->getDeactivateUpdateStructure(list), S_OK);
  EXPECT_FALSE(m->updateCatalogCompStructure());
  EXPECT_EQ(m->getReleaseCacheDirectories(list), S_OK);
  EXPECT_TRUE(vector(list).empty());

  // A list replaces a text of the same key and the other way round.
  ASSERT_EQ(ENVManagerTestPeer::list("CATIA_set_readonly_properties_on_create", {"A", "B"}), S_OK);
  // The list took the place of the text "Nomenclature", so reading the key as text gives nothing.
  EXPECT_EQ(ENVManagerTestPeer::get("CATIA_set_readonly_properties_on_create"), "");
  EXPECT_EQ(m->getReadOnlyPropertiesOnCreate(list), S_OK);
  EXPECT_EQ(vector(list), (std::vector<std::string>{"A", "B"}));
  // Storing a list replaces the old one whole: after {"A", "B"} comes {"C"}, not three entries.
  ASSERT_EQ(ENVManagerTestPeer::list("CATIA_set_readonly_properties_on_create", {"C"}), S_OK);
  EXPECT_EQ(m->getReadOnlyPropertiesOnCreate(list), S_OK);
  EXPECT_EQ(vector(list), std::vector<std::string>{"C"});
}

TEST_F(ENVManagerTest, ExternalFileExtensionsByDocumentType) {
  ENVManager* m = start();
  TYPVectorCATUnicodeString list;
  list.push_back("kept");
  // An unknown type still gives S_OK and leaves the list as it was. Unlike the other list getters
  // it does not empty it, so a caller sees its own old entries and only the journal tells.
  EXPECT_EQ(m->getExternalFileExtensions(2, list), S_OK);
  EXPECT_EQ(vector(list), std::vector<std::string>{"kept"}) << "before the start-up binds the types";
  EXPECT_EQ(count(xmlJournal(), "getExternalFileExtensions : type is unknown."), 1);

  // This binds type numbers to preference keys. Before it runs even a valid type such as 2 is
  // unknown.
  ENVManagerTestPeer::bindExternalFileTypes();
  // The order is the numbering: type n uses keys[n - 1], so type 1 is the product key and type 8
  // the catalog key.
  const char* keys[] = {"CATIA_prod_external_types",        "CATIA_part_external_types",
                        "CATIA_dwg_external_types",         "CATIA_process_external_types",
                        "CATIA_analysis_external_types",    "CATIA_foreignfile_external_types",
                        "CATIA_designtable_external_types", "CATIA_catalog_external_types"};
  for (int type = 1; type <= 8; ++type)
    ASSERT_EQ(ENVManagerTestPeer::list(keys[type - 1], {"ext" + std::to_string(type), "pdf"}), S_OK);
  // Every list was stored before this loop, and each holds its own "ext" number, so a type bound
  // to another type's key fails here.
  for (int type = 1; type <= 8; ++type) {
    EXPECT_EQ(m->getExternalFileExtensions(type, list), S_OK);
    EXPECT_EQ(vector(list), (std::vector<std::string>{"ext" + std::to_string(type), "pdf"})) << type;
  }
  list.clear();
  list.push_back("kept");
  // 9 is one past the last bound type and is treated as before the binding: the list is kept, and
  // the journal count rises from 1 to 2.
  EXPECT_EQ(m->getExternalFileExtensions(9, list), S_OK);
  EXPECT_EQ(vector(list), std::vector<std::string>{"kept"});
  EXPECT_EQ(count(xmlJournal(), "getExternalFileExtensions : type is unknown."), 2);
}

TEST_F(ENVManagerTest, SaveAnalysisOptionIsDecidedOnFirstUse) {
  struct Case {
    const char* value;  // nullptr: no entry
    bool compute;
    bool result;
  };
  // "none" switches both off, and each single option switches one on, whatever the case. An empty
  // text and a missing entry both mean compute and result together.
  const Case cases[] = {{"none", false, false},
                        {"AnalysisCompute", true, false},
                        {"ANALYSISRESULT", false, true},
                        {"BOTH", true, true},
                        {"", true, true},
                        {nullptr, true, true}};
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(none)");
    // The decision is made once per manager, so without a new one each row would repeat the first
    // row's answer.
    ENVManager* m = restart();
    if (c.value) {
      ASSERT_EQ(ENVManagerTestPeer::text("CATIA_save_analysis_option", c.value), S_OK);
    }
    EXPECT_EQ(m->isSaveAnalysisCompute(), c.compute);
    EXPECT_EQ(m->isSaveAnalysisResult(), c.result);
    // The decision stays for the command.
    ASSERT_EQ(ENVManagerTestPeer::text("CATIA_save_analysis_option", c.compute ? "NONE" : "BOTH"), S_OK);
    // The text was just changed to one that would give the opposite answer, for example from
    // "BOTH" to "NONE". The same result shows that the preference is not read again.
    EXPECT_EQ(m->isSaveAnalysisCompute(), c.compute);
  }
}

TEST_F(ENVManagerTest, MissingShapesAreIgnoredByActionOrByTheUsersAnswer) {
  struct Case {
    const char* action;
    const char* silent;
    int answer;  // 0: no question expected
    bool ignored;
  };
  // "none" ignores without asking, "ERROR" never ignores in this table, and a warning asks only
  // when the import is not silent. Answer 3 ignores the shapes and 4 does not; a silent warning
  // counts as not ignored.
  const Case cases[] = {
      {"ERROR", "TRUE", 0, false},   {"none", "TRUE", 0, true},      {"Warning", "TRUE", 0, false},
      {"WARNING", "FALSE", 3, true}, {"warning", "FALSE", 4, false},
  };
  start(9);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " silent " + c.silent);
    // Clears questions and answers left by the previous row, so the counts below belong to this
    // row alone.
    catdialog::reset();
    ENVManager* m = restart(9);
    ASSERT_EQ(ENVManagerTestPeer::text("CATIA_import_missing_shape_action", c.action), S_OK);
    ASSERT_EQ(ENVManagerTestPeer::text("CATIA_silenced_import", c.silent), S_OK);
    // The answer has to be queued before the getter is called, because the question is put inside
    // it.
    if (c.answer) catdialog::queueNotifyAnswer(c.answer);
    EXPECT_EQ(m->isIgnoreImportMissingShape(), c.ignored);
    EXPECT_EQ(shown(),
              c.answer ? std::vector<std::string>{"Ignore the missing shapes?"} : std::vector<std::string>{});
    // Asked once per command.
    EXPECT_EQ(m->isIgnoreImportMissingShape(), c.ignored);
    // The second call gave the same result without a second dialog, so the user's answer is
    // remembered in the manager.
    EXPECT_EQ(catdialog::notifies().size(), c.answer ? 1u : 0u);
  }
}

TEST_F(ENVManagerTest, PropertiesForMappingDuringAReferenceAssemblyConfigurationLoad) {
  ENVManager* m = start(79);
  // Command 79 alone is not enough; the load type and mode set next make the answer true.
  EXPECT_FALSE(m->createPropsForMapping());
  PROCManager::getInstance()->setLoadTypeAndMode("load", "AssyConfig");
  EXPECT_TRUE(m->createPropsForMapping());
  PROCManager::getInstance()->setCommand(1);
  // Under command 1 the answer is false again, and from there the preference alone turns it on.
  EXPECT_FALSE(m->createPropsForMapping());
  ASSERT_EQ(ENVManagerTestPeer::text("CATIA_create_catia_properties_for_mapping", "TRUE"), S_OK);
  EXPECT_TRUE(m->createPropsForMapping());
}

TEST_F(ENVManagerTest, ImportOptionsComeFromTheSpreadsheetWhenMandatoryAttributesAreManaged) {
  ENVManager* m = start(9);
  const std::string sheet = dir() + "/import_spreadsheet.txt";
  ASSERT_EQ(ENVManagerTestPeer::text("Klix_import_spreadsheet_path", sheet), S_OK);
  // The menu has one line per option, counted from 1: here the fourth is 1 and the tenth is 0. The
  // two preferences below are set the other way round, so each answer shows which source it came
  // from.
  rq3test::writeFile(sheet, "<menu>\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n</menu>\r\n");
  ASSERT_EQ(ENVManagerTestPeer::text("CATIA_computeGeometry_option_for_import", "FALSE"), S_OK);
  ASSERT_EQ(ENVManagerTestPeer::text("CATIA_savemanager_hideshow_option_on_import", "TRUE"), S_OK);

  // Not managed: the preferences.
  EXPECT_FALSE(m->computeGeometryOptionForImport());
  EXPECT_TRUE(m->isSaveHideShowManagedOnImport());

  // Managed: options 4 and 10 of the menu.
  ASSERT_EQ(ENVManagerTestPeer::text("CATIA_manage_mandatory_attrs_on_import", "TRUE"), S_OK);
  EXPECT_TRUE(m->computeGeometryOptionForImport());
  EXPECT_FALSE(m->isSaveHideShowManagedOnImport());
  // The two options are swapped in the file, and the same manager gives the new answers: the sheet
  // is read at each call.
  rq3test::writeFile(sheet, "<menu>\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n</menu>\r\n");
  EXPECT_FALSE(m->computeGeometryOptionForImport());
  EXPECT_TRUE(m->isSaveHideShowManagedOnImport());

  // A spreadsheet that cannot be read gives false.
  rq3test::writeFile(sheet, "<menu>\r\n1\r\n1\r\n1\r\n1\r\n</menu>\r\n");
  // This menu stops after four lines. Option 4 is still there and gives true; option 10 is
  // missing, gives false and leaves the single journal record counted below.
  EXPECT_TRUE(m->computeGeometryOptionForImport());
  EXPECT_FALSE(m->isSaveHideShowManagedOnImport());
  EXPECT_EQ(count(xmlJournal(), "Problem to get getOptionValueFromImportSprdSht"), 1);
}

TEST_F(ENVManagerTest, TheGhostLinkCheckIsOffWhileTheSkipMarkerIsThere) {
  ENVManager* m = start();
  // The marker is looked for in the temporary directory, so its path has to be stored before the
  // option is asked.
  ASSERT_EQ(ENVManagerTestPeer::text("Klix_tmp_dir", install().tempDir()), S_OK);
  // The call gives S_OK with and without the marker; the outcome is only seen through
  // needToCheckGhostLinks.
  EXPECT_EQ(m->getGhostLinksCheckOption(), S_OK);
  EXPECT_TRUE(m->needToCheckGhostLinks());
  // The file is empty: its presence counts, not its contents.
  rq3test::writeFile(install().tempDir() + "/klix_skip_ghost_links_check.xml", "");
  EXPECT_EQ(m->getGhostLinksCheckOption(), S_OK);
  EXPECT_FALSE(m->needToCheckGhostLinks());
  // The next command checks again unless it sees the marker.
  m = restart();
  // The marker is still on disk, but the false flag went with the old manager and
  // getGhostLinksCheckOption has not been called since, so the missing flag reads as true.
  EXPECT_TRUE(m->needToCheckGhostLinks());
}

}  // namespace
