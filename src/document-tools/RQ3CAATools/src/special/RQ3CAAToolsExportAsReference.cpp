#include "RQ3CAAToolsExportAsReference.h"

#include "ENVManager.h"
#include "RQ3CAAToolsAncestorWalk.h"
#include "UTILFile.h"

const CATUnicodeString RQ3CAAToolsExportAsReference::_CteCLASS_NAME("RQ3CAAToolsExportAsReference::");

RQ3CAAToolsExportAsReference::RQ3CAAToolsExportAsReference() { initClassVariables(); }

RQ3CAAToolsExportAsReference::~RQ3CAAToolsExportAsReference() {}

long RQ3CAAToolsExportAsReference::initClassVariables() {
  EMHOperation op(_CteCLASS_NAME, "initClassVariables", EMHOperation::kNoResult);
  ENVManager* env = ENVManager::getInstance();
  if (env) {
    _reference_prefix = env->getReferencePrefix();
    _reference_path = env->getReferencePath();
  }
  return 0;
}

long RQ3CAAToolsExportAsReference::isAnExportAsReference(CATUnicodeString fullFileName,
                                                         unsigned char& isReference) {
  EMHOperation op(_CteCLASS_NAME, " isAnExportAsReference", EMHOperation::kNoResult);
  rq3tools::journal()->writeMsg("test for component : %s", fullFileName.CastToCharPtr());
  isReference = 0;
  CATUnicodeString directory, fileName;
  UTILFile::splitPathAndFileName(fullFileName, directory, fileName);
  // An unset prefix marks nothing (an empty text would begin every name).
  if (!_reference_prefix.IsNull() && rq3tools::beginsWith(fileName, _reference_prefix)) {
    rq3tools::journal()->writeMsg(" the Component is a REFERENCE by file_name");
    isReference = 1;
  }
  return 0;
}

long RQ3CAAToolsExportAsReference::hasAnEAR(CATIProduct* product, unsigned char& found) {
  EMHOperation op(_CteCLASS_NAME, "hasAnEAR", EMHOperation::kNoResult);
  const long rc =
      rq3tools::walkAncestors(op, product, found,
                              [this](CATIProduct*, const CATUnicodeString& fullFileName, unsigned char& hit,
                                     bool&) { return isAnExportAsReference(fullFileName, hit); });
  if (product && !found) rq3tools::journal()->writeMsg("the element is NOT a child of an EAR");
  return rc;
}
