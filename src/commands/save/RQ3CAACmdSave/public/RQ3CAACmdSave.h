// The save commands, made by name: the three save buttons, each the save state
// command under its header name with its command identifier (Save 5, Save As
// 6, Save Selected 7) and its class name as its first resource. The table
// below gives the host's dictionary the creation functions
// "fctCreateRQ3CAACmdSaveExisting", "fctCreateRQ3CAACmdSaveAs" and
// "fctCreateRQ3CAACmdSaveSelected"; the library registers them from its
// registration function, which the host runs when it loads "RQ3CAACmdSave":
//
//   RQ3CAACmdSaveTable().install();
//   CATCommandHeader header("Mav2Save", "RQ3CAACmdSave", "RQ3CAACmdSaveExisting");
//   catframe::userStarts("Mav2Save");
#pragma once

#include "RQ3CAACmdSaveStateCommandMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdSave_COMMANDS(X) \
  X(RQ3CAACmdSaveExisting, RQ3CAACmdSaveExisting, "Mav2Save", 5) \
  X(RQ3CAACmdSaveAs, RQ3CAACmdSaveAs, "Mav2SaveAs", 6) \
  X(RQ3CAACmdSaveSelected, RQ3CAACmdSaveSelected, "Mav2SaveSelected", 7)
// clang-format on

// A save button: its header name and command identifier are its row's; its
// class name at resource index 0 or below, else the base's resource at index - 1.
#define RQ3CAACMDSAVE_DECLARE_BUTTON_(Class, Name, Header, Command)   \
  class Class : public RQ3CAACmdSaveStateCommandMain {                \
   public:                                                            \
    Class();                                                          \
    CATString GetResourceFilename(int index) override;                \
    HRESULT getCurrentCommand(int& commandId) override; /* Command */ \
  };
// clang-format off
RQ3CAACmdSave_COMMANDS(RQ3CAACMDSAVE_DECLARE_BUTTON_)
RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdSave, RQ3CAACmdSave_COMMANDS);
// clang-format on
