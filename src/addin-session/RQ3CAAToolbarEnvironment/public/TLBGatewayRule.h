// Whether the end of a host session stops the PDM side's gateway. A session
// that CATIA runs for one of the installation's batch scripts (named after
// "-macro" on its command line) leaves it running for the runs that follow;
// any other session stops it. The add-in session applies the rule when the
// host's main window goes, the utility toolbar each time the host hides it.
#pragma once

#include "CATListOfCATUnicodeString.h"

class TLBGatewayRule {
 public:
  // Empties the list, then appends the eight batch scripts in their order.
  static void getBatchScripts(CATListValCATUnicodeString& scripts);
  // False when the first "-macro" of the host's arguments (letter case
  // ignored) is the last one, or is followed by a script whose name (behind the
  // last "\", else the last "/") is empty or exactly one of the scripts; true
  // otherwise, and without a host.
  static bool isDisconnectGateway(const CATListValCATUnicodeString& scripts);
};
