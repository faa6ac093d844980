// The catalog browser's debug log, one per process:
// "%TEMP%\klix_catalogbrowser_out_<seconds since 1970>.log" ("\temp\" without
// TEMP), opened only when CATIA_INDEPENDENT_OUTPUT is on at the library's
// load; otherwise every line is dropped.
#pragma once

#include "UTILAbstractDebugLogFile.h"

class CatalogBrowserDebugLogFile : public UTILAbstractDebugLogFile {
  CATDeclareClass;

 public:
  CatalogBrowserDebugLogFile();
  ~CatalogBrowserDebugLogFile() override;

  // Opens the file when CATIA_INDEPENDENT_OUTPUT is on; 0.
  HRESULT open();
  const CATUnicodeString& path() const { return p_file_path; }
};

// The log of the loaded library (made by its life-cycle object).
CatalogBrowserDebugLogFile* catalogBrowserLog();

// "Enter <context>" now and "Exit <context>" at the end of the scope.
class CatalogBrowserTrace {
 public:
  CatalogBrowserTrace(const char* className, const char* operation);
  ~CatalogBrowserTrace();
  CatalogBrowserTrace(const CatalogBrowserTrace&) = delete;
  CatalogBrowserTrace& operator=(const CatalogBrowserTrace&) = delete;

 private:
  CATUnicodeString _context;
};
