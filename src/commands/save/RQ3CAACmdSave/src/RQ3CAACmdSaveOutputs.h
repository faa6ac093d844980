// What the save utility's writers of side files, auxiliary files and prints
// share: the error records and the trace of an operation, and the numbers
// written for the PDM side.
#pragma once

#include <string>

#include "CATUnicodeString.h"
#include "EMHManager.h"
#include "JNLManager.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekWorkSpace.h"
#include "UTILExchangeFile.h"
#include "UTILFile.h"
#include "VekConstants.h"
#include "WinTypes.h"

namespace rq3saveout {

const int kNullArgument = 4101;
const int kNullObject = 4102;
const int kCallFailed = 4103;
const int kFileNotWritten = 4105;
const int kNoSheet = 4106;
const int kNoSheetNames = 4107;
const int kNotInSession = 4109;
const int kAuxiliaryMissing = 4110;
const int kWrongNameCount = 4111;

inline JNLManager* journal() { return JNLManager::getInstance(); }

// An error record under "RQ3CAACmdSaveUtility::<operation>".
inline void report(const char* operation, int code, const CATUnicodeString& argument) {
  EMHManager::getInstance()->writeMsg(RQ3CAACmdSaveUtility::_CteCLASS_NAME + operation, code, argument);
}

// The begin record of an operation, and its end with the result.
class Trace {
 public:
  explicit Trace(const char* operation) : _operation(operation) {
    _context = (RQ3CAACmdSaveUtility::_CteCLASS_NAME + operation).CastToCharPtr();
    journal()->writeFunctionBegin(_context.c_str());
  }
  HRESULT end(HRESULT rc) {
    journal()->writeReturn("%d", static_cast<int>(rc));
    journal()->writeFunctionEnd(_context.c_str(), static_cast<int>(rc));
    return rc;
  }
  void error(int code, const CATUnicodeString& argument) const { report(_operation, code, argument); }

 private:
  const char* _operation;
  std::string _context;
};

// The CATIA side of a model object, null when it is another kind.
template <class T, class From>
T* catiaSide(From* object, const CATUnicodeString& className) {
  return object && object->instanceOf(className) ? static_cast<T*>(object) : nullptr;
}
inline RQ3CAAVekDocument* catiaDocument(VekComponent* object) {
  return catiaSide<RQ3CAAVekDocument>(object, _CteRQ3CAAVekDOCUMENT_CLASSNAME);
}

// A number for the PDM side: "%.15Le", never with the locale's decimal comma.
inline CATUnicodeString pdmNumber(double value) {
  CATUnicodeString text;
  text.BuildFromNum(static_cast<long double>(value), "%.15Le");
  text.ReplaceAll(",", ".");
  return text;
}

// Puts a side file of the save in place. When it cannot be written whole, the
// file of an earlier save is removed too, so that the companion never reads
// values that are not this save's; the failure is reported (4105). The
// commit's result.
inline HRESULT commitSideFile(UTILExchangeFile& file, const char* operation) {
  const HRESULT rc = file.failed() ? E_FAIL : file.commit();
  if (FAILED(rc)) {
    file.discard();
    journal()->writeMsg("Cannot write %s (%s)", file.path().CastToCharPtr(), file.failure());
    if (UTILFile::existingFile(file.path())) UTILFile::deleteFile(file.path());
    report(operation, kFileNotWritten, file.path());
  }
  return rc;
}

}  // namespace rq3saveout
