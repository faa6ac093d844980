/*
 * Translates between logical directory names and physical directories. The library's table gives
 * the directory of a name, environment variables in it are expanded, and a mapped drive is
 * replaced by its network path. getDLName does this, and the path, directory and reverse
 * translations go through it; the first two strip a three-character marker beforehand. A name the
 * table lacks is answered with S_OK and an empty text, so callers test both.
 */
#include "UTILDLName.h"

#include "CATDLName.h"
#include "CATListOfCATUnicodeString.h"
#include "UTILFile.h"
#include "UTILString.h"
#include "UTILTrace.h"

namespace {

// replaceEnvironmentVarInString's answer for references that never end expanding.
const int kEndlessExpansion = 203;

CATUnicodeString marker() {
  CATUnicodeString m;
  m.SetText16(u"\u0001\u0002\\");
  return m;
}

}  // namespace

HRESULT UTILDLName::getDLName(const CATUnicodeString& name, CATUnicodeString& physical) {
  CATUnicodeString dlname = name;
  physical = CATUnicodeString();
  CATUnicodeString path;
  if (CATGetDLName(dlname, path) != CATLibSuccess) return S_OK;
  CATListValCATUnicodeString open, close;
  open.Append("$");
  open.Append("{");
  close.Append("}");
  if (!path.IsNull() && UTILString::replaceEnvironmentVarInString(&path, open, close) == kEndlessExpansion) {
    utiltrace::trace("UTILDLName::getDLName", "Cannot expand the directory of %s\n", dlname.CastToCharPtr());
    return E_FAIL;
  }
  physical = path;
  if (physical.IsNull()) return S_OK;
  CATUnicodeString unc;
  // A drive without a network path fails here; the text with its drive letter is then the answer.
  HRESULT rc = UTILFile::getRealPathFromMappedDrive(physical, unc);
  if (SUCCEEDED(rc)) {
    physical = unc;
    return rc;
  }
  return S_OK;
}

HRESULT UTILDLName::cleanUpDLName(CATUnicodeString& path) {
  int pos = path.SearchSubString(marker());
  if (pos >= 0) path.Remove(pos, 3);
  return S_OK;
}

HRESULT UTILDLName::getPhysicalPathFromDLName(const CATUnicodeString& path, CATUnicodeString& physical) {
  CATUnicodeString rest = path;
  physical = path;
  cleanUpDLName(rest);
  CATUnicodeString dlname, file;
  HRESULT rc = UTILFile::splitPathAndFileName(rest, dlname, file);
  if (FAILED(rc)) return rc;
  CATUnicodeString dir;
  rc = getDLName(dlname, dir);
  if (SUCCEEDED(rc) && !dir.IsNull())
    physical = file.IsNull() ? dir : dir + UTILFile::getPathSeparator() + file;
  return rc;
}

CATUnicodeString UTILDLName::getPhysicalDirectory(CATUnicodeString directory) {
  if (directory.IsNull()) return directory;
  cleanUpDLName(directory);
  CATUnicodeString physical;
  getDLName(directory, physical);
  return physical.IsNull() ? directory : physical;
}

// Names are compared by what getDLName yields, so a directory on a mapped drive matches only in
// its network form; the first match in list order wins.
HRESULT UTILDLName::reversePathToDLName(const CATUnicodeString& dir, CATUnicodeString& name) {
  CATUnicodeString wanted = dir;
  name = CATUnicodeString();
  CATListValCATUnicodeString names;
  if (CATGetDLNameList(names) != CATLibSuccess) return E_FAIL;
  HRESULT rc = S_OK;
  for (int i = 1; i <= names.Size(); ++i) {
    CATUnicodeString physical;
    rc = getDLName(names[i], physical);
    // Compare answers non-zero for equal texts.
    if (SUCCEEDED(rc) && !physical.IsNull() && physical.Compare(wanted) != 0) {
      name = names[i];
      break;
    }
  }
  return rc;
}
