// The user's Show Information settings, read from the file "user_settings"
// that the companion writes in the temporary directory: whether the mouse-over
// mode runs (after how many milliseconds, over the geometry, over the
// specification tree), whether the contextual menus offer the Show Information
// entry, and the address of the summary page. Created by the add-in session at
// start (not in batch), read again at the start of every command.
//
// The file: lines "name=value", each read whole whatever its length; a line
// without "=" or with another name is ignored. Each read starts with every switch off and the delay at -1; a
// switch is on when a line gives it exactly "1" (a later line does not turn it
// off again); the last delay and address lines win. The mouse-over mode runs
// only with a delay of 0 or more: without one it is off.
#pragma once

#include <cstdio>

#include "CATUnicodeString.h"
#include "WinTypes.h"

class IWSettings {
 public:
  static const CATUnicodeString CteSHOW_INFORMATION_SETTINGS_FILENAME;  // "user_settings"
  static const CATUnicodeString CteROLLOVER_MODE_SETTING_NAME;          // "rollover_mode"
  static const CATUnicodeString CteROLLOVER_TIME_SETTING_NAME;          // "rollover_time"
  static const CATUnicodeString CteCTX_MANU_MODE_SETTING_NAME;          // "contextuel_menu_mode"
  static const CATUnicodeString CteURL_SETTING_NAME;                    // "summary_url"
  static const CATUnicodeString CteROLLOVER_GEOMETRY_SETTING_NAME;      // "rollover_geometry"
  static const CATUnicodeString CteROLLOVER_SPEC_TREE_SETTING_NAME;     // "rollover_specification_tree"

  // The existing one, or a new one.
  static IWSettings* createInstance();
  // Null when the session did not create it.
  static IWSettings* getInstance();
  static void removeInstance();

  // Reads and applies the file when it exists and its path or modification
  // time changed since the last read: 0 applied; 1 missing (Show Information is
  // then switched off) or unchanged; E_FAIL when it cannot be opened.
  HRESULT readSettingsFile(const CATUnicodeString& path);

  bool isActivated();
  // Marks the settings applied and hands the summary address to the
  // information dialog when it exists.
  void activate();
  // Switches Show Information off: the mouse-over mode these settings started
  // and the contextual-menu entry.
  void deactivate();
  // Forgets the file read (so the next read applies it again) and switches
  // Show Information off when it was on.
  void closeShowInformation();

  // Starts the mouse-over listener (when it exists) with these values, or
  // gives them to it when these settings started it already.
  void activateMouseOverMode(int delay, bool geometry, bool tree);
  // Stops the listener when these settings started it.
  void deactivateMouseOverMode();
  // The Show Information entry of the contextual menus (the toolbar environment's switch).
  void showActionInCtxMenu();
  void hideActionInCtxMenu();

 private:
  friend struct IWSettingsTestPeer;

  // What one read of the file gives.
  struct Values {
    bool rollover = false;
    int delay = -1;
    bool contextualMenu = false;
    bool urlGiven = false;
    CATUnicodeString url;
    bool geometry = false;
    bool tree = false;
  };
  static void readValues(FILE* stream, Values& values);

  IWSettings();
  ~IWSettings();
  IWSettings(const IWSettings&) = delete;
  IWSettings& operator=(const IWSettings&) = delete;

  static IWSettings* _p_instance;

  bool _activated;
  bool _mouse_over_on;
  int _file_date;
  CATUnicodeString _file_path;
  CATUnicodeString _summary_url;
};
