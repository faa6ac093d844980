/*
 * Turns the settings file into the state of the mouse-over listener, the contextual-menu entry and
 * the information dialog. readSettingsFile gathers the whole file in a Values first and only then
 * applies it, so each part is switched once, from the final values. The object remembers the path
 * and date of the file applied, the last address given, and whether it started the listener
 * itself.
 */
#include "IWSettings.h"

#include "IWActiveViewerFeedbackListener.h"
#include "IWDialog.h"
#include "TLBENVManager.h"
#include "UTILConversion.h"
#include "UTILFile.h"
#include "WinCRT.h"
#include "WinError.h"

const CATUnicodeString IWSettings::CteSHOW_INFORMATION_SETTINGS_FILENAME("user_settings");
const CATUnicodeString IWSettings::CteROLLOVER_MODE_SETTING_NAME("rollover_mode");
const CATUnicodeString IWSettings::CteROLLOVER_TIME_SETTING_NAME("rollover_time");
const CATUnicodeString IWSettings::CteCTX_MANU_MODE_SETTING_NAME("contextuel_menu_mode");
const CATUnicodeString IWSettings::CteURL_SETTING_NAME("summary_url");
const CATUnicodeString IWSettings::CteROLLOVER_GEOMETRY_SETTING_NAME("rollover_geometry");
const CATUnicodeString IWSettings::CteROLLOVER_SPEC_TREE_SETTING_NAME("rollover_specification_tree");

IWSettings* IWSettings::_p_instance = nullptr;

// A date of -1 with an empty path means that no file has been applied yet.
IWSettings::IWSettings() : _activated(false), _mouse_over_on(false), _file_date(-1) {}

IWSettings::~IWSettings() {}

IWSettings* IWSettings::createInstance() {
  if (!_p_instance) _p_instance = new IWSettings();
  return _p_instance;
}

IWSettings* IWSettings::getInstance() { return _p_instance; }

void IWSettings::removeInstance() {
  // Deletes only the object: the listener and the menu entry keep their state, which
  // closeShowInformation is there to switch off.
  delete _p_instance;
  _p_instance = nullptr;
}

void IWSettings::readValues(FILE* stream, Values& values) {
  values = Values();
  // Whole lines: the companion writes an address of any length, and a piece
  // of one must never pass for a line of its own.
  CATUnicodeString line;
  while (UTILFile::readLine(stream, line)) {
    // The first "=" separates, so an address may contain others. For "rollover_time=500" the
    // position is 13: the name is the first 13 characters and the value the 17 - 13 - 1 = 3 that
    // remain, "500".
    const int equal = line.SearchSubString("=");
    if (equal >= 0) {
      const CATUnicodeString name = line.SubString(0, equal);
      const CATUnicodeString value = line.SubString(equal + 1, line.GetLengthInChar() - equal - 1);
      const bool on = value == "1";
      if (name == CteROLLOVER_MODE_SETTING_NAME) {
        values.rollover = values.rollover || on;
      } else if (name == CteROLLOVER_TIME_SETTING_NAME) {
        // An empty value is skipped, so "rollover_time=" leaves the delay of an earlier line, or
        // -1.
        if (!value.IsNull()) values.delay = UTILConversion::stringToInt(value);
      } else if (name == CteCTX_MANU_MODE_SETTING_NAME) {
        values.contextualMenu = values.contextualMenu || on;
      } else if (name == CteURL_SETTING_NAME) {
        // Tells an empty address from an absent line: "summary_url=" clears the address, while a
        // file without the line keeps the one read before.
        values.urlGiven = true;
        values.url = value;
      } else if (name == CteROLLOVER_GEOMETRY_SETTING_NAME) {
        values.geometry = values.geometry || on;
      } else if (name == CteROLLOVER_SPEC_TREE_SETTING_NAME) {
        values.tree = values.tree || on;
      }
    }
  }
}

HRESULT IWSettings::readSettingsFile(const CATUnicodeString& path) {
  if (!UTILFile::existingFile(path)) {
    // Also forgets the path and date, so a file that comes back is applied even with the same
    // date.
    closeShowInformation();
    return S_FALSE;
  }
  const int date = UTILFile::getLastModificationDateOnFile(path.CastToCharPtr());
  if (path.Compare(_file_path) != 0 && date == _file_date) return S_FALSE;  // the same file, unchanged
  FILE* stream = win_fopen(path.CastToCharPtr(), "r");
  if (!stream) return E_FAIL;
  // Recorded only once the file is open; a failed opening leaves the former path, date and
  // settings in force.
  _file_path = path;
  _file_date = date;
  Values values;
  readValues(stream, values);
  fclose(stream);
  if (values.urlGiven) _summary_url = values.url;

  // Without a delay (or with a negative one) the listener could never start
  // Show Information: the mode is off.
  if (values.rollover && values.delay >= 0) {
    activateMouseOverMode(values.delay, values.geometry, values.tree);
  } else {
    deactivateMouseOverMode();
  }
  if (values.contextualMenu)
    showActionInCtxMenu();
  else
    hideActionInCtxMenu();
  // Comes last, when _summary_url holds the address to hand over.
  activate();
  return S_OK;
}

bool IWSettings::isActivated() { return _activated; }

void IWSettings::activate() {
  _activated = true;
  if (IWDialog* dialog = IWDialog::getInstance()) dialog->setUrl(_summary_url);
}

void IWSettings::deactivate() {
  _activated = false;
  deactivateMouseOverMode();
  hideActionInCtxMenu();
}

void IWSettings::closeShowInformation() {
  _file_path = CATUnicodeString();
  _file_date = -1;
  // A file missing at several commands in a row switches things off only the first time; the path
  // and date are reset in each case.
  if (_activated) deactivate();
}

void IWSettings::activateMouseOverMode(int delay, bool geometry, bool tree) {
  IWActiveViewerFeedbackListener* listener = IWActiveViewerFeedbackListener::getInstance();
  // _mouse_over_on stays false here, so a later call with a listener goes through activate and not
  // through the setters.
  if (!listener) return;
  // A running mode is only adjusted: the setters switch the feedback of each viewer and leave a
  // pending time-out and the kept pick alone.
  if (_mouse_over_on) {
    listener->setTime(delay);
    listener->setMouseOverGeometryEnabled(geometry);
    listener->setMouseOverSpecTreeEnabled(tree);
    return;
  }
  listener->activate(delay, geometry, tree);
  _mouse_over_on = true;
}

// Only a listener these settings started is stopped.
void IWSettings::deactivateMouseOverMode() {
  if (!_mouse_over_on) return;
  // Cleared even when the listener no longer exists, so the next start goes through activate
  // again.
  _mouse_over_on = false;
  if (IWActiveViewerFeedbackListener* listener = IWActiveViewerFeedbackListener::getInstance())
    listener->deactivate();
}

// The contextual menus read the entry's visibility from the toolbar environment.
void IWSettings::showActionInCtxMenu() { TLBENVManager::setShowInformationVisibility(true); }

void IWSettings::hideActionInCtxMenu() { TLBENVManager::setShowInformationVisibility(false); }
