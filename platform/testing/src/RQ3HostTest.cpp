#include "RQ3HostTest.h"

#include "CATDialogStandIn.h"
#include "CATDictionary.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "CATModelStandIn.h"
#include "CATSettingsStandIn.h"
#include "WebView2StandIn.h"
#include "WinDesktop.h"
#include "WinProcessRecord.h"
#include "afxwin.h"

namespace rq3test {

namespace {

void clearHost() {
  cathost::removeHost();
  webview::reset();
  catmodel::reset();
  catdialog::reset();
  catsettings::reset();
  AfxDeleteTempMap();
  win::desktop::reset();
  win::processes::reset();
}

}  // namespace

void HostTest::SetUp() {
  TempDirTest::SetUp();
  clearHost();
  // Code that ends CATIA must not end the test program.
  win::processes::holdExits(true);
}

void HostTest::TearDown() {
  // Before the base class, so that the host goes while the test's folder still exists.
  clearHost();
  TempDirTest::TearDown();
}

int HostTest::startAddInsOf(const char* library, void (*registration)(), const std::string& catalogue,
                            const std::string& texts) {
  writeFile(path("texts/" + catalogue + ".CATNls"), texts);
  // Set through env(), which restores the variable when the fixture is destroyed.
  env().set("CATMsgCatalogPath", path("texts"));
  CATRegisterLibrary(library, registration);
  CATLoadRegisteredLibrary(library);
  cathost::HostBuilder().build();
  return cathost::startAddIns();
}

std::vector<std::string> HostTest::addInHeaderLines(const char* addInClass) {
  std::vector<std::string> lines;
  for (CATCommandHeader* h : cathost::addInHeaders(addInClass)) lines.push_back(catframe::describeHeader(h));
  return lines;
}

}  // namespace rq3test
