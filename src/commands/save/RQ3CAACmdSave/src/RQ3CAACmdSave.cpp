// The three save buttons and their creation functions.
#include "RQ3CAACmdSave.h"

#include <new>

#include "CATDictionary.h"

RQ3CAACmdSaveExisting::RQ3CAACmdSaveExisting() : RQ3CAACmdSaveStateCommandMain("Mav2Save") {}
CATString RQ3CAACmdSaveExisting::GetResourceFilename(int index) {
  return index <= 0 ? CATString("RQ3CAACmdSaveExisting")
                    : RQ3CAACmdSaveStateCommandMain::GetResourceFilename(index - 1);
}
HRESULT RQ3CAACmdSaveExisting::getCurrentCommand(int& commandId) {
  commandId = 5;
  return 0;
}

RQ3CAACmdSaveAs::RQ3CAACmdSaveAs() : RQ3CAACmdSaveStateCommandMain("Mav2SaveAs") {}
CATString RQ3CAACmdSaveAs::GetResourceFilename(int index) {
  return index <= 0 ? CATString("RQ3CAACmdSaveAs")
                    : RQ3CAACmdSaveStateCommandMain::GetResourceFilename(index - 1);
}
HRESULT RQ3CAACmdSaveAs::getCurrentCommand(int& commandId) {
  commandId = 6;
  return 0;
}

RQ3CAACmdSaveSelected::RQ3CAACmdSaveSelected() : RQ3CAACmdSaveStateCommandMain("Mav2SaveSelected") {}
CATString RQ3CAACmdSaveSelected::GetResourceFilename(int index) {
  return index <= 0 ? CATString("RQ3CAACmdSaveSelected")
                    : RQ3CAACmdSaveStateCommandMain::GetResourceFilename(index - 1);
}
HRESULT RQ3CAACmdSaveSelected::getCurrentCommand(int& commandId) {
  commandId = 7;
  return 0;
}

CATBaseUnknown* fctCreateRQ3CAACmdSaveExisting(void*) { return new (std::nothrow) RQ3CAACmdSaveExisting; }
CATBaseUnknown* fctCreateRQ3CAACmdSaveAs(void*) { return new (std::nothrow) RQ3CAACmdSaveAs; }
CATBaseUnknown* fctCreateRQ3CAACmdSaveSelected(void*) { return new (std::nothrow) RQ3CAACmdSaveSelected; }

void RQ3CAACmdSaveRegistration() {
  CATDictionaryAddCreation("RQ3CAACmdSaveExisting", &fctCreateRQ3CAACmdSaveExisting);
  CATDictionaryAddCreation("RQ3CAACmdSaveAs", &fctCreateRQ3CAACmdSaveAs);
  CATDictionaryAddCreation("RQ3CAACmdSaveSelected", &fctCreateRQ3CAACmdSaveSelected);
}
