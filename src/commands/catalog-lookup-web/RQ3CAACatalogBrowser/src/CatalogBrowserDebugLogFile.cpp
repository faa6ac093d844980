#include "CatalogBrowserDebugLogFile.h"

#include <cstdint>
#include <ctime>

#include "CATLib.h"
#include "CatalogBrowserManagerLifeCycleManager.h"
#include "RQ3CAADebugOptions.h"

CATImplementClass(CatalogBrowserDebugLogFile, Implementation, UTILAbstractDebugLogFile, CATnull);

namespace {

const char kFilePrefix[] = "klix_catalogbrowser_out_";
const char kNoTemp[] = "\\temp\\";

}  // namespace

CatalogBrowserDebugLogFile::CatalogBrowserDebugLogFile() {
  CATUnicodeString temp;
  if (!CATLibSucceeded(CATGetEnvValue("TEMP", temp))) temp = kNoTemp;
  const std::time_t now = std::time(nullptr);
  const int32_t seconds = now == static_cast<std::time_t>(-1) ? 0 : static_cast<int32_t>(now);
  CATUnicodeString stamp;
  stamp.BuildFromNum(static_cast<int>(seconds));
  p_file_path = temp + "\\" + kFilePrefix + stamp + ".log";
}

CatalogBrowserDebugLogFile::~CatalogBrowserDebugLogFile() { closeFile(); }

HRESULT CatalogBrowserDebugLogFile::open() {
  if (RQ3CAADebugOptions::getDebugCatiaIndependentOutputValue()) initFile();
  return 0;
}

CatalogBrowserDebugLogFile* catalogBrowserLog() { return CatalogBrowserManagerLifeCycleManager::loaded().log(); }

CatalogBrowserTrace::CatalogBrowserTrace(const char* className, const char* operation)
    : _context(CATUnicodeString(className) + operation) {
  catalogBrowserLog()->writeMsg("Enter %s", _context.CastToCharPtr());
}

CatalogBrowserTrace::~CatalogBrowserTrace() { catalogBrowserLog()->writeMsg("Exit %s", _context.CastToCharPtr()); }
