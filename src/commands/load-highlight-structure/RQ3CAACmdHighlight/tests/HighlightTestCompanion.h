// The companion as the cross-highlight tests need it: free, and taking the
// lock with its result file and an empty preference file written first.
#pragma once

#include "CompanionStandIn.h"

namespace highlighttest {

inline void answerBusyAndLock(companion::Companion& companion) {
  companion.on("IsCorEngFreeCommand").reply("FREE");
  companion.on("TClassCheckCorEngBusy").reply("FREE");
  companion.on("LockSocketServerCommand")
      .file("results", ":ok\r\n")
      .file(
          "klix_preferences.xml",
          "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<KLIX_PREFERENCES>\r\n</KLIX_PREFERENCES>\r\n")
      .reply("locked");
}

}  // namespace highlighttest
