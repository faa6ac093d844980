/*
 * Builds the path of a debug log in the temporary directory and removes a leftover file there.
 */
#include "TYPDebugLogPath.h"

#include "CATLib.h"
#include "UTILFile.h"

CATUnicodeString TYPDebugLogPath(const char* fileName) {
  CATUnicodeString path;
  if (CATGetEnvValue("TEMP", path) != CATLibSuccess) path = "\\temp\\";
  return path + "\\" + fileName;
}

void TYPDeleteOldDebugLog(const CATUnicodeString& path) {
  if (UTILFile::existingFile(path)) UTILFile::deleteFile(path);
}
