// The library's creation functions and registration, and the three save buttons.
#include "RQ3CAACmdSave.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdSave, RQ3CAACmdSave_COMMANDS)

#define RQ3CAACMDSAVE_DEFINE_BUTTON_(Class, Name, Header, Command)                                         \
  Class::Class() : RQ3CAACmdSaveStateCommandMain(Header) {}                                                \
  CATString Class::GetResourceFilename(int index) {                                                        \
    return index <= 0 ? CATString(#Class) : RQ3CAACmdSaveStateCommandMain::GetResourceFilename(index - 1); \
  }                                                                                                        \
  HRESULT Class::getCurrentCommand(int& commandId) {                                                       \
    commandId = Command;                                                                                   \
    return 0;                                                                                              \
  }
// clang-format off (what follows a macro without semicolon would be indented)
RQ3CAACmdSave_COMMANDS(RQ3CAACMDSAVE_DEFINE_BUTTON_)
