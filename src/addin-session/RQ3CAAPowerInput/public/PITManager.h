// The counted owner of the window handle of the hidden inbound field through
// which the companion writes its messages into CATIA. The field takes one
// reference when it is made; the configuration manager and the scripting
// object only read the handle.
#pragma once

#include "WinTypes.h"

class PITManager {
 public:
  // The singleton, made on the first call; every call counts one holder more.
  static PITManager* createInstance();
  // One holder less; the last one deletes the singleton. Nothing without one.
  static void destroyInstance();
  // The singleton, or null before the inbound field exists.
  static PITManager* getInstance();

  // Stores the inbound field's handle; 0.
  HRESULT setWindowHandle(HWND handle);
  // The stored handle; null before it is known.
  HWND getWindowHandle();

  // Appends the line "application=<main window> pit=<field> release=<CATIA
  // release>" to the handler file "catia_handlers.txt", where the companion
  // reads the field: %USERPROFILE%\.Klix\<installation>\, the installation's
  // folder name being KLIXV5_DIR in its long form with every ":" written "-"
  // and every "\" or "/" written "_". Handles are written "%ld" (their low 32
  // bits, signed). Nothing is written without USERPROFILE or KLIXV5_DIR, or
  // when a folder cannot be made or the file cannot be opened.
  void writeHandle();

 private:
  PITManager();
  ~PITManager();
  PITManager(const PITManager&) = delete;
  PITManager& operator=(const PITManager&) = delete;

  static PITManager* _p_instance;
  static int _count;

  HWND _window_handle;
};
