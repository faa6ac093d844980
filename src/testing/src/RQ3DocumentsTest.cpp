/*
 * Sets up the document tests on top of the core services: the installation is written first, then
 * the services start, and only then are the flag and the folder values put into the configuration,
 * because the base SetUp destroys any earlier manager.
 */
#include "RQ3DocumentsTest.h"

#include <sys/stat.h>

#include "CATUnicodeString.h"
#include "ENVManagerTestPeer.h"

namespace rq3test {

void DocumentsTest::SetUp() {
  CoreServicesTest::SetUp();
  _install = std::make_unique<Installation>(dir());
  prepareInstallation(*_install);
  _install->build();
  startServices();
  ENVManagerTestPeer::flag("CATIA_IS_USING_DLNAME", false);
  // The working folders, as the variable file names them.
  for (const char* key : {"Klix_tmp_dir", "Klix_files_dir", "Klix_import_dir", "Klix_export_dir",
                          "Klix_reference_dir", "Klix_config_dir", "Klix_catalog_dir"})
    ENVManagerTestPeer::text(key, _install->varValue(key));
  mkdir(cad().c_str(), 0755);
}

void DocumentsTest::TearDown() {
  destroySingletons();
  _install.reset();
  CoreServicesTest::TearDown();
}

std::string DocumentsTest::record(const std::string& context, int code, const std::string& what) {
  // For example, context "Save", code 12 and text "failed" give "Save: 12 - Error : failed", which
  // errorRecords(12) also counts.
  return context + ": " + std::to_string(code) + " - Error : " + what;
}

std::string DocumentsTest::text(const CATUnicodeString& s) { return s.ConvertToUTF8(); }

}  // namespace rq3test
