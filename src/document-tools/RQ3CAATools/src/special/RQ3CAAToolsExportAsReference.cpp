/*
 * Tells whether a file is an export-as-reference, that is, whether its name begins with a
 * configured prefix, and whether one of a product's fathers is. Each object takes the prefix and
 * the path from ENVManager when it is built, and hasAnEAR hands isAnExportAsReference to
 * walkAncestors as its test. While a SettingsKept scope is open, objects built later reuse what
 * the first one read.
 */
#include "RQ3CAAToolsExportAsReference.h"

#include "ENVManager.h"
#include "RQ3CAAToolsAncestorWalk.h"
#include "UTILFile.h"

const CATUnicodeString RQ3CAAToolsExportAsReference::_CteCLASS_NAME("RQ3CAAToolsExportAsReference::");

namespace {

// What the first object of the outermost SettingsKept read.
struct KeptSettings {
  bool read = false;
  bool pathKept = false;
  CATUnicodeString prefix;
  CATUnicodeString path;
};
KeptSettings& keptSettings() {
  static auto* kept = new KeptSettings;
  return *kept;
}

}  // namespace

int RQ3CAAToolsExportAsReference::_kept_scopes = 0;

RQ3CAAToolsExportAsReference::SettingsKept::SettingsKept() { ++_kept_scopes; }

RQ3CAAToolsExportAsReference::SettingsKept::~SettingsKept() {
  // Inner scopes only count; closing the last one resets the settings, so the next scope reads
  // them anew.
  if (--_kept_scopes == 0) keptSettings() = KeptSettings();
}

RQ3CAAToolsExportAsReference::RQ3CAAToolsExportAsReference() { initClassVariables(); }

RQ3CAAToolsExportAsReference::~RQ3CAAToolsExportAsReference() {}

long RQ3CAAToolsExportAsReference::initClassVariables() {
  EMHOperation op(_CteCLASS_NAME, "initClassVariables", EMHOperation::kNoResult);
  ENVManager* env = ENVManager::getInstance();
  if (!env) return 0;
  KeptSettings& kept = keptSettings();
  if (_kept_scopes > 0 && kept.read) {
    _reference_prefix = kept.prefix;
    // The prefix is always reused, but a path that was no existing folder when first read is asked
    // for again.
    _reference_path = kept.pathKept ? kept.path : env->getReferencePath();
    return 0;
  }
  _reference_prefix = env->getReferencePrefix();
  _reference_path = env->getReferencePath();
  if (_kept_scopes > 0) {
    kept.read = true;
    kept.prefix = _reference_prefix;
    kept.path = _reference_path;
    // No folder configured, or one the getter found or made: it answers it alike.
    kept.pathKept = _reference_path.IsNull() || UTILFile::isAnExistingDirectory(_reference_path);
  }
  return 0;
}

long RQ3CAAToolsExportAsReference::isAnExportAsReference(CATUnicodeString fullFileName,
                                                         unsigned char& isReference) {
  EMHOperation op(_CteCLASS_NAME, " isAnExportAsReference", EMHOperation::kNoResult);
  rq3tools::journal()->writeMsg("test for component : %s", fullFileName.CastToCharPtr());
  isReference = 0;
  // An unset prefix marks nothing (an empty text would begin every name).
  if (_reference_prefix.IsNull()) return 0;
  CATUnicodeString directory, fileName;
  UTILFile::splitPathAndFileName(fullFileName, directory, fileName);
  // Only the name is compared, not the folder: with the prefix REF_, a file REF_a.CATPart counts,
  // while a.CATPart in a folder REF_d does not.
  if (rq3tools::beginsWith(fileName, _reference_prefix)) {
    rq3tools::journal()->writeMsg(" the Component is a REFERENCE by file_name");
    isReference = 1;
  }
  return 0;
}

long RQ3CAAToolsExportAsReference::hasAnEAR(CATIProduct* product, unsigned char& found) {
  EMHOperation op(_CteCLASS_NAME, "hasAnEAR", EMHOperation::kNoResult);
  // The test never sets stop, so the walk ends at a hit or when no father is left. The latter
  // gives E_FAIL, so a failed result with found at 0 is also the ordinary answer for a product
  // with no such father.
  const long rc =
      rq3tools::walkAncestors(op, product, found,
                              [this](CATIProduct*, const CATUnicodeString& fullFileName, unsigned char& hit,
                                     bool&) { return isAnExportAsReference(fullFileName, hit); });
  if (product && !found) rq3tools::journal()->writeMsg("the element is NOT a child of an EAR");
  return rc;
}
