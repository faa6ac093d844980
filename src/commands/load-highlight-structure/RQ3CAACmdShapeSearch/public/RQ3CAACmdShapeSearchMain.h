// The shape-search command (identifier 115): for the one part selected in
// the active document, the part's geometry is exported as
// "shape_search_tmp.stl" in the temporary directory and the search is handed
// to the companion with the asynchronous "ShapeSearchCommand", whose
// "process_id" is the command's lock identifier. From then on the companion
// owns the lock and the progress window: a run that succeeds neither unlocks
// nor closes the window; a run that fails closes the window
// ("CLOSE_BY_CANCEL") and sends the unlock itself.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdBaseCommandCAA.h"

class RQ3CAACmdShapeSearchMain : public RQ3CAACmdBaseCommandCAA {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdShapeSearchMain::"

  RQ3CAACmdShapeSearchMain(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdShapeSearchMain() override;

  // The command run: the worker's result; 0, nothing done, without the
  // temporary directories (message 11181); E_FAIL when the run cannot start
  // (information 11102) or no worker could be made.
  HRESULT execute() override;
};
