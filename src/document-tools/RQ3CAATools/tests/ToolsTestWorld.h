// The world of a document-tools test: the documents world (rq3test::DocumentsTest:
// the installation, the journal open at level "YES" in the test's TEMP, the error
// handler, the configuration manager and the process state, no CATIA session,
// DLNames off, cad() for the builders) with the tools' error catalogue and
// switching allowed (CATIA's cache active).
#pragma once

#include <string>

#include "CATModelStandIn.h"
#include "CATUnicodeString.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "ENVManagerTestPeer.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "RQ3DocumentsTest.h"
#include "TYPVectorCATUnicodeString.h"
#include "WinPath.h"

class ToolsTestWorld : public rq3test::DocumentsTest {
 protected:
  void prepareInstallation(rq3test::Installation& install) override {
    install.errorCode(309, "ER", "Failed call : %1")
        .errorCode(9001, "ER", "Null input : %1")
        .errorCode(9002, "ER", "Null object : %1")
        .errorCode(9003, "ER", "Failed call : %1")
        .errorCode(9004, "ER", "Failed operation : %1")
        .errorCode(9006, "ER", "Unknown work mode : %1")
        .errorCode(9008, "ER", "Limit not met : %1")
        .errorCode(9009, "ER", "Cannot create : %1")
        .errorCode(9010, "ER", "Cannot open : %1");
  }

  void SetUp() override {
    rq3test::DocumentsTest::SetUp();
    RQ3CAAToolsWorkModeServices::setCatiaCacheActivated(1);
  }

  void TearDown() override {
    RQ3CAAToolsWorkModeServices::setCatiaCacheActivated(1);
    rq3test::DocumentsTest::TearDown();
  }

  static CATUnicodeString unicode(const std::string& utf8) {
    CATUnicodeString s;
    s.BuildFromUTF8(utf8);
    return s;
  }
};
