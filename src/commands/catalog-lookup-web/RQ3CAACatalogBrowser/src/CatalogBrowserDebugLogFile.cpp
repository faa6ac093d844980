/*
 * Names the log file in TEMP at construction, opens it only when the debug option is on, and
 * brackets a traced scope with an Enter and an Exit line. Lines go through catalogBrowserLog(),
 * which loads the library object first when there is none.
 */
#include "CatalogBrowserDebugLogFile.h"

#include "CatalogBrowserManagerLifeCycleManager.h"
#include "RQ3CAADebugOptions.h"

CATImplementClass(CatalogBrowserDebugLogFile, Implementation, UTILAbstractDebugLogFile, CATnull);

namespace {

const char kFilePrefix[] = "klix_catalogbrowser_out_";

}  // namespace

CatalogBrowserDebugLogFile::CatalogBrowserDebugLogFile() { p_file_path = pathInTemp(kFilePrefix); }

CatalogBrowserDebugLogFile::~CatalogBrowserDebugLogFile() { closeFile(); }

// The result is 0 with the option off too, so it does not tell whether a file was opened.
HRESULT CatalogBrowserDebugLogFile::open() {
  if (RQ3CAADebugOptions::getDebugCatiaIndependentOutputValue()) initFile();
  return 0;
}

CatalogBrowserDebugLogFile* catalogBrowserLog() {
  return CatalogBrowserManagerLifeCycleManager::loaded().log();
}

CatalogBrowserTrace::CatalogBrowserTrace(const char* className, const char* operation)
    : _context(CATUnicodeString(className) + operation) {
  catalogBrowserLog()->writeMsg("Enter %s", _context.CastToCharPtr());
}

CatalogBrowserTrace::~CatalogBrowserTrace() {
  catalogBrowserLog()->writeMsg("Exit %s", _context.CastToCharPtr());
}
