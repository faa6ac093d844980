// What the save utility's operations share: the error records and the trace
// of an operation, the names of the model's relations and properties the
// link and cache outputs read, and the commit of a side file of the save.
#pragma once

#include <string>

#include "CATUnicodeString.h"
#include "EMHManager.h"
#include "JNLManager.h"
#include "RQ3CAACmdSaveUtility.h"
#include "UTILExchangeFile.h"
#include "UTILFile.h"
#include "VekComponent.h"
#include "WinTypes.h"

namespace rq3savelinks {

const int kNullArgument = 4101;
const int kNullObject = 4102;
const int kCallFailed = 4103;
const int kFileNotWritten = 4105;

inline JNLManager* journal() { return JNLManager::getInstance(); }

// An error record under "RQ3CAACmdSaveUtility::<operation>".
inline void report(const char* operation, int code, const CATUnicodeString& argument) {
  EMHManager::getInstance()->writeMsg(RQ3CAACmdSaveUtility::_CteCLASS_NAME + operation, code, argument);
}

// The begin record of an operation, and its end with the result.
class Trace {
 public:
  explicit Trace(const char* operation)
      : _operation(operation), _context((RQ3CAACmdSaveUtility::_CteCLASS_NAME + operation).CastToCharPtr()) {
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

// The file name of a path, without its folder.
inline CATUnicodeString fileNameOf(const CATUnicodeString& path) {
  CATUnicodeString directory, name;
  UTILFile::splitPathAndFileName(path, directory, name);
  return name;
}

// Puts a side file of the save in its place. One that cannot be written whole
// takes the file of an earlier save away too, so that the companion never
// reads another save's links or dates; the failure is reported (4105).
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

// The component when it is exactly of that model class, else null.
template <class T>
T* exactly(VekComponent* component, const CATUnicodeString& className) {
  return component && component->instanceOf(className) ? static_cast<T*>(component) : nullptr;
}

// Equal texts, ignoring case.
inline bool sameIgnoringCase(CATUnicodeString a, CATUnicodeString b) {
  a.ToUpper();
  b.ToUpper();
  return a == b;
}

// Relations of the model.
extern const CATUnicodeString kMMLAssyRelation;  // "COR_CATIAV5_MMLASSY"
extern const CATUnicodeString kMMLRelation;      // "COR_CATIAV5_MML"
extern const CATUnicodeString kDrawingRelation;  // "COR_CATIAV5_DWGLINK"
// Properties.
extern const CATUnicodeString kShortFileName;        // "ShortFileName"
extern const CATUnicodeString kExistingPublication;  // "VekFRM_PROPERTY_EXISTING_PUBLICATION"
extern const CATUnicodeString kIsSaved;              // "IsSaved"

}  // namespace rq3savelinks
