// The cross-highlight into CATIA: while the companion shows its Save Manager,
// what the user picks there is selected in CATIA. The companion writes
// "highlight_v01.txt" and sends "Msg2DCHInCATIA"; the inbound channel then
// runs DCHInCatia, which runs inside the save (its configuration manager and
// companion lock) and keeps nothing between calls.
#pragma once

#include "CATUnicodeString.h"
#include "WinTypes.h"

class RQ3CAACmdDCHInCatiaFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdDCHInCatiaFactory::"

  // Reads the file, looks for the listed documents through the CATIA windows,
  // makes what it found the current selection (or empties the selections and
  // activates the first window) and answers the companion
  // ("DCHInCATIADoneAction"). Nothing is answered when the file cannot be read
  // or the selection cannot be made; an answer that cannot be sent (reported
  // 4503 "SOCKManager::DCHInCATIADone") fails the call too.
  static HRESULT DCHInCatia();
};
