// The worker of the add-CATShape command: the selection checked, the
// companion asked, the delivered file renamed (or copied and deleted) to its
// numbered name and added to the product.
//
// The delivered file's name comes from another process: only a plain file
// name (UTILFile::isPlainFileName) is joined to the files directory; any
// other is refused like an unusable answer (information 11102).
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class CATIProduct;

class RQ3CAACmdAddCATShapeFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdAddCATShapeFactory::"

  RQ3CAACmdAddCATShapeFactory();
  ~RQ3CAACmdAddCATShapeFactory();

  // The process; the model session is deleted at its end. 0 once the shape
  // was added, E_FAIL when a check refused (the user was told) or the answer
  // was cancelled or unusable.
  HRESULT startAddCATShapeProcess(int commandId);

 private:
  RQ3CAACmdAddCATShapeFactory(const RQ3CAACmdAddCATShapeFactory&) = delete;
  RQ3CAACmdAddCATShapeFactory& operator=(const RQ3CAACmdAddCATShapeFactory&) = delete;

  // The active document and the one selected product (counted for the caller).
  HRESULT checkSelection(unsigned char& valid, CATIProduct*& product);
  // Steps 5 to 9 of checkSelection, for the selected product.
  HRESULT checkProduct(CATIProduct* product, unsigned char& valid);
  // "<base>_<n>.CATShape", n one more than the highest number of the files
  // directory's CATShape files of that base (case aside), base the product's
  // document file name without folder and extension.
  HRESULT createCATShapeFileName(CATIProduct* product, CATUnicodeString& newName);
  HRESULT addCATShapeShapeRepresentation(CATIProduct* product, const CATUnicodeString& fileName);
  // Step 5 of the process: the request and its answer.
  HRESULT askAndAdd(CATIProduct* product);
};
