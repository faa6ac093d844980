// The worker of the update-status command.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class CATIProduct;
class CATListPtrCATBaseUnknown;
class RQ3CAAVekWorkSpace;
class TYPVectorPRQ3CAAVekDocument;

class RQ3CAACmdUpdateStatusFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdUpdateStatusFactory::"

  RQ3CAACmdUpdateStatusFactory();
  ~RQ3CAACmdUpdateStatusFactory();

  // The process; the model session is deleted and the progress window enabled
  // again at its end. 0 also when the selection held nothing to update.
  HRESULT startUpdateStatusProcess(int commandId);

  // The side file of a document file: its path and ".dat", with the files
  // directory in front of a bare name unless part numbers are typed by hand.
  CATUnicodeString sideFileOf(const CATUnicodeString& file);

 private:
  RQ3CAACmdUpdateStatusFactory(const RQ3CAACmdUpdateStatusFactory&) = delete;
  RQ3CAACmdUpdateStatusFactory& operator=(const RQ3CAACmdUpdateStatusFactory&) = delete;

  // The selection's document files to update, in order, once each; E_FAIL
  // when an ignore node was met or nothing is left, unless every selected
  // object was a dummy part.
  HRESULT cleanSelection(CATListPtrCATBaseUnknown& selected, CATListValCATUnicodeString& files);
  // Steps 7 to 10: the work space, the documents, the request and the masks.
  HRESULT updateDocuments(CATDocument* active, bool full, const CATListValCATUnicodeString& files);
  // The work space's documents whose side file exists (full mode).
  void sideFileDocuments(RQ3CAAVekWorkSpace* ws, TYPVectorPRQ3CAAVekDocument& documents);
};
