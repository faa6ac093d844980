// The world of a document-tools test: an installation with the error catalogue,
// the journal open at level "YES" in the test's TEMP, the error handler, the
// configuration manager and the process state, no CATIA session (HostTest),
// switching allowed (CATIA's cache active) and DLNames off. A builder writes
// its documents below cad(). The shared core-services teardown ends them.
#pragma once

#include <sys/stat.h>

#include <memory>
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
#include "RQ3CoreServicesTest.h"
#include "RQ3Installation.h"
#include "TYPVectorCATUnicodeString.h"
#include "WinPath.h"

class ToolsTestWorld : public rq3test::CoreServicesTest {
 protected:
  void SetUp() override {
    rq3test::CoreServicesTest::SetUp();
    _install = std::make_unique<rq3test::Installation>(dir());
    _install->errorCode(309, "ER", "Failed call : %1")
        .errorCode(9001, "ER", "Null input : %1")
        .errorCode(9002, "ER", "Null object : %1")
        .errorCode(9003, "ER", "Failed call : %1")
        .errorCode(9004, "ER", "Failed operation : %1")
        .errorCode(9006, "ER", "Unknown work mode : %1")
        .errorCode(9008, "ER", "Limit not met : %1")
        .errorCode(9009, "ER", "Cannot create : %1")
        .errorCode(9010, "ER", "Cannot open : %1")
        .build();
    startServices();
    RQ3CAAToolsWorkModeServices::setCatiaCacheActivated(1);
    ENVManagerTestPeer::flag("CATIA_IS_USING_DLNAME", false);
    // The working folders, as the variable file names them.
    for (const char* key : {"Klix_tmp_dir", "Klix_files_dir", "Klix_import_dir", "Klix_export_dir",
                            "Klix_reference_dir", "Klix_config_dir", "Klix_catalog_dir"})
      ENVManagerTestPeer::text(key, _install->varValue(key));
    mkdir(cad().c_str(), 0755);
  }

  void TearDown() override {
    RQ3CAAToolsWorkModeServices::setCatiaCacheActivated(1);
    destroySingletons();
    _install.reset();
    rq3test::CoreServicesTest::TearDown();
  }

  // Where the builders put the documents.
  std::string cad() const { return dir() + "/cad"; }
  rq3test::Installation& installation() { return *_install; }

  // An error record as the system log shows it.
  static std::string record(const std::string& operation, int code, const std::string& text) {
    return operation + ": " + std::to_string(code) + " - Error : " + text;
  }
  static std::string text(const CATUnicodeString& s) { return s.ConvertToUTF8(); }
  static CATUnicodeString unicode(const std::string& utf8) {
    CATUnicodeString s;
    s.BuildFromUTF8(utf8);
    return s;
  }

 private:
  std::unique_ptr<rq3test::Installation> _install;
};
