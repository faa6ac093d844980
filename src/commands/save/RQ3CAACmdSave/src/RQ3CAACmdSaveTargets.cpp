// Where the save puts the files it was given names for (RQ3CAACmdSaveTargets.h).
#include "RQ3CAACmdSaveTargets.h"

#include "ENVManager.h"
#include "JNLManager.h"
#include "RQ3CAACmdSaveMessages.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "UTILDLName.h"
#include "UTILFile.h"

namespace rq3save {

namespace {

JNLManager* journal() { return JNLManager::getInstance(); }

// One file, however its path is written: either separator, any case.
CATUnicodeString comparable(const CATUnicodeString& path) {
  CATUnicodeString out = path;
  out.ReplaceAll("\\", "/");
  out.ToUpper();
  return out;
}

}  // namespace

bool acceptName(const CATUnicodeString& name, const CATUnicodeString& of) {
  AcceptedNames* kept = AcceptedNames::_current;
  if (kept && kept->_plain.count(name)) return true;
  if (UTILFile::isPlainFileName(name)) {
    if (kept) kept->_plain.insert(name);
    return true;
  }
  journal()->writeMsg("The name [%s] given for %s is not a plain file name: it is not written.",
                      name.CastToCharPtr(), of.CastToCharPtr());
  RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(kListNotSaved,
                                                       of.IsNull() ? name : of + " (" + name + ")", true);
  return false;
}

CATUnicodeString targetIn(const CATUnicodeString& folder, const CATUnicodeString& name,
                          const CATUnicodeString& of, bool* taken) {
  if (!acceptName(name, of)) return CATUnicodeString();
  const CATUnicodeString target = folder + name;
  const bool exists = UTILFile::existingFile(target);
  if (taken) *taken = exists;
  if (!exists || !UTILFile::isAnExistingDirectory(target)) return target;
  journal()->writeMsg("A folder stands at %s: %s is not written there.", target.CastToCharPtr(),
                      of.CastToCharPtr());
  RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(kListNotSaved, target, true);
  return CATUnicodeString();
}

CATUnicodeString physicalPath(CATDocument* document, bool known) {
  CATUnicodeString path = document->StorageName();
  if (!known || !ENVManager::getInstance()->getCATIAIsUsingDLName()) return path;
  CATUnicodeString physical;
  if (FAILED(UTILDLName::getPhysicalPathFromDLName(path, physical))) {
    journal()->writeMsg("ERROR : getPhysicalPathFromDLName is failed.");
    return path;
  }
  return physical;
}

CATDocument* openOn(const CATUnicodeString& path, CATDocument* self) {
  // Two names of one file (a link, an 8.3 short name beside the long one) are
  // told by what the file is; a name without a file only by its text.
  UTILFile::Identity target;
  const bool exists = SUCCEEDED(UTILFile::getFileIdentity(path, target));
  const CATUnicodeString wanted = comparable(path);
  for (CATDocument* document : sessionDocuments()) {
    if (document == self) continue;
    const CATUnicodeString file = physicalPath(document, true);
    UTILFile::Identity identity;
    if (exists && SUCCEEDED(UTILFile::getFileIdentity(file, identity))) {
      if (identity == target) return document;
    } else if (comparable(file) == wanted) {
      return document;
    }
  }
  return nullptr;
}

}  // namespace rq3save
