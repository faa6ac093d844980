// The save commands, made by name: the host's dictionary gets the creation
// functions "fctCreateRQ3CAACmdSaveExisting", "fctCreateRQ3CAACmdSaveAs" and
// "fctCreateRQ3CAACmdSaveSelected", which make the save state command under
// the header names "Mav2Save" (command 5), "Mav2SaveAs" (6) and
// "Mav2SaveSelected" (7). The library registers them from its registration
// function, which the host runs when it loads "RQ3CAACmdSave":
//
//   CATRegisterLibrary("RQ3CAACmdSave", RQ3CAACmdSaveRegistration);
//   CATCommandHeader header("Mav2Save", "RQ3CAACmdSave", "RQ3CAACmdSaveExisting");
//   catframe::userStarts("Mav2Save");
#pragma once

#include "RQ3CAACmdSaveStateCommandMain.h"

class RQ3CAACmdSaveExisting : public RQ3CAACmdSaveStateCommandMain {
 public:
  RQ3CAACmdSaveExisting();
  // Its class name at index 0 or below, else the base's resource at index - 1.
  CATString GetResourceFilename(int index) override;
  HRESULT getCurrentCommand(int& commandId) override;  // 5
};

class RQ3CAACmdSaveAs : public RQ3CAACmdSaveStateCommandMain {
 public:
  RQ3CAACmdSaveAs();
  CATString GetResourceFilename(int index) override;
  HRESULT getCurrentCommand(int& commandId) override;  // 6
};

class RQ3CAACmdSaveSelected : public RQ3CAACmdSaveStateCommandMain {
 public:
  RQ3CAACmdSaveSelected();
  CATString GetResourceFilename(int index) override;
  HRESULT getCurrentCommand(int& commandId) override;  // 7
};

void RQ3CAACmdSaveRegistration();
