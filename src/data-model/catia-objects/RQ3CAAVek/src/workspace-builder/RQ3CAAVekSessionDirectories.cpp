// The cache directories of the operation: where the CGR cache files and the
// shape files of a directory's documents go, below the host's local cache
// directory and its temporary directory. Computed once per kind of directory
// and kept in the session.
#include <cctype>

#include "CATLib.h"
#include "ENVManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "UTILFile.h"

namespace {

const CATUnicodeString kCatuiiCache("CatuiiCache");
const CATUnicodeString kCATShapeCache("CATShapeCache");
const CATUnicodeString kCatalogCache("CatalogCache");
const CATUnicodeString kCatalogCompCATShapeCache("CatalogCompCATShapeCache");
const char kHostTemp[] = "CATTemp";

const int kCacheMessages = 11215;
const int kCacheDirectoryMessages = 11234;
const int kNoLocalCache = 11544;
const int kCgrCacheRefused = 11176;
const int kShapeCacheRefused = 11177;
const int kFailedModelChange = 2007;

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

CATUnicodeString withSeparator(const CATUnicodeString& directory) {
  const int length = directory.GetLengthInChar();
  if (length > 0 && isSeparator(directory.GetChar(length - 1))) return directory;
  return directory + UTILFile::getPathSeparator();
}

bool openable(const CATUnicodeString& directory) {
  CATDirectory handle;
  if (!CATLibSucceeded(CATOpenDirectory(directory.CastToCharPtr(), &handle))) return false;
  CATCloseDirectory(&handle);
  return true;
}

// The directory's place below a cache root: a path from the root of its drive
// ("\share\x" for "\\share\x"), or "#" and the drive's number counted from A in
// hexadecimal for a drive letter ("#2\work" for "C:\work").
CATUnicodeString relativePart(const CATUnicodeString& directory) {
  const int length = directory.GetLengthInChar();
  if (length == 0) return directory;
  if (isSeparator(directory.GetChar(0))) return directory.SubString(1, length - 1);
  const char16_t letter = directory.GetChar(0);
  const int drive = (letter < 128 ? std::toupper(static_cast<int>(letter)) : static_cast<int>(letter)) - 'A';
  CATUnicodeString number;
  number.BuildFromNum(drive, "%X");
  return "#" + number + (length > 2 ? directory.SubString(2, length - 2) : CATUnicodeString());
}

// Creates every missing level of base + below, from base down; the first level
// that cannot be made or opened, empty when all are there.
CATUnicodeString createLevels(const CATUnicodeString& base, const CATUnicodeString& below) {
  const int length = below.GetLengthInChar();
  for (int end = 1; end <= length; ++end) {
    if (end < length && !isSeparator(below.GetChar(end))) continue;
    const CATUnicodeString level = base + below.SubString(0, end);
    if (openable(level)) continue;
    if (!CATLibSucceeded(CATCreateDirectory(level.CastToCharPtr())) || !openable(level)) return level;
  }
  return CATUnicodeString();
}

}  // namespace

long RQ3CAAVekSession::getCacheDirectories(const CATUnicodeString& directory, CATUnicodeString& cgrCache,
                                           CATUnicodeString& shapeCache) {
  EMHOperation trace(_CteCLASS_NAME, "getCacheDirectories");
  ENVManager* env = ENVManager::getInstance();
  const bool catalog = directory.Compare(env->getCatalogPath()) != 0;
  const CATUnicodeString& cgrKey = catalog ? kCatalogCache : kCatuiiCache;
  const CATUnicodeString& shapeKey = catalog ? kCatalogCompCATShapeCache : kCATShapeCache;
  if (!getStringProperty(cgrKey).IsNull()) {
    cgrCache = getStringProperty(cgrKey);
    shapeCache = getStringProperty(shapeKey);
    return trace.end(0L);
  }

  RQ3CAAIHMMessageDialog::removeDynamicMessage(kCacheMessages);
  CATUnicodeString localCache = env->getLocalCacheDirectory();
  if (localCache.IsNull()) {
    trace.fail(kFailedModelChange, "getLocalCacheDirectory");
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kCacheDirectoryMessages, kNoLocalCache);
    cgrCache = CATUnicodeString();
    shapeCache = CATUnicodeString();
    return trace.end(0L);
  }
  CATUnicodeString hostTemp;
  CATGetEnvValue(kHostTemp, hostTemp);
  localCache = withSeparator(localCache);
  hostTemp = withSeparator(hostTemp);

  const CATUnicodeString separator = UTILFile::getPathSeparator();
  const CATUnicodeString relative = relativePart(directory);
  cgrCache = localCache + "cgr" + separator + relative;
  shapeCache = hostTemp + "CATShape" + separator + relative;

  unsigned char cacheActivated = 0;
  getCacheActivated(cacheActivated);
  if (cacheActivated) {
    const CATUnicodeString refused = createLevels(localCache, "cgr" + separator + relative);
    if (!refused.IsNull()) {
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(1, kCacheMessages, kCgrCacheRefused,
                                                         refused.CastToCharPtr());
      cgrCache = CATUnicodeString();
    }
  } else if (!openable(shapeCache)) {
    const bool made =
        openable(hostTemp) && createLevels(hostTemp, "CATShape" + separator + relative).IsNull();
    if (!made) {
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(1, kCacheMessages, kShapeCacheRefused,
                                                         shapeCache.CastToCharPtr());
      shapeCache = CATUnicodeString();
    }
  }
  addStringProperty(cgrKey, cgrCache);
  addStringProperty(shapeKey, shapeCache);
  return trace.end(0L);
}
