// The highlight commands that the scripting object runs: highlight the PDM
// objects the companion's status window lists, their parents, or the
// documents of an item revision. They are no host commands (no dialog, no
// state, no life of their own in the host): the caller makes one through its
// creation function, runs it and releases it:
//
//   CATBaseUnknown* made = fctCreateRQ3CAACmdHighlightSelected(nullptr);
//   static_cast<RQ3CAACmdHighlightMain*>(made)->activate();
//   made->Release();
//
// They take no lock, load no configuration and show no progress: the caller
// has named the process log (UTILLog::initLogFileName).
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class RQ3CAACmdHighlightMain : public CATBaseUnknown {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdHighlightMain::"

  RQ3CAACmdHighlightMain();
  ~RQ3CAACmdHighlightMain() override;

  // The command's one run: its identifier set, the highlight worker's run (a
  // negative result reported 4503 "RQ3CAACmdHighlightFactory ::
  // startHighlightFactory") and its result; 0 without doing anything when TEMP
  // or TMP is missing. 4503 "getCurrentCommand" and its failure when the
  // command gives no identifier.
  HRESULT activate();

  // 0 and the command identifier.
  virtual HRESULT getCurrentCommand(int& id) = 0;
};

// Command 52: the objects the status window lists, selected in the window it names.
class RQ3CAACmdHighlightSelected : public RQ3CAACmdHighlightMain {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdHighlightSelected::"
  HRESULT getCurrentCommand(int& id) override;
};

// Command 59: the parents of those objects (the first father that is not a component).
class RQ3CAACmdHighlightParent : public RQ3CAACmdHighlightMain {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdHighlightParent::"
  HRESULT getCurrentCommand(int& id) override;
};

// Command 108: the documents of an item revision that the companion lists in
// "highlight_v01.txt" (three a block), looked for through every CATIA window;
// what is not found goes to the process log.
class RQ3CAACmdHighlightItemRevision : public RQ3CAACmdHighlightMain {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdHighlightItemRevision::"
  HRESULT getCurrentCommand(int& id) override;
};
