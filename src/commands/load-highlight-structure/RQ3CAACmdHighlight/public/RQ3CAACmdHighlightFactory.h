// The highlight worker: selects in CATIA what the companion lists, for the
// highlight commands (RQ3CAACmdHighlightMain.h), the multi-process chains and
// the scripting object. The caller sets the command identifier first
// (PROCManager::setCommand); the worker lives for one run:
//
//   PROCManager::getInstance()->setCommand(52);
//   RQ3CAACmdHighlightFactory worker;
//   HRESULT rc = worker.startHighlightFactory();
//
//   command                                 reads                           nothing found
//   52 selected, 59 parent, 53 multi-proc   "documentsOfStatusWindow.xml"   journal line, the first window
//   shown 51, 54, 55 multi-process                "documentsOfStatusWindow.xml"   fails (4501, 4503) 108 item
//   revision, 90 web client        "highlight_v01.txt" (3 a block) the process log lists what is missing
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdHighlightFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdHighlightFactory::"

  RQ3CAACmdHighlightFactory();
  ~RQ3CAACmdHighlightFactory();

  // The run: the process state of the command, the lists read, the windows
  // they name tried in order until one shows what is listed, that made the
  // current selection (the parents for the highlight-parent process), the
  // process log written and closed. The last result; failures are reported
  // 4503 with the step.
  HRESULT startHighlightFactory();
};
