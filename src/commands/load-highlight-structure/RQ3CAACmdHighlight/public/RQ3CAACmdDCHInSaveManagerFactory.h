// The cross-highlight into the companion's Save Manager: while CATIA is
// navigable during a save, the save state command tells the companion what the
// user selected in CATIA. Constructed on the stack for one selection:
//
//   RQ3CAACmdDCHInSaveManagerFactory highlight;
//   if (highlight.DCHInSaveManager() < 0) ...   // no answer will come
//
// The selection goes into "highlight_v01.txt" of the temporary directory, one
// block per selected document (its file name, without folder), and the
// companion is told with "DCHInSaveManagerAction"; it answers later through
// the inbound channel ("Msg2DCHInSaveManagerDone"). Runs inside the save that
// holds the companion's lock; keeps nothing between calls. Host
// user-interface thread only.
#pragma once

#include "CATUnicodeString.h"
#include "WinTypes.h"

class RQ3CAACmdDCHInSaveManagerFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdDCHInSaveManagerFactory::"

  RQ3CAACmdDCHInSaveManagerFactory();
  ~RQ3CAACmdDCHInSaveManagerFactory();
  RQ3CAACmdDCHInSaveManagerFactory(const RQ3CAACmdDCHInSaveManagerFactory&) = delete;
  RQ3CAACmdDCHInSaveManagerFactory& operator=(const RQ3CAACmdDCHInSaveManagerFactory&) = delete;

  // Writes the selection of the active document and asks the companion to
  // show it: 0 or more when the request was sent. Negative when nothing was
  // sent: error 11138 while the web-client window is the active one, no
  // active document, a file that cannot be written whole, an active document
  // that takes no part in the Save Manager (the file is then left empty), or
  // a request that did not reach the companion.
  HRESULT DCHInSaveManager();
};
